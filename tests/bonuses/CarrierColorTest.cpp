// How each carrier takes its bonus colour.
#include <gtest/gtest.h>

#include <memory>

#include "bonuses/ShootingStarBehaviour.h"
#include "bonuses/WormholeBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

namespace {

// The engine owns the new object, so the returned pointer is good only while e lives.
eng::ParticleSystem* Effect(eng::Engine& e, eng::vec4 start) {
    auto* p = e.CreateObject("Effect")->AddComponent<eng::ParticleSystem>();
    p->main.startColor = eng::MinMaxGradient(start);
    return p;
}

// Compares with a small tolerance, since a colour rebuilt from hue, saturation and value need not
// come back bit for bit.
void ExpectColor(eng::vec4 actual, eng::vec4 expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

}  // namespace

TEST(CarrierColor, AWormholeTakesTheHueAndKeepsEachEffectsSaturationAndValue) {
    eng::Engine e;
    auto* w = e.CreateObject("Wormhole")->AddComponent<WormholeBehaviour>();
    eng::ParticleSystem* white = Effect(e, eng::vec4(1.0f));
    // Pure blue at half value: with a red bonus colour it becomes red at half value.
    eng::ParticleSystem* blue = Effect(e, eng::vec4(0.0f, 0.0f, 0.5f, 0.4f));
    w->particles = {white, blue};
    w->SetColor(eng::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // White has no saturation, so a new hue leaves it white.
    ExpectColor(white->main.startColor.color, eng::vec4(1.0f), "white");
    // The hue turns red while full saturation and the value of 0.5 are kept. Alpha is not kept: it
    // starts at 0.4 and must end at 1.
    ExpectColor(blue->main.startColor.color, eng::vec4(0.5f, 0.0f, 0.0f, 1.0f), "blue");
}

TEST(CarrierColor, TheStarTakesExactlyTheColour) {
    eng::Engine e;
    eng::GameObject* go = e.CreateObject("Star");
    auto* star = go->AddComponent<ShootingStarBehaviour>();
    star->pointLight = go->AddComponent<eng::Light>();
    // The two effects start from different colours, so a star that kept part of an old colour, as
    // the wormhole does, would fail on the second one.
    star->particles = {Effect(e, eng::vec4(1.0f)), Effect(e, eng::vec4(0.2f, 0.3f, 0.4f, 1.0f))};
    const eng::vec4 frenzy(1.0f, 0.113f, 0.9987895f, 1.0f);
    star->SetColor(frenzy);
    for (eng::ParticleSystem* p : star->particles)
        ExpectColor(p->main.startColor.color, frenzy, "effect");
    ExpectColor(star->pointLight->color, frenzy, "light");
}
