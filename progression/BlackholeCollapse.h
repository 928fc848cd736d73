#pragma once
// The sun's collapse at its last level: the confirmation panel with the payout, then a timed
// routine (the dark wave swallows the orbiting planets, the sun swells, the camera flies in),
// the Antimatter payout, the new-run reset and the move to the central system.
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/StateReport.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Text;
}  // namespace eng
class SunBehaviour;
class SaveManager;
class GameStateManager;
class SolarSystemManager;
class AudioManager;
class ResourceManager;
class GameManager;

class BlackholeCollapse : public eng::Component, public eng::IStateReporter {
    ENG_COMPONENT(BlackholeCollapse)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<SaveManager> saveManager;
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<SolarSystemManager> solarSystem;
    eng::Ref<AudioManager> audioManager;
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<GameManager> gameManager;
    // One Antimatter for every this much Matter ever earned.
    static constexpr double kMatterPerAntimatter = 10000.0;
    static constexpr float kWaveTime = 5.0f;
    // The wave starts this far out and ends this far past the outermost unlocked ring.
    static constexpr float kWaveStart = 2.0f;
    static constexpr float kWaveOvershoot = 3.0f;
    static constexpr float kSunGrowth = 5.0f;
    static constexpr float kPauseAfterWave = 0.5f;
    static constexpr float kFlightTime = 1.5f;
    static constexpr float kWaitBeforeScene = 0.25f;
    // Where the camera ends, from the sun: above and in front of it.
    static constexpr eng::vec3 kFlightEnd{0.0f, 2.0f, -2.0f};
    static constexpr int kCentralScene = 1;

    static double EarnedAntimatter(double totalGenerated) {
        return totalGenerated / kMatterPerAntimatter;
    }

    SunBehaviour* sun = nullptr;
    // What the sun turns into; the level's look is hidden when the collapse starts.
    eng::GameObject* blackholeLook = nullptr;
    eng::GameObject* blackholeUI = nullptr;
    eng::Text* antimatterText = nullptr;
    eng::ParticleSystem* darkWaveParticles = nullptr;
    eng::ParticleSystem* darkVortexParticles = nullptr;
    eng::ParticleSystem* darkExplosionParticles = nullptr;
    eng::AnimationCurve cameraMoveCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);

    void References(eng::ReferenceVisitor& refs) override;

    double GetEarnedAntimatter() const;
    // The blackhole button: shows the panel with what a collapse would pay.
    void OpenBlackholeUI();
    void CloseBlackholeUI();
    // The panel's confirm button; a collapse runs once and cannot be called off.
    void ActivateBlackhole();
    bool Collapsing() const { return collapsing_; }

    void ReportState(nlohmann::json& state) const override;

private:
    eng::Routine Blackhole();
    void ShowBlackholeLook();

    bool collapsing_ = false;
    int swallowed_ = 0;
};
