/*
 * Forwards the game's advert calls to the AdManager in videoAds. Without one, no advert is ready
 * and ShowAd drops its callback.
 */
#include "services/AdHub.h"

#include "platform/Engine.h"
#include "services/AdManager.h"

AdHub* AdHub::Instance() {
    if (!instance_)
        if (eng::Engine* e = eng::Engine::Current()) instance_ = e->FindObjectOfType<AdHub>(true);
    return instance_;
}

bool AdHub::Ready() {
    // Instance gives null when no hub is found, which counts as not ready.
    AdHub* hub = Instance();
    return hub && hub->AdReady();
}

bool AdHub::AdReady() const {
    return videoAds && videoAds->AdReady();
}

void AdHub::ShowAd(std::function<void(AdResult)> callback) {
    if (videoAds) videoAds->ShowAd(std::move(callback));
}

void AdHub::Awake() {
    RegisterInstance(this);
}

void AdHub::Start() {
    adSettings = deviceSettings;
}

void AdHub::OnDestroy() {
    UnregisterInstance(this);
}

void AdHub::References(eng::ReferenceVisitor& refs) {
    refs(videoAds);
}
