/*
 * Copies the target's position every frame, doing nothing while the target is null.
 */
#include "core/FollowObject.h"

#include "platform/GameObject.h"

void FollowObject::Update() {
    if (eng::GameObject* t = target.get()) transform().SetPosition(t->transform().position());
}

void FollowObject::References(eng::ReferenceVisitor& refs) {
    refs(target);
}
