/*
 * Fills and sizes the panel that lists a new starting level and its rewards, one line per upgrade
 * flag. The lines are pooled in rewards: Awake makes a stock of inactive ones, Open switches on
 * free ones and has more made when they run out, and Close switches them off for reuse. Call Close
 * between two openings with upgrades, or the second list is added to the first. The panel's height
 * is refitted once the lines are in.
 */
#include "progression/BlackholeLevelUpUI.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/IconData.h"
#include "progression/ProgressionRules.h"
#include "progression/RewardIcon.h"
#include "progression/UpgradeType.h"

void BlackholeLevelUpUI::Awake() {
    // The stock must be inactive, since FindAvailableIcon takes an inactive line to be free.
    for (int i = 0; i < buffer; ++i)
        if (RewardIcon* line = MakeLine()) line->gameObject()->SetActive(false);
}

void BlackholeLevelUpUI::References(eng::ReferenceVisitor& refs) {
    refs(rewardTextHolder, rewardTemplate, startingLevelText, multiplierText, panel, rewards);
}

// Only a line that has its RewardIcon enters the pool, so loops over rewards need no null check.
// Null comes back when the template, the holder or that component is missing.
RewardIcon* BlackholeLevelUpUI::MakeLine() {
    if (!rewardTemplate || !rewardTextHolder) return nullptr;
    eng::GameObject* go = engine().Instantiate(rewardTemplate, rewardTextHolder);
    auto* line = go ? go->GetComponent<RewardIcon>() : nullptr;
    if (line) rewards.push_back(line);
    return line;
}

// Most amounts are fractions shown as percentages, 0.25 as 25. StarterPlanets takes the amount as
// a plain count, while MultiSelect and UnlockOrbit ignore it. A flag without a wording gives an
// empty label.
std::string BlackholeLevelUpUI::LabelFor(UpgradeType flag, float amount) {
    const std::string percent = eng::FormatFloat(amount * 100.0f);
    switch (flag) {
        case UpgradeType::BetterBonuses:
            return "Bonuses are " + percent + "% more effective";
        case UpgradeType::Discount:
            return "Start the game with a " + percent + "% discount on planets";
        case UpgradeType::ImprovedStarMultipliers:
            return "Each solar level grants an additional " + percent + "% multiplier";
        case UpgradeType::ImproveOrbitSpeed:
            return "Orbit speed is permanently increased by  " + percent + "%";
        case UpgradeType::MultiSelect:
            return "Select an additional upgrade at each solar level";
        case UpgradeType::SpinnerSpeed:
            return "Max speed of planet spinner increased by " + percent + "%";
        case UpgradeType::StarterPlanets:
            return "Start the game with " + eng::FormatFloat(amount) + " planets";
        case UpgradeType::UnlockOrbit:
            return "Start the game with an extra orbit unlocked";
        default:
            return "";
    }
}

void BlackholeLevelUpUI::Open(int level) {
    if (startingLevelText)
        startingLevelText->SetText("New Starting Planet : " + eng::FormatInt(level + 1));
    // The multiplier the new starting level sets (1 + 2^level x 0.5), as a percentage.
    const float factor = static_cast<float>(progression::StartingLevelFactor(level + 1));
    // A factor of 4 gives (1 + 4 * 0.25) * 100, shown as 200%.
    if (multiplierText)
        multiplierText->SetText(
            "Prestige Multiplier : " + eng::FormatFloat((1.0f + factor * 0.25f) * 100.0f) + "%");
    gameObject()->SetActive(true);
    FitPanel();
}

void BlackholeLevelUpUI::Open(int level, const std::vector<Upgrade>& toShow) {
    Open(level);
    // The panel's own order of flags, not the enumeration's.
    static constexpr UpgradeType kOrder[] = {UpgradeType::BetterBonuses,
                                             UpgradeType::Discount,
                                             UpgradeType::ImprovedStarMultipliers,
                                             UpgradeType::ImproveOrbitSpeed,
                                             UpgradeType::MultiSelect,
                                             UpgradeType::SpinnerSpeed,
                                             UpgradeType::StarterPlanets,
                                             UpgradeType::UnlockOrbit};
    for (const Upgrade& u : toShow) {
        for (UpgradeType flag : kOrder) {
            // One upgrade may carry several flags and then gets a line for each, all with the same
            // amount: Discount with UnlockOrbit at 0.1 gives a 10% discount line and an orbit
            // line.
            if (!HasFlag(u.Type(), flag)) continue;
            RewardIcon* line = FindAvailableIcon();
            // Null means the pool is used up and no new line can be made, so going on to the
            // remaining flags would be pointless.
            if (!line) return;
            if (line->Label) line->Label->SetText(LabelFor(flag, u.Amount()));
            if (line->Icon && upgradeIcons)
                line->Icon->sprite = upgradeIcons->GetSpriteForUpgrade(flag);
        }
    }
    FitPanel();
}

// Axis 1 is the vertical one: with a panelChrome of 80 and a column preferring 120, the height
// becomes 200. It has to run again whenever lines are added, as it measures the column only at the
// call.
void BlackholeLevelUpUI::FitPanel() {
    const auto* column = rewardTextHolder
                             ? rewardTextHolder->gameObject()->GetComponent<eng::RectTransform>()
                             : nullptr;
    if (!panel || !column) return;
    panel->sizeDelta.y = panelChrome + eng::LayoutUtility::GetPreferredSize(*column, 1);
}

void BlackholeLevelUpUI::Close() {
    for (RewardIcon* line : rewards)
        line->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

// A line's active state is its only mark of being in use, so it is switched on before it is
// returned; otherwise the next call would hand out the same one. A line made here stays in the
// pool for later openings.
RewardIcon* BlackholeLevelUpUI::FindAvailableIcon() {
    for (RewardIcon* line : rewards)
        if (!line->gameObject()->activeSelf()) {
            line->gameObject()->SetActive(true);
            return line;
        }
    RewardIcon* line = MakeLine();
    if (line) line->gameObject()->SetActive(true);
    return line;
}
