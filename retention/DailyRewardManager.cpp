/*
 * Runs a repeating cycle of daily rewards: it notices a new calendar day, offers the next reward,
 * grants it on claim and saves the place reached. A new day is found by Load, which compares the
 * saved day with today, or by SlowUpdate while the game runs; both lead to OnNewDay, which sets
 * waiting_ and so lets Claim through. rewardLevel counts claims and picks the reward by its
 * remainder over the list length, while consecutiveDays counts days in a row. dayMoment is the
 * moment whose day has already been dealt with.
 */
#include "retention/DailyRewardManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "core/AudioManager.h"
#include "core/SlowTicker.h"
#include "core/GameStateManager.h"
#include "core/SavedText.h"
#include "core/SaveManager.h"
#include "core/StatTracking.h"
#include "economy/ResourceManager.h"
#include "planets/NodeManager.h"
#include "planets/ProgressionData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/clock/IClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/RewardIcon.h"
#include "retention/DailyCalendar.h"

namespace {
constexpr int kCellsPerRow = 4;
constexpr float kCellSpacing = 10.0f;
}  // namespace

void DailyRewardManager::References(eng::ReferenceVisitor& refs) {
    refs(grid, rewardIconTemplate, currentRewardHighlighter, rewardClaimButton, openGridButton,
         description, nodes, planets, icons);
}

void DailyRewardManager::Awake() {
    RegisterInstance(this);
}

void DailyRewardManager::OnDestroy() {
    slowUpdate_.Reset();
    UnregisterInstance(this);
}

double DailyRewardManager::NowSeconds() const {
    // The clock service comes first, so the day checks and the fallback share one source of time;
    // the system time serves only when no service is registered.
    if (eng::IClock* c = engine().Service<eng::IClock>()) return c->NowEpochSeconds();
    return static_cast<double>(std::time(nullptr));
}

eng::DateTime DailyRewardManager::DateAt(double seconds) {
    // Floored first because a plain cast rounds towards zero: -0.5 would become 0, a second that
    // has not come yet.
    return daily::DateOf(
        eng::DateTime::FromEpochSeconds(static_cast<long long>(std::floor(seconds))));
}

eng::DateTime DailyRewardManager::Today() const {
    return DateAt(NowSeconds());
}

void DailyRewardManager::Start() {
    // Load may have run first and set the day to the latest saved one.
    dayMoment = std::max(dayMoment, NowSeconds());
    if (SlowTicker* cc = slowTicker.get())
        slowUpdate_ = cc->OnSlowUpdate.Subscribe([this] { SlowUpdate(); });
    // SetupGrid only appends, and a cell's index must equal its reward's index.
    icons.clear();
    SetupGrid();
}

void DailyRewardManager::SetupGrid() {
    if (!grid || !rewardIconTemplate) return;
    eng::Transform* row = nullptr;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // True at 0, 4, 8 and so on, so row is set before the first cell is created.
        if (i % kCellsPerRow == 0) {
            eng::GameObject* r =
                engine().CreateObject("Row" + std::to_string(i / kCellsPerRow), grid);
            // As tall as a cell: the grid's column lays the rows out by their own heights.
            auto* rowRect = r->AddComponent<eng::RectTransform>();
            if (auto* cellRect =
                    rewardIconTemplate->gameObject()->GetComponent<eng::RectTransform>())
                rowRect->sizeDelta.y = cellRect->sizeDelta.y;
            auto* layout = r->AddComponent<eng::HorizontalLayoutGroup>();
            layout->spacing = kCellSpacing;
            layout->childControlHeight = false;
            layout->childForceExpandHeight = false;
            layout->childForceExpandWidth = false;
            layout->childAlignment = eng::TextAnchor::MiddleCenter;
            row = &r->transform();
        }
        RewardIcon* cell = engine().Instantiate(rewardIconTemplate, row);
        cell->gameObject()->name = "Reward" + std::to_string(i);
        if (cell->Icon) {
            cell->Icon->sprite = rewards[i].icon;
            // typeColors needs an entry for each RewardType, in the enum's order.
            cell->Icon->color = typeColors[static_cast<std::size_t>(rewards[i].type)];
        }
        if (cell->Label) cell->Label->SetText(daily::Label(rewards[i]));
        icons.push_back(cell);
    }
    // An earlier Load could not place the highlighter while there were no cells, so it is placed
    // now.
    UpdateHighlighted();
}

