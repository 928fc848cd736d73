#include "core/GameManager.h"

#include "core/ObjectFinder.h"
#include "core/SaveManager.h"
#include "platform/Engine.h"

void GameManager::Awake() {
    RegisterInstance(this);
}
void GameManager::OnDestroy() {
    UnregisterInstance(this);
}

void GameManager::ChangeScene(int id) {
    // The save written on the way out is the next scene's: a start from it goes there.
    if (SaveManager* saves = SaveManager::Instance()) saves->startScene = id;
    OnSceneUnload.Invoke();
    engine().LoadScene(id);
}

std::vector<IResettable*> GameManager::GetAllResettable() const {
    return ObjectFinder::FindAllObjectsOfType<IResettable>();
}

void GameManager::Reset() {
    for (IResettable* r : GetAllResettable())
        r->Reset();
}
