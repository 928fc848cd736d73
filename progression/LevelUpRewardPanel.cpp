/*
 * Runs the choice of rewards after a level-up, from offering them to claiming and saving them.
 * SetupDisplay makes the buttons once, and UpdateDisplay fills the panel for each new choice.
 * Clicks reach SetSelectedCount through LevelUpReward::Toggle; when enough are chosen it invokes
 * OnFinishSelection, which claims the rewards and returns to the base state. Claimed kinds collect
 * in `collectedRewards`, which Save writes and Load applies again.
 */
#include "core/NumberFormat.h"
#include "progression/LevelUpRewardPanel.h"

#include <algorithm>
#include <string_view>

#include "core/GameEvents.h"
#include "core/GameStateManager.h"
#include "core/SavedText.h"
#include "economy/ResourceManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/IconData.h"
#include "progression/LevelUpRewardButton.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/UpgradeManager.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"

// Only the kind of each reward is kept. A copied button or Handler would still belong to the
// source panel, so clicks would count there. With `isSetup` false, SetupDisplay makes this panel
// its own buttons.
void LevelUpRewardPanel::OnCloned() {
    for (LevelUpReward& r : levelUpRewards) {
        LevelUpReward fresh;
        fresh.Type = r.Type;
        r = fresh;
    }
    collectedRewards.clear();
    isSetup = false;
}

void LevelUpRewardPanel::References(eng::ReferenceVisitor& refs) {
    refs(buttonTemplate, buttonHolder, shop, choiceText, resourceRefundText, multiplierText);
}

void LevelUpRewardPanel::Awake() {
    // An instance that is refused registration sets up nothing here, so it makes no buttons.
    if (!RegisterInstance(this)) return;
    SetupDisplay();
}

void LevelUpRewardPanel::OnDestroy() {
    UnregisterInstance(this);
}

void LevelUpRewardPanel::OnDisable() {
    // Hidden: nothing stays selected for the next choice.
    for (LevelUpReward& r : levelUpRewards)
        r.SetSelected(false);
    // Written directly, because SetSelectedCount(0) would claim at once when no reward is
    // displayed.
    selectedCount = 0;
}

ShopBehaviour* LevelUpRewardPanel::Shop() const {
    return shop;
}

void LevelUpRewardPanel::SetupDisplay() {
    // Several callers may come first, Awake, Load and UpdateDisplay among them. A second run would
    // subscribe the claim again, so each choice would be paid twice, and would make a second set
    // of buttons.
    if (isSetup) return;
    OnFinishSelection.SubscribeForever([this] {
        ClaimSelectedRewards();
        if (GameStateManager* states = gameStates.get()) states->ReturnToBaseState();
    });
    // The lookup must exist before the loop below asks for pictures.
    if (upgradeIcons && !upgradeIcons->enabled()) upgradeIcons->Enable();
    for (LevelUpReward& r : levelUpRewards) {
        r.Handler = this;
        if (buttonTemplate && buttonHolder)
            r.RewardButton = engine().Instantiate(buttonTemplate, buttonHolder);
        if (LevelUpRewardButton* b = r.RewardButton) {
            const char* caption = nullptr;
            switch (r.Type) {
                case UpgradeType::UnlockOrbit:
                    caption = "+1 Orbit";
                    break;
                case UpgradeType::ImproveOrbitSpeed:
                    caption = "+25% Orbit Speed";
                    break;
                case UpgradeType::Discount:
                    caption = "+5% Planet Discount";
                    break;
                // Other kinds keep the text and picture of the template.
                default:
                    break;
            }
            if (caption) {
                if (b->DescriptionText) b->DescriptionText->SetText(caption);
                if (b->IconImage && upgradeIcons)
                    b->IconImage->sprite = upgradeIcons->GetSpriteForUpgrade(r.Type);
            }
        }
        // Also attaches the click listener, so it must come after RewardButton is set.
        r.SetSelected(false);
    }
    collectedRewards.clear();
    isSetup = true;
}

