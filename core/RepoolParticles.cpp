#include "core/RepoolParticles.h"

#include "core/ObjectPool.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"

void RepoolParticles::Start() {
    particles_ = GetComponent<eng::ParticleSystem>();
}

void RepoolParticles::Update() {
    // Still emitting or with live particles, here or in a child system.
    if (particles_ && particles_->IsAlive(true)) return;
    if (ObjectPool* pool = ObjectPool::Instance()) pool->ReturnToPool(gameObject());
}

void RepoolParticles::References(eng::ReferenceVisitor& refs) {
    refs(particles_);
}
