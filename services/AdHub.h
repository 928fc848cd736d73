#pragma once
// The front door to rewarded adverts. The rest of the game calls only this:
//
//   AdHub::Instance()            the one hub (looked up in the scene when none has registered)
//   AdHub::Ready()               static: an advert is loaded and can be shown now
//   hub->AdReady()               the same, on the instance
//   hub->ShowAd(callback)        show it; callback(AdResult) runs on the main thread. It hears
//                                Success (reward earned) or Skip (closed early), and must
//                                accept Skip and later Success for the same showing. With no
//                                advert ready nothing is shown and the callback never runs:
//                                check Ready() first.
//   hub->GetAdToShow()           always AdType::MainNetwork
//
// AdManager has the same Instance / Ready / AdReady / ShowAd.
#include <functional>

#include "platform/Component.h"
#include "platform/SingleInstance.h"
#include "services/AdResult.h"
#include "services/AdSettings.h"

class AdManager;

class AdHub : public eng::Component, public eng::SingleInstance<AdHub> {
    ENG_COMPONENT(AdHub)
public:
    // Scene data; nothing reads them but the copy made at start.
    AdSettings editorSettings, deviceSettings, adSettings;
    AdManager* videoAds = nullptr;

    static AdHub* Instance();
    static bool Ready();
    bool AdReady() const;
    void ShowAd(std::function<void(AdResult)> callback);
    AdType GetAdToShow() const { return AdType::MainNetwork; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;
};