void LevelUpRewardPanel::SetSelectedCount(int value) {
    selectedCount = value;
    // The second test ends a choice that offers fewer rewards than may be taken: with maxSelected
    // 3 and two displayed, the second pick completes it. The count returns to 0 only after the
    // claim has run.
    if (value >= maxSelected || value >= currentlyDisplayed) {
        OnFinishSelection.Invoke();
        selectedCount = 0;
    }
}

void LevelUpRewardPanel::IncreaseMaxSelected() {
    maxSelected += 1;
    eng::Log::Info("Max Selected = " + eng::FormatInt(maxSelected));
}

// Prices the surplus mass as a planet: the level found for the mass, raised to the starting planet
// level if that is higher. A mass worth level 2 with a starting level of 4 pays the price of level
// 4. Without progression data the search starts from level 0, and without a shop the refund is 0,
// which hides its text.
double LevelUpRewardPanel::RefundFor(double overflowMass) const {
    ProgressionData* data = PlanetBehaviour::PlanetProgressionData;
    int level = 0;
    if (data) {
        // A null result means no planet matches the mass. With 10 levels the fallback is level 9,
        // and `max` keeps an empty table at 0.
        if (PlanetBehaviour* planet = data->GetObjectForMass(overflowMass))
            level = planet->PlanetLevel;
        else
            // More surplus than the heaviest planet weighs: the heaviest planet's price.
            level = std::max(0, data->GetNumberOfLevels() - 1);
    }
    level = std::max(level, MilestoneUpgradeManager::CurrentStartingPlanetLevel());
    ShopBehaviour* s = Shop();
    return s ? s->GetPriceForLevel(level) : 0.0;
}

void LevelUpRewardPanel::UpdateDisplay(UpgradeType toDisplay, double overflowMass,
                                       float multiplierToApply, const std::string& otherRewards) {
    if (!isSetup) SetupDisplay();
    currentlySelected = UpgradeType::None;
    currentlyDisplayed = 0;

    currentRefundAmount = RefundFor(overflowMass);
    if (resourceRefundText) {
        bool show = currentRefundAmount > 0.0;
        if (show) resourceRefundText->SetText(NumberFormat::CurrencyToString(currentRefundAmount));
        resourceRefundText->gameObject()->SetActive(show);
    }

    // Must come before the loop, so that the buttons and currentlyDisplayed match what is really
    // offered.
    toDisplay = Offerable(toDisplay);
    for (LevelUpReward& r : levelUpRewards) {
        bool shown = HasFlag(toDisplay, r.Type);
        if (r.RewardButton) r.RewardButton->gameObject()->SetActive(shown);
        r.SetSelected(false);
        if (shown) ++currentlyDisplayed;
    }

    if (choiceText) {
        // With maxSelected 2 and three rewards displayed the text asks for 2 Upgrades; with one
        // displayed it asks for 1 Upgrade.
        int count = std::min(maxSelected, currentlyDisplayed);
        bool plural = maxSelected >= 2 && currentlyDisplayed >= 2;
        choiceText->SetText("Choose " + eng::FormatInt(count) + " Upgrade" + (plural ? "s" : "") +
                            ":");
    }
    if (multiplierText)
        multiplierText->SetText(
            "Multiplier Increased : " + eng::FormatFloat(multiplierToApply * 100.0f) + "%");
}

UpgradeType LevelUpRewardPanel::Offerable(UpgradeType kinds) const {
    // A ring reward with every ring open would be claimed for nothing.
    SolarSystemManager* solar = solarSystem.get();
    if (!solar || !HasFlag(kinds, UpgradeType::UnlockOrbit)) return kinds;
    // One locked ring is enough to keep the offer as it came. An empty list of orbits counts as
    // all open.
    for (const Orbit& o : solar->orbits)
        if (o.IsLocked()) return kinds;
    // UnlockOrbit with Discount becomes Discount alone. UnlockOrbit alone leaves nothing, so the
    // last loop offers all the panel's other kinds, even though the caller did not ask for them.
    kinds &= ~UpgradeType::UnlockOrbit;
    // The choice must still be completable: every other reward the panel has stands in.
    for (const LevelUpReward& r : levelUpRewards)
        if (HasFlag(kinds, r.Type)) return kinds;
    for (const LevelUpReward& r : levelUpRewards)
        if (r.Type != UpgradeType::UnlockOrbit) kinds |= r.Type;
    return kinds;
}

