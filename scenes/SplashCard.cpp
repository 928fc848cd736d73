/*
 * Builds the start-up card as a tree of UI objects under a canvas of its own, then hands the
 * moving parts to components. A dark backdrop holds the glow, the orb, the title, the loading bar
 * and a hint as siblings. The texts' and curves' tuning comes from the current options, while
 * positions, sizes and most colours are fixed here. SplashScreen is added last because it is given
 * the bar's fill and the title, which must exist by then.
 */
#include "scenes/GameSettings.h"
#include "scenes/SplashCard.h"

#include "core/BounceEffect.h"
#include "core/GameStateDependentObject.h"
#include "core/SplashScreen.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/OptionsSettings.h"
#include "scenes/UiKit.h"

namespace scenes {

void BuildSplash(eng::Engine& engine, const std::string& title, float seconds) {
    const OptionsSettings settings = CurrentSettings().options;
    // On a canvas of its own, above the HUD and the toasts, below the fade.
    eng::GameObject* splashGo = engine.CreateObject("SplashCanvas");
    auto* splashCanvas = splashGo->AddComponent<eng::Canvas>();
    splashCanvas->renderMode = eng::Canvas::RenderMode::Overlay;
    splashCanvas->sortingOrder = 90;
    eng::RectTransform* splash =
        ui::MakeRect(splashGo->transform(), "Splash", eng::vec2(0), eng::vec2(1));
    // This backdrop is the one graphic of the card that takes raycasts; the images and texts over
    // it leave them alone.
    ui::AddImage(splash, eng::vec4(0.01f, 0.012f, 0.04f, 0.97f), "", true);
    splash->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::SplashScreen;
    eng::Transform& s = splash->transform();
    eng::RectTransform* glow =
        ui::MakeFixed(s, "Glow", eng::vec2(0.5f, 0.56f), eng::vec2(0), eng::vec2(760, 760));
    ui::AddImage(glow, eng::vec4(1.0f, 0.62f, 0.25f, 0.55f), "glow", false);
    eng::RectTransform* orb =
        ui::MakeFixed(s, "Sun", eng::vec2(0.5f, 0.56f), eng::vec2(0), eng::vec2(260, 260));
    ui::AddImage(orb, eng::vec4(1.0f, 0.80f, 0.40f, 1.0f), "circle", false);
    // The bounce sits on the orb alone. The glow is a sibling, not a child, so it is not carried
    // along.
    auto* bob = orb->gameObject()->AddComponent<BounceEffect>();
    bob->displacement = settings.sunBobHeight;
    bob->animation = settings.sunBobCurve;
    eng::RectTransform* titleRt =
        ui::MakeFixed(s, "Title", eng::vec2(0.5f, 0.36f), eng::vec2(0), eng::vec2(900, 160));
    ui::AddText(titleRt, title, 120, ui::Palette::text, eng::TextAnchor::MiddleCenter, true);

    eng::RectTransform* track =
        ui::MakeFixed(s, "LoadingBar", eng::vec2(0.5f, 0.2f), eng::vec2(0), eng::vec2(640, 36));
    ui::AddImage(track, ui::Palette::panelLight, "rounded", false);
    // Stretched over the track with an inset of 6 units on each side: a 640 x 36 track leaves a
    // fill of 628 x 24.
    eng::RectTransform* fillRt = ui::MakeRect(track->transform(), "Fill", eng::vec2(0),
                                              eng::vec2(1), eng::vec2(6), eng::vec2(-6));
    eng::Image* fill = ui::AddImage(fillRt, ui::Palette::accentWarm, "rounded", false);
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    // Shares the bar's anchor and hangs 80 units lower, so moving the bar means changing both
    // anchors.
    eng::RectTransform* hint =
        ui::MakeFixed(s, "Hint", eng::vec2(0.5f, 0.2f), eng::vec2(0, -80), eng::vec2(900, 70));
    ui::AddText(hint, settings.splashHint, 40, ui::Palette::textDim, eng::TextAnchor::MiddleCenter,
                false);

    auto* screen = splash->gameObject()->AddComponent<SplashScreen>();
    screen->displayTime = seconds;
    screen->loadingBar = fill;
    screen->titleText = titleRt;
    screen->bounceCurve = settings.bounceCurve;
    screen->wobbleCurve = settings.wobbleCurve;
}

}  // namespace scenes
