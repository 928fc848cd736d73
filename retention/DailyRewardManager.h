#pragma once
// Once per calendar day one reward of a fixed cycle can be claimed. A new day is noticed when
// the game loads and the last save was made on an earlier date, or on the slow tick when the
// date moves on by one day; the grid's button shows while a reward waits.
#include <array>
#include <string>
#include <vector>

#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"
#include "platform/clock/DateTime.h"
#include "retention/DailyReward.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class NodeManager;
class ProgressionData;
class RewardIcon;
class SlowTicker;
class SaveManager;
class AudioManager;
class GameStateManager;
class StatTracking;
class ResourceManager;

class DailyRewardManager : public eng::Component,
                           public eng::SingleInstance<DailyRewardManager>,
                           public ISaveLoad,
                           public eng::IStateReporter {
    ENG_COMPONENT(DailyRewardManager)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<SlowTicker> slowTicker;
    eng::Ref<SaveManager> saveManager;
    eng::Ref<AudioManager> audioManager;
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<StatTracking> statTracking;
    eng::Ref<ResourceManager> resourceManager;
    // Set in the scene.
    eng::Transform* grid = nullptr;
    RewardIcon* rewardIconTemplate = nullptr;
    eng::GameObject* currentRewardHighlighter = nullptr;
    eng::Button* rewardClaimButton = nullptr;
    eng::Button* openGridButton = nullptr;
    eng::Text* description = nullptr;
    std::vector<DailyReward> rewards;
    // The tint of each type's picture, by RewardType.
    std::array<eng::vec4, 4> typeColors{eng::vec4(1.0f), eng::vec4(1.0f), eng::vec4(1.0f),
                                        eng::vec4(1.0f)};
    // Where free planets come from and go.
    NodeManager* nodes = nullptr;
    ProgressionData* planets = nullptr;

    int rewardLevel = 0;
    int consecutiveDays = 0;
    // A moment (seconds since 1970) of the day the manager is in: the latest saved one, or when
    // a new day was noticed. Its date is read in the current time zone, so moving east or west
    // is no new day.
    double dayMoment = 0.0;
    std::vector<RewardIcon*> icons;

    void SetupGrid();
    void SlowUpdate();
    void OnNewDay();
    void UpdateHighlighted();
    void ClaimReward(const DailyReward& toClaim);
    // A reward is offered and not yet claimed.
    bool waiting() const { return waiting_; }
    const DailyReward* NextReward() const;

    void Save(SaveDataWrapper& saveData) override;
    // Whether a reward was offered and not yet claimed; kept until it is claimed, so a reload
    // the same day (a restart, the collapse's scene change) offers it again.
    static constexpr const char* kWaitingTag = "dailyWaiting";
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    // "daily": {"waiting", "rewardLevel", "consecutiveDays", "next": {"type", "tier", "label"}}.
    void ReportState(nlohmann::json& state) const override;

    void References(eng::ReferenceVisitor& refs) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool SavedWaiting(const LoadDataWrapper& loadedData);
    eng::DateTime Today() const;
    double NowSeconds() const;
    // The local date of a moment, seconds since 1970.
    static eng::DateTime DateAt(double seconds);
    void Claim();
    void ShowOpenButton(bool shown);

    bool waiting_ = false;
    eng::Connection slowUpdate_;
};
