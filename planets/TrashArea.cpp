/*
 * Combines the state mask with a planet count; without a NodeManager the state alone decides.
 */
#include "planets/TrashArea.h"

#include "planets/NodeManager.h"
#include "platform/GameObject.h"

void TrashArea::OnStateUpdated(GameState state) {
    bool show = HasAll(ActiveStates, state);
    if (show)
        if (NodeManager* grid = NodeManager::Instance()) show = grid->GetNumberOfPlanets() > 1;
    gameObject()->SetActive(show);
}
