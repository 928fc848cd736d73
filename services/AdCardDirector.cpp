/*
 * Passes a showing to the scene's AdCard, if there is one.
 */
#include "services/AdCardDirector.h"

#include "services/AdCard.h"

void AdCardDirector::Show(eng::AdShowing showing) {
    if (AdCard* card = AdCard::Instance()) card->Open(std::move(showing));
}
