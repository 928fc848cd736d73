/*
 * Fills the offer panel and routes its two buttons to the action held by the carrier. The handlers
 * keep a Ref to the carrier, not a bare pointer, and look it up again at each use.
 */
#include "bonuses/BonusDisplay.h"

#include "bonuses/BonusBehaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void BonusDisplay::UpdateDisplay(BonusBehaviour* b, const std::string& name,
                                 const std::string& description, const std::string& noAdText,
                                 const std::string& adText) {
    eng::Ref<BonusBehaviour> carrier(b);
    if (noAdButton) {
        // The panel is reused, so without clearing, one press would also run the handlers of
        // earlier offers.
        noAdButton->onClick.Clear();
        noAdButton->onClick.SubscribeForever([carrier] {
            // Taking the offer without an advert passes false with Fail; a failed advert passes
            // true with Fail, so the action must look at the first value.
            if (BonusBehaviour* c = carrier.get()) c->RunAction(false, AdResult::Fail);
        });
    }
    if (adButton) {
        adButton->onClick.Clear();
        adButton->onClick.SubscribeForever([this, carrier] { WatchAdForBonus(carrier.get()); });
    }
    if (bonusName) bonusName->SetText(name);
    if (descriptionText) descriptionText->SetText(description);
    if (noAdButtonText) noAdButtonText->SetText(noAdText);
    if (adButtonText) adButtonText->SetText(adText);
}

void BonusDisplay::WatchAdForBonus(BonusBehaviour* b) {
    if (!b || !ads.Ready()) return;
    eng::Ref<BonusBehaviour> carrier(b);
    ads.Show([carrier](AdResult result) {
        // A carrier gone by the time the advert ends has no offer left to take.
        if (BonusBehaviour* c = carrier.get()) c->RunAction(true, result);
    });
}

void BonusDisplay::Update() {
    if (adButton) adButton->interactable = ads.Ready();
}

void BonusDisplay::References(eng::ReferenceVisitor& refs) {
    refs(bonusName, descriptionText, noAdButton, adButton, noAdButtonText, adButtonText);
}
