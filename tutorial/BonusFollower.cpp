/*
 * Copies the current bonus's position onto itself each update, and stays at its last place when
 * there is none.
 */
#include "tutorial/BonusFollower.h"

#include "bonuses/BonusBehaviour.h"
#include "bonuses/BonusManager.h"
#include "platform/GameObject.h"

void BonusFollower::Update() {
    BonusManager* bonuses = bonusManager.get();
    BonusBehaviour* carrier = bonuses ? bonuses->GetCurrentBonus() : nullptr;
    if (carrier) transform().SetPosition(carrier->transform().position());
}
