// Rewarded adverts: the manager that talks to the advert service, the hub the game calls, and
// the full-screen advert card the window shows while one plays.
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/AdCardSettings.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/UiKit.h"
#include "services/AdHub.h"
#include "services/AdCard.h"
#include "services/AdManager.h"
#include "services/ServiceSettings.h"

namespace scenes {

namespace {

// Above the HUD and the splash; only the scene fade covers it.
constexpr int kCardSortingOrder = 95;

// Builds the canvas, the AdCard component and every part that component drives. AdCard sits on the
// canvas object and not on the card below it, so switching the card off does not switch off the
// component that has to bring it back.
void BuildCard(eng::Engine& engine, const AdCardSettings& settings) {
    eng::GameObject* canvasGo = engine.CreateObject("AdvertCanvas");
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = kCardSortingOrder;
    auto* advert = canvasGo->AddComponent<AdCard>();
    // Both pairs of texts are handed over at once, while the card has a single title and a single
    // caption label. Those labels are created without wording further down and are AdCard's to
    // fill.
    advert->seconds = settings.cardSeconds;
    advert->watchingTitle = settings.watchingTitle;
    advert->watchingCaption = settings.watchingCaption;
    advert->earnedTitle = settings.earnedTitle;
    advert->earnedCaption = settings.earnedCaption;

    eng::RectTransform* card =
        ui::MakeRect(canvasGo->transform(), "Card", eng::vec2(0), eng::vec2(1));
    // Takes every touch: the game underneath waits.
    ui::AddImage(card, eng::vec4(0.02f, 0.03f, 0.08f, 1.0f), "", true);
    eng::Transform& t = card->transform();

    // Anchored to the top left corner: centred 130 in and 80 down, the tag covers 40 to 220 across
    // and 52 to 108 down.
    eng::RectTransform* tag =
        ui::MakeFixed(t, "Tag", eng::vec2(0.0f, 1.0f), eng::vec2(130, -80), eng::vec2(180, 56));
    ui::AddImage(tag, ui::Palette::panelLight, "rounded", false);
    ui::AddText(ui::MakeRect(tag->transform(), "Text", eng::vec2(0), eng::vec2(1)), "ADVERT", 30,
                ui::Palette::textDim, eng::TextAnchor::MiddleCenter, true);

    // Shares its centre with the picture, 180 above the middle, and is created first so that it is
    // drawn behind. At 620 against 300 it shows 160 units past the picture on each side.
    eng::RectTransform* glow =
        ui::MakeFixed(t, "Glow", eng::vec2(0.5f), eng::vec2(0, 180), eng::vec2(620, 620));
    ui::AddImage(glow, eng::vec4(0.36f, 0.62f, 1.0f, 0.35f), "glow", false);
    eng::RectTransform* picture =
        ui::MakeFixed(t, "Picture", eng::vec2(0.5f), eng::vec2(0, 180), eng::vec2(300, 300));
    ui::AddImage(picture, ui::Palette::accent, "icon-ad", false)->preserveAspect = true;
    eng::RectTransform* titleRt =
        ui::MakeFixed(t, "Title", eng::vec2(0.5f), eng::vec2(0, -110), eng::vec2(900, 90));
    advert->title =
        ui::AddText(titleRt, "", 62, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* captionRt =
        ui::MakeFixed(t, "Caption", eng::vec2(0.5f), eng::vec2(0, -200), eng::vec2(900, 64));
    advert->caption =
        ui::AddText(captionRt, "", 40, ui::Palette::textDim, eng::TextAnchor::MiddleCenter);

    // Top right: the seconds left in a ring, and the cross beside it.
    eng::RectTransform* ring =
        ui::MakeFixed(t, "Countdown", eng::vec2(1.0f), eng::vec2(-250, -90), eng::vec2(96, 96));
    // The ring covers 298 to 202 units from the right edge and the cross, 110 wide around 110,
    // covers 165 to 55. That leaves a gap of 37, which a larger ring or button would eat up.
    ui::AddImage(ring, ui::Palette::textDim, "ring:0.08", false);
    advert->countdown =
        ui::AddText(ui::MakeRect(ring->transform(), "Seconds", eng::vec2(0), eng::vec2(1)), "", 44,
                    ui::Palette::text, eng::TextAnchor::MiddleCenter, true);
    // No click action is given here, nor to the collect button below. Both buttons are passed to
    // AdCard through its fields, and what they do is decided there.
    advert->closeButton =
        ui::MakeButton(t, "CloseAdvert", "", eng::vec2(1.0f), eng::vec2(-110, -90),
                       eng::vec2(110, 110), ui::Palette::panelLight, nullptr, 30);
    // The cross is not a raycast target, so a touch on it lands on the button behind.
    ui::AddImage(ui::MakeFixed(advert->closeButton->transform(), "Cross", eng::vec2(0.5f),
                               eng::vec2(0), eng::vec2(54, 54)),
                 ui::Palette::text, "icon-close", false)
        ->preserveAspect = true;
    advert->collectButton =
        ui::MakeButton(t, "CollectAdvert", "Collect reward", eng::vec2(0.5f, 0.0f),
                       eng::vec2(0, 300), eng::vec2(560, 140), ui::Palette::good, nullptr, 48);
    // The whole ring object is handed over, so hiding it takes the seconds label inside it along.
    advert->countdownRing = ring->gameObject();
    advert->card = card->gameObject();
    // Over every panel while it plays; back leaves it (its cross or its collect button ends it).
    ui::HoldScreen(card->gameObject(), std::function<void()>());
}

}  // namespace

// Creates the manager and the hub on one object and publishes the hub in the context. It has to
// run before BuildBonuses, which takes its reference from ctx.adHub while building: run later, the
// offers would hold an empty reference and report that no advert is ready. ctx.engine must be set.
void BuildAdverts(PlaySceneContext& ctx) {
    eng::Engine& engine = *ctx.engine;
    const AdCardSettings settings = CurrentSettings().adverts;
    eng::GameObject* go = engine.CreateObject("Adverts", ctx.managers);
    auto* manager = go->AddComponent<AdManager>();
    manager->gameManager = ctx.game;
    // The identifiers come from the services section of the settings, while the timing and the
    // card's texts come from the adverts section read above.
    const ServiceSettings services = CurrentSettings().services;
    manager->applicationId = services.adverts.applicationId;
    manager->unitId = services.adverts.rewardedUnitId;
    manager->showStartSeconds = settings.showStartSeconds;
    auto* hub = go->AddComponent<AdHub>();
    hub->videoAds = manager;
    ctx.adHub = hub;
    // This switch is set in code and does not come from the settings.
    hub->deviceSettings.mainAd.enabled = true;
    BuildCard(engine, settings);
}

}  // namespace scenes
