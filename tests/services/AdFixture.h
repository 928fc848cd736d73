#pragma once
// A scene with the advert hub and manager over the real advert service (its worker thread
// included) and a scripted director, in lockstep as the headless front runs.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ScriptedAdDirector.h"
#include "services/AdHub.h"
#include "services/AdManager.h"

class AdFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        director = std::make_shared<eng::ScriptedAdDirector>();
        engine.mainLoop().SetLockstep(true);
        engine.SetService<eng::AdService>(
            std::make_shared<eng::AdService>(engine.mainLoop(), director));
        engine.Build([&] {
            eng::GameObject* go = engine.CreateObject("Adverts");
            manager = go->AddComponent<AdManager>();
            manager->applicationId = "test-application";
            manager->unitId = "test-unit";
            hub = go->AddComponent<AdHub>();
            hub->videoAds = manager;
        });
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kDt);
    }
    // Steps until the advert is ready; false when it is not within `frames`.
    bool StepUntilReady(int frames = 400) {
        for (int i = 0; i < frames && !manager->AdReady(); ++i)
            Step();
        return manager->AdReady();
    }
    std::int64_t frame() const { return engine.time().frameCount; }

    eng::Engine engine;
    std::shared_ptr<eng::ScriptedAdDirector> director;
    AdManager* manager = nullptr;
    AdHub* hub = nullptr;
};
