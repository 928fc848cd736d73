#include "economy/FloatingText.h"

#include "core/ObjectPool.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/TextMesh.h"

void FloatingText::UpdateText(const std::string& newText) {
    finalScale = 1.0f;
    velocity = eng::vec3(0.0f);
    gameObject()->SetActive(true);
    Play(newText);
}

void FloatingText::UpdateText(const std::string& newText, float newScale, eng::vec3 newVelocity) {
    finalScale = newScale;
    velocity = newVelocity;
    Play(newText);
}

void FloatingText::Play(const std::string& newText) {
    transform().localScale = eng::vec3(0.0f);
    if (text) text->SetText(newText);
    // A second call restarts the animation rather than running two at once.
    StopAllRoutines();
    isPlaying = false;
    // Switched off, it could not animate; the caller is expected to have it active.
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(DisplayAnimation());
}

eng::Routine FloatingText::DisplayAnimation() {
    float t = 0.0f;
    isPlaying = true;
    while (t < displayAnim.LastKeyTime() && isPlaying) {
        const float dt = eng::Time::deltaTime();
        transform().localScale = eng::vec3(displayAnim.Evaluate(t) * finalScale);
        transform().localPosition += velocity * dt;
        t += dt;
        co_await eng::NextFrame{};
    }
    isPlaying = false;
    if (ObjectPool* pool = objectPool.get()) pool->ReturnToPool(gameObject());
}

void FloatingText::LateUpdate() {
    eng::Camera* camera = engine().mainCamera();
    if (!camera) return;
    const eng::vec3 position = transform().position();
    const eng::vec3 toCamera = camera->transform().position() - position;
    // Facing away from the camera is what makes the text read correctly towards it.
    transform().LookAt(position - toCamera, camera->transform().up());
}

void FloatingText::OnDisable() {
    if (!isPlaying) return;
    StopAllRoutines();
    isPlaying = false;
    if (gameObject()->destroyPending()) return;
    if (ObjectPool* pool = objectPool.get()) pool->ReturnToPool(gameObject(), false);
}

void FloatingText::References(eng::ReferenceVisitor& refs) {
    refs(text);
}
