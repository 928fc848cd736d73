/*
 * Keeps a running total for each single upgrade flag and shows it as one text line, hidden until
 * that kind is first updated. Start and UpdateDisplay both go through Initialise, which builds the
 * lines once, so an upgrade applied before Start still finds its line. The multiplier label is
 * separate: it is read afresh from the ResourceManager at start, on each resource update and after
 * each display update.
 */
#include "progression/UpgradeTotalsPanel.h"

#include <cmath>

#include "economy/ResourceManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/IconData.h"
#include "progression/RewardIcon.h"

void UpgradeTotalsPanel::OnCloned() {
    // The copied maps would still point at the original's lines, so they are emptied, and clearing
    // the flag lets the next Initialise create lines for the copy.
    totalDisplays.clear();
    totals.clear();
    initialised = false;
}

void UpgradeTotalsPanel::References(eng::ReferenceVisitor& refs) {
    refs(displayTemplate, content, multiplierLabel);
}

void UpgradeTotalsPanel::Start() {
    if (ResourceManager* ledger = resourceManager.get())
        resourceUpdate_ = ledger->OnResourceUpdate.Subscribe([this] { UpdateMultiplierDisplay(); });
    Initialise();
    UpdateMultiplierDisplay();
}

void UpgradeTotalsPanel::OnDestroy() {
    // The subscribed callback captures this, so it must not outlive the panel.
    resourceUpdate_.Reset();
}

void UpgradeTotalsPanel::Initialise() {
    if (initialised) return;
    // Set before the loop because UpdateDisplay calls Initialise again; set afterwards, the two
    // would recurse without end.
    initialised = true;
    eng::Log::Info("Initialising Upgrade Display");
    totalDisplays.clear();
    totals.clear();
    if (iconData && !iconData->enabled()) iconData->Enable();
    for (UpgradeType flag : kUpgradeFlags) {
        RewardIcon* line = nullptr;
        if (displayTemplate && content) line = engine().Instantiate(displayTemplate, content);
        if (line && line->Icon && iconData)
            line->Icon->sprite = iconData->GetSpriteForUpgrade(flag);
        // Stored even when null, so totals are still counted without a template or content.
        totalDisplays[flag] = line;
        totals[flag] = 0.0f;
        // Writes the starting label. UnlockOrbit and MultiSelect add 1 whatever the amount, so
        // they start at 1 and the first real upgrade shows 2.
        UpdateDisplay(flag, 0.0f);
        // Must follow UpdateDisplay, which activates the line it updates.
        if (line) line->gameObject()->SetActive(false);
    }
}

float UpgradeTotalsPanel::Total(UpgradeType type) const {
    auto it = totals.find(type);
    return it == totals.end() ? 0.0f : it->second;
}

const RewardIcon* UpgradeTotalsPanel::Line(UpgradeType type) const {
    auto it = totalDisplays.find(type);
    return it == totalDisplays.end() ? nullptr : it->second;
}

void UpgradeTotalsPanel::UpdateDisplay(UpgradeType type, float amount) {
    Initialise();
    auto lineIt = totalDisplays.find(type);
    RewardIcon* line = lineIt == totalDisplays.end() ? nullptr : lineIt->second;
    for (UpgradeType flag : kUpgradeFlags) {
        if (!HasFlag(type, flag)) continue;
        float& total = totals[flag];
        std::string label;
        switch (flag) {
            case UpgradeType::UnlockOrbit:
                total += 1.0f;
                label = "Orbits Unlocked : " + eng::FormatFloat(total);
                break;
            case UpgradeType::ImproveOrbitSpeed:
                total += amount;
                // The total is a bonus on top of the normal speed: 0.25 shows as 125%.
                label = "Orbit Speed : " + eng::FormatFloat((total + 1.0f) * 100.0f) + "%";
                break;
            case UpgradeType::Discount:
                total += amount;
                label = "Discount : " + eng::FormatFloat(total * 100.0f) + "%";
                break;
            case UpgradeType::SpinnerSpeed:
                total += amount;
                label = "Max Spinner Speed : +" + eng::FormatFloat(total * 100.0f) + "%";
                break;
            case UpgradeType::MultiSelect:
                total += 1.0f;
                label = "Upgrades per level : " + eng::FormatFloat(total);
                break;
            case UpgradeType::BetterBonuses:
                total += amount;
                label = "Bonuses improved by : " + eng::FormatFloat(total * 100.0f) + "%";
                break;
            case UpgradeType::StarterPlanets:
                // Rounded to a whole planet count before adding, so fractions never build up.
                total += static_cast<float>(std::nearbyint(amount));
                label = "Start with : " + eng::FormatFloat(total) + " planets";
                break;
            case UpgradeType::ImprovedStarMultipliers:
                total += amount;
                // Counts from a base of 0.5: a total of 0.1 shows as 60%.
                label = "Each star level adds " + eng::FormatFloat((total + 0.5f) * 100.0f) + "%";
                break;
            default:
                break;
        }
        if (line && line->Label) line->Label->SetText(label);
    }
    if (line) line->gameObject()->SetActive(true);
    UpdateMultiplierDisplay();
}

void UpgradeTotalsPanel::UpdateMultiplierDisplay() {
    if (!multiplierLabel) return;
    ResourceManager* ledger = resourceManager.get();
    // With no ledger the label reads as a neutral 100%.
    float multiplier = ledger ? ledger->GetMultiplier() : 1.0f;
    multiplierText_ = "<b>Total Multiplier</b> : ";
    multiplierText_ += eng::FormatFloat(multiplier * 100.0f);
    multiplierText_ += '%';
    multiplierLabel->SetText(multiplierText_);
}
