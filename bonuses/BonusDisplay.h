#pragma once
#include <string>

#include "bonuses/AdAccess.h"
#include "platform/Component.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class BonusBehaviour;

// The offer panel: a title, a description, a button that takes the offer at once and one that
// plays an advert first. Whoever opens it passes the texts and the carrier whose action hears
// the choice; the action is read from the carrier at the press and again when the advert ends.
class BonusDisplay : public eng::Component {
    ENG_COMPONENT(BonusDisplay)
public:
    eng::Text* bonusName = nullptr;
    eng::Text* descriptionText = nullptr;
    eng::Button* noAdButton = nullptr;
    eng::Button* adButton = nullptr;
    eng::Text* noAdButtonText = nullptr;
    eng::Text* adButtonText = nullptr;
    AdAccess ads;

    void UpdateDisplay(BonusBehaviour* b, const std::string& name, const std::string& description,
                       const std::string& noAdText, const std::string& adText);
    // Shows an advert when one is ready; its result goes to b's action. Nothing otherwise.
    void WatchAdForBonus(BonusBehaviour* b);

    // The advert button takes presses only while an advert is ready.
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
};
