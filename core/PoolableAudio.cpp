/*
 * Polls the audio source found in Start and returns the object to the pool on an update that finds
 * it missing or silent.
 */
#include "core/PoolableAudio.h"

#include "core/ObjectPool.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"

void PoolableAudio::Start() {
    source_ = GetComponent<eng::AudioSource>();
}

void PoolableAudio::Update() {
    if (source_ && source_->isPlaying()) return;
    if (ObjectPool* pool = ObjectPool::Instance()) pool->ReturnToPool(gameObject());
}

void PoolableAudio::References(eng::ReferenceVisitor& refs) {
    refs(source_);
}
