/*
 * Puts the wormhole on a grid node and runs its two scale animations. SetNode attaches it and
 * starts Appear; DisableBonus starts Leave, which ends by destroying the object. Both routines set
 * a flag before their first wait, so OnEnable can complete what a hidden screen cut short.
 */
#include "bonuses/WormholeBehaviour.h"

#include "core/AudioManager.h"
#include "planets/Node.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Color.h"
#include "platform/render/ParticleSystem.h"

void WormholeBehaviour::Start() {
    BonusBehaviour::Start();
    if (AudioManager* audio = audioManager.get())
        audio->Play("WormholeSpawn", transform().position());
}

void WormholeBehaviour::Discard() {
    engine().Destroy(gameObject());
}

void WormholeBehaviour::SetNode(Node* n) {
    CurrentNode = n;
    // Null only clears CurrentNode; the wormhole keeps its parent and starts no animation.
    if (!n) return;
    transform().SetParent(&n->transform(), false);
    transform().localPosition = eng::vec3(0.0f);
    StartRoutine(Appear());
}

eng::Routine WormholeBehaviour::Appear() {
    spawning = true;
    // Saved before the first step sets the scale to zero. OnEnable restores this value too, and
    // spawning stays set after the animation, so a later enabling writes the full size again.
    startScale = transform().localScale;
    float t = 0.0f;
    while (t < kAnimationSeconds) {
        transform().localScale = startScale * (t / kAnimationSeconds);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    transform().localScale = startScale;
}

void WormholeBehaviour::DisableBonus() {
    BonusBehaviour::DisableBonus();
    StartRoutine(Leave());
}

eng::Routine WormholeBehaviour::Leave() {
    despawning = true;
    // Shrinks from the present size, whatever it is: after 0.25 seconds three quarters of it
    // remain.
    const eng::vec3 s = transform().localScale;
    float t = 0.0f;
    while (t < kAnimationSeconds) {
        transform().localScale = s * (1.0f - t / kAnimationSeconds);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    transform().localScale = eng::vec3(0.0f);
    engine().Destroy(gameObject());
}

void WormholeBehaviour::OnEnable() {
    // Its animations stopped while hidden: finish what they would have done.
    if (spawning) transform().localScale = startScale;
    if (despawning) engine().Destroy(gameObject());
}

void WormholeBehaviour::OnCloned() {
    BonusBehaviour::OnCloned();
    CurrentNode = nullptr;
    // A copy with despawning still set would be destroyed by OnEnable.
    spawning = despawning = false;
}

void WormholeBehaviour::References(eng::ReferenceVisitor& refs) {
    BonusBehaviour::References(refs);
    refs(CurrentNode);
}

void WormholeBehaviour::SetColor(eng::vec4 newColor) {
    float hue = 0.0f, s = 0.0f, v = 0.0f;
    eng::Color::RGBToHSV(newColor, hue, s, v);
    for (eng::ParticleSystem* p : particles) {
        if (!p) continue;
        float h0 = 0.0f, s0 = 0.0f, v0 = 0.0f;
        eng::Color::RGBToHSV(p->main.startColor.color, h0, s0, v0);
        // An effect with saturation 0.3 and value 0.9, given a colour of hue 0.6, becomes hue 0.6
        // with the same 0.3 and 0.9, so pale and strong effects stay distinct.
        p->main.startColor = eng::MinMaxGradient(eng::Color::HSVToRGB(hue, s0, v0, 1.0f));
    }
}
