#pragma once
#include <vector>

#include "core/IResettable.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"

// Scene changes and the new-run reset.
class GameManager : public eng::Component, public eng::SingleInstance<GameManager> {
    ENG_COMPONENT(GameManager)
public:
    eng::Event<> OnSceneUnload;

    // Raises OnSceneUnload (the save is written), then replaces the scene with scene `id`.
    void ChangeScene(int id);
    // Resets every resettable object of the scene, in scene order. A failure ends the loop and
    // is passed on to the caller.
    void Reset();
    std::vector<IResettable*> GetAllResettable() const;

    void Awake() override;
    void OnDestroy() override;
};