void DailyRewardManager::SlowUpdate() {
    const double now = NowSeconds();
    // Compares calendar days, not elapsed hours: 23:59 followed by 00:01 counts as a new day. The
    // same day, or a clock set back, does not match.
    if (daily::DayAfter(DateAt(dayMoment)) == DateAt(now)) {
        consecutiveDays = daily::OneMore(consecutiveDays);
        // Moved on with the offer, so the next tick sees the same day and does not offer again.
        dayMoment = now;
        OnNewDay();
    }
}

void DailyRewardManager::OnNewDay() {
    // A flag, not a count: a reward left unclaimed overnight is still a single offer, at the same
    // place in the cycle.
    waiting_ = true;
    UpdateHighlighted();
    ShowOpenButton(true);
    if (rewardClaimButton) {
        // This runs for each new offer, so without clearing, handlers would pile up on the button.
        // It also drops handlers added elsewhere.
        rewardClaimButton->onClick.Clear();
        rewardClaimButton->onClick.SubscribeForever([this] { Claim(); });
    }
}

void DailyRewardManager::UpdateHighlighted() {
    if (!currentRewardHighlighter || icons.empty()) return;
    // The same remainder as in NextReward, so the marked cell is the one Claim grants: rewardLevel
    // 9 with 7 cells marks index 2.
    RewardIcon* cell = icons[static_cast<std::size_t>(
        daily::NextPlace(rewardLevel, static_cast<int>(icons.size())))];
    currentRewardHighlighter->transform().SetParent(&cell->transform(), false);
}

const DailyReward* DailyRewardManager::NextReward() const {
    if (rewards.empty()) return nullptr;
    return &rewards[static_cast<std::size_t>(
        daily::NextPlace(rewardLevel, static_cast<int>(rewards.size())))];
}

void DailyRewardManager::Claim() {
    // One claim per offer, however often the button is pressed before the panel closes.
    if (!waiting_) return;
    // Cleared before the grant and the save, so the saved state already holds the offer as taken.
    waiting_ = false;
    // The reward is picked before ClaimReward advances rewardLevel; the reference stays on the
    // picked entry.
    if (const DailyReward* next = NextReward()) ClaimReward(*next);
    // Written at once: a player who saw the reward keeps it whatever happens next.
    if (SaveManager* saves = saveManager.get()) saves->Save();
    if (AudioManager* audio = audioManager.get()) audio->Play("Click");
    ShowOpenButton(false);
    if (GameStateManager* gsm = gameStates.get()) gsm->ReturnToBaseState();
}

void DailyRewardManager::ClaimReward(const DailyReward& toClaim) {
    // Advances for every type, before the grant, so the cycle moves on even when a manager needed
    // for the grant is absent.
    rewardLevel = daily::OneMore(rewardLevel);
    switch (toClaim.type) {
        case RewardType::FreePlanet: {
            StatTracking* stats = statTracking.get();
            const int best =
                stats ? static_cast<int>(std::floor(stats->GetStat("MaxPlanetLevel"))) : 0;
            // Both ends can be drawn, hence hi + 1 for the exclusive upper bound. With best 10,
            // Rare gives 8 to 9. With best 1, Basic gives -3 to 0, and the clamp turns the
            // negative draws into 0. The max with 0 keeps the clamp's bounds in order.
            auto [lo, hi] = daily::FreePlanetLevels(best, toClaim.tier);
            const int level = std::clamp(eng::Random::Range(lo, hi + 1), 0, std::max(best, 0));
            // With no free node the grid spawns nothing; the cycle has still advanced.
            if (nodes && planets) nodes->SpawnPlanet(planets->GetObjectForLevel(level));
            break;
        }
        case RewardType::PremiumCurrency:
            if (ResourceManager* rm = resourceManager.get())
                rm->AddResource(daily::PlasmaAmount(toClaim.tier), Resource::Plasma);
            break;
        // Paid as production over the tier's hours, using the output at the time of claiming: Epic
        // asks for 28800 seconds.
        case RewardType::Resources:
            if (ResourceManager* rm = resourceManager.get())
                rm->AddResource(rm->GetOutputForSeconds(daily::ResourceSeconds(toClaim.tier)),
                                Resource::Matter);
            break;
        case RewardType::LootBox:
            break;
    }
}

