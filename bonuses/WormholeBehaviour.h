#pragma once
#include "bonuses/BonusBehaviour.h"
#include "planets/NodeBonus.h"
#include "platform/Ref.h"

class Node;
class AudioManager;

// A bonus sitting on a grid node: grows in over a second when placed, shrinks away over a
// second when its bonus is taken, then destroys itself.
class WormholeBehaviour : public BonusBehaviour, public NodeBonus {
    ENG_COMPONENT(WormholeBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<AudioManager> audioManager;
    static constexpr float kAnimationSeconds = 1.0f;

    Node* CurrentNode = nullptr;
    bool spawning = false;
    bool despawning = false;
    eng::vec3 startScale{1.0f};

    // The grid placed it on n.
    void SetNode(Node* n);
    void PlaceOn(Node* n) override { SetNode(n); }
    void Discard() override;

    void Start() override;
    void OnEnable() override;
    void OnCloned() override;
    void References(eng::ReferenceVisitor& refs) override;
    void DisableBonus() override;
    // Keeps each effect's saturation and value and takes the colour's hue.
    void SetColor(eng::vec4 newColor) override;

private:
    eng::Routine Appear();
    eng::Routine Leave();
};