// Uses the selection and refund that UpdateDisplay and the clicks left behind. The event is raised
// last, so its listeners find the upgrades and the Matter already handed over.
void LevelUpRewardPanel::ClaimSelectedRewards() {
    if (UpgradeManager* upgrades = UpgradeManager::Instance())
        upgrades->ApplyUpgrades(currentlySelected, false);
    else
        eng::Log::Warning("No upgrade manager to apply the level-up rewards");
    collectedRewards.push_back(currentlySelected);
    if (ResourceManager* ledger = resourceManager.get())
        ledger->AddResource(currentRefundAmount, Resource::Matter);
    GameEvents::Raise(engine(), RewardChosen{currentlySelected, currentRefundAmount});
}

void LevelUpRewardPanel::Save(SaveDataWrapper& saveData) {
    eng::Log::Info(eng::FormatInt(static_cast<long long>(collectedRewards.size())));
    std::string text;
    for (std::size_t i = 0; i < collectedRewards.size(); ++i) {
        // Each claim is one number, even when it combines several kinds, and commas stand only
        // between claims. No claims give an empty text.
        if (i > 0) text += ",";
        text += eng::FormatInt(static_cast<std::int32_t>(collectedRewards[i]));
    }
    saveData.Add("levelRewards", text);
}

void LevelUpRewardPanel::Load(LoadDataWrapper loadedData) {
    // Must run before the entries are read: a later first setup would clear `collectedRewards` and
    // lose them.
    SetupDisplay();
    std::string text;
    if (!saved::Text(loadedData, "levelRewards", text)) return;
    // A claimed choice holds one or more of the known kinds, never none and never "All".
    int known = 0;
    for (UpgradeType flag : kUpgradeFlags)
        known |= static_cast<int>(flag);
    UpgradeManager* upgrades = UpgradeManager::Instance();
    saved::ForEachEntry("levelRewards", text, ',', [&](std::string_view part) {
        int value = 0;
        // A refused entry is neither applied nor kept, so the next Save leaves it out.
        if (!saved::Whole(part, 1, known, value)) return false;
        if (upgrades) upgrades->ApplyUpgrades(static_cast<UpgradeType>(value), true);
        // Kept even without an upgrade manager, so the claim is still written by the next Save.
        collectedRewards.push_back(static_cast<UpgradeType>(value));
        return true;
    });
}

void LevelUpRewardPanel::LoadDefault() {
    SetupDisplay();
}

// Forgets only the history of claims; upgrades already applied are not undone here.
void LevelUpRewardPanel::Reset() {
    collectedRewards.clear();
}

void LevelUpRewardPanel::ReportState(nlohmann::json& state) const {
    nlohmann::json panel;
    bool open = gameObject()->activeInHierarchy();
    panel["open"] = open;
    panel["maxSelected"] = maxSelected;
    panel["collected"] = collectedRewards.size();
    if (open) {
        panel["choice"] = choiceText ? choiceText->text() : "";
        panel["refund"] = currentRefundAmount;
        panel["refundText"] = resourceRefundText ? resourceRefundText->text() : "";
        panel["multiplier"] = multiplierText ? multiplierText->text() : "";
        panel["selectedCount"] = selectedCount;
        nlohmann::json rewards = nlohmann::json::array();
        for (const LevelUpReward& r : levelUpRewards) {
            // Reads the button's own active flag, the one UpdateDisplay sets.
            bool shown = r.RewardButton && r.RewardButton->gameObject()->activeSelf();
            rewards.push_back({{"type", static_cast<int>(r.Type)},
                               {"label", r.RewardButton && r.RewardButton->DescriptionText
                                             ? r.RewardButton->DescriptionText->text()
                                             : ""},
                               {"shown", shown},
                               {"selected", r.Selected()}});
        }
        panel["rewards"] = rewards;
    }
    state["rewardPanel"] = panel;
}