void DailyRewardManager::ShowOpenButton(bool shown) {
    if (openGridButton) openGridButton->gameObject()->SetActive(shown);
}

void DailyRewardManager::Save(SaveDataWrapper& saveData) {
    // The order must match ParseSaved: place first, then days, as in "3,5".
    saveData.Add("rewards", std::to_string(rewardLevel) + "," + std::to_string(consecutiveDays));
    saveData.Add(kWaitingTag, waiting_);
}

bool DailyRewardManager::SavedWaiting(const LoadDataWrapper& loadedData) {
    // A missing tag quietly means nothing is waiting; a value of the wrong type means the same but
    // is logged.
    const eng::SaveValue* v = loadedData.data().Find(kWaitingTag);
    if (!v) return false;
    if (const bool* b = std::get_if<bool>(v)) return *b;
    saved::LogBadValue(kWaitingTag, "not a boolean", "no reward is kept waiting");
    return false;
}

void DailyRewardManager::Load(LoadDataWrapper loadedData) {
    // Without the tag both counters keep their present values.
    if (loadedData.HasTag("rewards")) {
        const std::string text = loadedData.LoadData("rewards", "");
        // A broken text costs the cycle's place alone; the day is still checked.
        if (!daily::ParseSaved(text, rewardLevel, consecutiveDays))
            eng::Log::Warning("The saved daily rewards '" + text + "' are not two whole numbers");
    }
    // Read before the day is compared, because the paths with no new day need it to restore the
    // offer.
    const bool waiting = SavedWaiting(loadedData);
    // The saved moment's day in today's time zone: moving east or west is no new day.
    const SaveManager* saves = saveManager.get();
    const double now = NowSeconds();
    const std::optional<double> moment = SaveManager::SavedMoment(
        loadedData.data(), now,
        saves ? saves->aheadLimit : std::numeric_limits<double>::infinity());
    if (!moment) {
        // No day to compare; a reward still waiting waits on.
        if (waiting) OnNewDay();
        return;
    }
    const eng::DateTime today = DateAt(now);
    const eng::DateTime saved = DateAt(*moment);
    // A clock set back to a day before the latest saved one offers nothing, and the days count
    // on from the saved one: setting it back and forth cannot offer the same day twice.
    dayMoment = std::max(*moment, now);
    if (today <= saved) {
        // The same day: a reward offered and not yet claimed is still there.
        if (waiting)
            OnNewDay();
        else
            ShowOpenButton(false);
        return;
    }
    // Saved on the 4th, loading on the 5th adds a day to the run; loading on the 6th or later
    // resets it to 0.
    if (daily::DayAfter(saved) == today)
        consecutiveDays = daily::OneMore(consecutiveDays);
    else if (daily::DayAfter(saved) < today)
        consecutiveDays = 0;
    // However many days have passed, one reward is offered. rewardLevel is untouched, so a gap
    // ends the run of days but keeps the place in the cycle.
    OnNewDay();
}

void DailyRewardManager::LoadDefault() {
    rewardLevel = 0;
    consecutiveDays = 0;
    // Today counts as dealt with, so SlowUpdate makes its first offer on the next calendar day.
    dayMoment = NowSeconds();
    ShowOpenButton(false);
}

void DailyRewardManager::ReportState(nlohmann::json& state) const {
    // Stays null when the reward list is empty.
    nlohmann::json next = nullptr;
    if (const DailyReward* r = NextReward())
        next = {{"type", daily::TypeName(r->type)},
                {"tier", daily::TierName(r->tier)},
                {"label", daily::Label(*r)}};
    state["daily"] = {{"waiting", waiting_},
                      {"rewardLevel", rewardLevel},
                      {"consecutiveDays", consecutiveDays},
                      {"next", next}};
}
