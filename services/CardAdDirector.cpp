/*
 * Hands a showing to the scene's advert card, which drops it when already open.
 */
#include "services/CardAdDirector.h"

#include "services/AdvertCard.h"

void CardAdDirector::Show(eng::AdShowing showing) {
    if (AdvertCard* card = AdvertCard::Instance()) card->Open(std::move(showing));
}
