// The planet shop: the shop itself, its panel with the scrolling list of planet buttons, the
// quick-buy and open-shop buttons on the HUD. Every button's planet is a small 3-D model drawn
// by a camera of its own into the button's icon picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/BackHandler.h"
#include "core/GameState.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "economy/ResourceDisplay.h"
#include "economy/ResourceManager.h"
#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/LevelUpRewardPanel.h"
#include "progression/UpgradeManager.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Settings.h"
#include "scenes/UiKit.h"
#include "shop/ShopBehaviour.h"
#include "shop/ShopButtonBehaviour.h"
#include "shop/ShopIconView.h"

namespace scenes {

namespace {

constexpr eng::TextAnchor kLeft = eng::TextAnchor::MiddleLeft,
                          kCentre = eng::TextAnchor::MiddleCenter,
                          kRight = eng::TextAnchor::MiddleRight;

// The framing of one icon: scale turns model units into canvas units, cameraDistance is in model
// units and fieldOfView is in degrees. BuildShop fills one for the list from the shop content,
// then copies it with a closer camera for the quick buy. The zero defaults draw nothing useful, so
// the values must be filled in before AddIcon or FitRadius gets them.
struct IconSettings {
    float scale = 0.0f;
    int textureSize = 0;
    float cameraDistance = 0.0f;
    float fieldOfView = 0.0f;
    eng::vec4 background{};
};

// The picture of a button's planet, with the model's holder and the camera that draws it.
void AddIcon(eng::Engine& engine, ShopButtonBehaviour& button, eng::Transform& parent,
             eng::vec2 anchor, eng::vec2 position, float size, const IconSettings& s,
             const ShopColors& colors) {
    // The order of creation is the drawing order: the disc, the glow over it, and last the picture
    // with the planet. A later sibling covers an earlier one, so the picture must stay after the
    // glow.
    eng::RectTransform* back = ui::MakeFixed(parent, "IconBack", anchor, position, eng::vec2(size));
    ui::AddImage(back, colors.iconBack, "circle", false);
    // The glow is 15% larger than the disc and shares its centre, so a rim shows all round. On the
    // 150-wide quick-buy icon it is 172.5 wide, 11.25 beyond each edge.
    eng::RectTransform* glow = ui::MakeFixed(back->transform(), "Glow", eng::vec2(0.5f),
                                             eng::vec2(0.0f), eng::vec2(size * 1.15f));
    ui::AddImage(glow, colors.iconGlow, "glow", false);
    eng::RectTransform* picture = ui::MakeFixed(back->transform(), "Picture", eng::vec2(0.5f),
                                                eng::vec2(0.0f), eng::vec2(size));
    // White leaves the picture's own colours unchanged. There is no sprite yet; the image is
    // handed to the ShopIconView below together with the camera.
    eng::Image* image = ui::AddImage(picture, eng::vec4(1.0f), "", false);
    image->preserveAspect = true;

    // The model sits here, in canvas units; its camera keeps the same framing at any scale.
    eng::GameObject* holder = engine.CreateObject("Model", &picture->transform());
    // The icon camera draws this layer and nothing else, and BuildShop takes the layer away from
    // the main camera. A model put under the holder must be on the same layer to appear in its
    // icon.
    holder->layer = ShopButtonBehaviour::kIconLayer;
    holder->transform().localScale = eng::vec3(s.scale);
    holder->transform().localRotation = eng::Euler(-12.0f, 20.0f, 0.0f);
    // MakeQuickBuy hangs its light on this transform, so it has to be set before AddIcon returns.
    button.iconTransform = &holder->transform();

    // Being a child of the holder, the camera shares its scale and tilt. With a scale of 40 and a
    // distance of 5 it stands 200 canvas units from the model, and changing the scale alone leaves
    // the planet equally large in the picture.
    eng::GameObject* camGo = engine.CreateObject("IconCamera", &holder->transform());
    camGo->transform().localPosition = eng::vec3(0.0f, 0.0f, -s.cameraDistance);
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->fieldOfView = s.fieldOfView;
    // The clip planes are not scaled with the holder, so the range is very wide. The model's
    // scaled distance has to lie between these two values or the planet is cut off.
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 20000.0f;
    cam->cullingMask = 1u << ShopButtonBehaviour::kIconLayer;
    cam->clearFlags = eng::CameraClear::SolidColor;
    cam->backgroundColor = s.background;
    cam->depth = -10.0f;

    // The view goes on the button's own object, not on the picture, because both callers fetch it
    // from there with GetComponent after this call.
    auto* view = button.gameObject()->AddComponent<ShopIconView>();
    view->iconCamera = cam;
    view->iconImage = image;
    view->textureSize = s.textureSize;
}

// The price tag's three looks; the shop content may set each.
void SetTagColors(ShopButtonBehaviour& b, eng::Image* tag, eng::Image* icon,
                  const ShopColors& colors) {
    // The tag and its icon are kept so that their colours can change with the planet's state. The
    // buyable pair repeats the colours both callers build the tag with, so a new button already
    // has that look.
    b.priceTag = tag;
    b.priceIcon = icon;
    b.buyableColors.tag = colors.price;
    b.buyableColors.text = colors.priceText;
    b.unaffordableColors.tag = colors.priceUnaffordable;
    b.unaffordableColors.text = colors.priceUnaffordableText;
    b.lockedColors.tag = colors.priceLocked;
    b.lockedColors.text = colors.priceLockedText;
}

// How far from its centre a model may reach (icon units) and still be whole in its picture.
float FitRadius(const IconSettings& s) {
    // A sphere is seen up to the tangent line from the camera, so its largest radius follows from
    // the sine of half the view angle, not the tangent. The factor 0.9 leaves a margin. At
    // distance 4 and 30 degrees: 4 * sin(15) = 1.035, times 0.9 gives about 0.93.
    return s.cameraDistance * std::sin(glm::radians(s.fieldOfView) * 0.5f) * 0.9f;
}

// Makes a one-line text stretched between two anchors. The text starts empty, and the caller keeps
// the returned pointer in a field of its button.
eng::Text* Label(eng::Transform& parent, const char* name, eng::vec2 anchorMin, eng::vec2 anchorMax,
                 eng::vec2 offMin, eng::vec2 offMax, float size, eng::vec4 color,
                 eng::TextAnchor align, bool bold) {
    eng::RectTransform* rt = ui::MakeRect(parent, name, anchorMin, anchorMax, offMin, offMax);
    eng::Text* t = ui::AddText(rt, "", size, color, align, bold);
    // Without wrapping, a long name or price has only shrinking left to make it fit. The size may
    // fall to 55% of the requested one, so a 46 label goes down to about 25.
    t->bestFit = true;
    t->bestFitMinSize = size * 0.55f;
    t->wrapping = false;
    return t;
}

// One list button: icon on the left, name, yield and mass in the middle, price on the right.
ShopButtonBehaviour* MakeListButtonTemplate(eng::Engine& engine, const ShopSettings& content,
                                            const IconSettings& icon,
                                            eng::RectTransform* viewport) {
    const ShopColors& colors = content.colors;
    const float height = content.buttonHeight;
    // This is a template, not a button on screen: ShopBehaviour receives it as the pattern for its
    // list. Whatever the list's buttons have in common belongs here.
    eng::GameObject* t = engine.CreateTemplate("ShopPlanetButton");
    auto* rt = t->AddComponent<eng::RectTransform>();
    // The width of 960 is only a starting value, since the list's layout group controls the width
    // of its children. The height is held by the LayoutElement below, which the same group reads.
    rt->sizeDelta = eng::vec2(960.0f, height);
    auto* layout = t->AddComponent<eng::LayoutElement>();
    layout->preferredHeight = height;
    layout->minHeight = height;
    auto* face = t->AddComponent<eng::Image>();
    face->sprite = "rounded:36";
    face->color = colors.button;
    auto* b = t->AddComponent<ShopButtonBehaviour>();
    b->button = t->AddComponent<eng::Button>();
    b->button->targetGraphic = face;

    // The icon is 40 less than the button's height, which leaves 20 above and below it. A 240-high
    // button gets a 200-wide icon reaching from 25 to 225, just short of the labels that start at
    // 250.
    AddIcon(engine, *b, t->transform(), eng::vec2(0.0f, 0.5f), eng::vec2(125.0f, 0.0f),
            height - 40.0f, icon, colors);
    // The viewport lets the view relate its icon to the visible part of the list. The quick-buy
    // button sits outside the list and is given none.
    if (auto* view = t->GetComponent<ShopIconView>()) view->viewport = viewport;

    // The three labels share the column between the icon and the price: 250 is kept free on the
    // left and 300 on the right, so a 960-wide button leaves them 410. The name has the upper
    // half, the yield the quarter below the middle and the mass the bottom quarter.
    b->nameLabel = Label(t->transform(), "Name", eng::vec2(0.0f, 0.5f), eng::vec2(1.0f, 1.0f),
                         eng::vec2(250.0f, 4.0f), eng::vec2(-300.0f, -22.0f), 46.0f,
                         ui::Palette::text, kLeft, true);
    // Level badge on the icon's corner.
    eng::RectTransform* badge = ui::MakeFixed(t->transform(), "LevelBadge", eng::vec2(0.0f, 1.0f),
                                              eng::vec2(50.0f, -46.0f), eng::vec2(64.0f));
    ui::AddImage(badge, ui::Palette::accent, "circle", false);
    b->levelLabel =
        Label(badge->transform(), "Level", eng::vec2(0.0f), eng::vec2(1.0f), eng::vec2(4.0f),
              eng::vec2(-4.0f), 32.0f, ui::Palette::text, kCentre, true);

    b->rateLabel = Label(t->transform(), "Rate", eng::vec2(0.0f, 0.25f), eng::vec2(1.0f, 0.5f),
                         eng::vec2(250.0f, 0.0f), eng::vec2(-300.0f, 0.0f), 34.0f,
                         ui::Palette::good, kLeft, false);
    b->massLabel = Label(t->transform(), "Mass", eng::vec2(0.0f, 0.0f), eng::vec2(1.0f, 0.25f),
                         eng::vec2(250.0f, 14.0f), eng::vec2(-300.0f, 6.0f), 30.0f,
                         ui::Palette::textDim, kLeft, false);

    // This must come from the same IconSettings that AddIcon used, or the limit would not match
    // what the camera sees.
    b->iconFitRadius = FitRadius(icon);

    // The tag is centred 160 from the right edge and 280 wide, so it covers the range from 300 to
    // 20 from that edge. Its left side meets the end of the label column; widening it would cover
    // the text.
    eng::RectTransform* price = ui::MakeFixed(t->transform(), "PriceTag", eng::vec2(1.0f, 0.5f),
                                              eng::vec2(-160.0f, 0.0f), eng::vec2(280.0f, 110.0f));
    eng::Image* tag = ui::AddImage(price, colors.price, "rounded:30", false);
    eng::RectTransform* coin = ui::MakeFixed(price->transform(), "Matter", eng::vec2(0.0f, 0.5f),
                                             eng::vec2(42.0f, 0.0f), eng::vec2(52.0f));
    eng::Image* coinImage = ui::AddImage(coin, colors.priceText, "icon-matter", false);
    b->priceLabel =
        Label(price->transform(), "Price", eng::vec2(0.0f), eng::vec2(1.0f), eng::vec2(72.0f, 6.0f),
              eng::vec2(-14.0f, -6.0f), 44.0f, colors.priceText, kCentre, true);
    SetTagColors(*b, tag, coinImage, colors);
    return b;
}

// The quick-buy button on the HUD: the best planet the player can buy now, one tap away.
ShopButtonBehaviour* MakeQuickBuy(eng::Engine& engine, eng::Transform& hud,
                                  const ShopSettings& content, const IconSettings& icon) {
    const ShopColors& colors = content.colors;
    // Measured from the bottom of the 310-high button, the price covers 8 to 84, the name 86 to
    // 136 and the icon 143 to 293. The parts only just clear one another, so a change to one
    // height means moving the others.
    eng::RectTransform* rt = ui::MakeFixed(hud, "QuickBuy", eng::vec2(1.0f, 0.0f),
                                           eng::vec2(-190.0f, 175.0f), eng::vec2(320.0f, 310.0f));
    eng::Image* face = ui::AddImage(rt, colors.quickBuy, "rounded:40", true);
    auto* b = rt->gameObject()->AddComponent<ShopButtonBehaviour>();
    b->button = rt->gameObject()->AddComponent<eng::Button>();
    b->button->targetGraphic = face;
    // AddIcon has to come before the light is made: the view and the icon transform tested below
    // are both its work.
    AddIcon(engine, *b, rt->transform(), eng::vec2(0.5f, 1.0f), eng::vec2(0.0f, -92.0f), 150.0f,
            icon, colors);
    // The HUD has no light of its own for the icon: a small one beside the model.
    if (auto* view = rt->GetComponent<ShopIconView>(); view && b->iconTransform) {
        eng::GameObject* lightGo = engine.CreateObject("IconLight", b->iconTransform);
        // The offset is in the holder's units, so the light keeps its place beside the planet when
        // the icon scale changes. It is on the camera's side of the model and lights the face that
        // is seen.
        lightGo->transform().localPosition = eng::vec3(-1.6f, 1.8f, -3.2f);
        auto* light = lightGo->AddComponent<eng::Light>();
        light->type = eng::LightType::Point;
        light->color = eng::vec4(1.0f, 0.97f, 0.92f, 1.0f);
        light->intensity = 1.5f;
        view->iconLight = light;
        // The range is given to the view instead of to the light, because the view is what ties
        // the light to this icon.
        view->lightRange = 10.0f;
    }
    b->nameLabel = Label(rt->transform(), "Name", eng::vec2(0.0f, 0.0f), eng::vec2(1.0f, 0.0f),
                         eng::vec2(16.0f, 86.0f), eng::vec2(-16.0f, 136.0f), 34.0f,
                         ui::Palette::text, kCentre, true);
    eng::RectTransform* price = ui::MakeFixed(rt->transform(), "PriceTag", eng::vec2(0.5f, 0.0f),
                                              eng::vec2(0.0f, 46.0f), eng::vec2(270.0f, 76.0f));
    eng::Image* tag = ui::AddImage(price, colors.price, "rounded:26", false);
    eng::RectTransform* coin = ui::MakeFixed(price->transform(), "Matter", eng::vec2(0.0f, 0.5f),
                                             eng::vec2(36.0f, 0.0f), eng::vec2(42.0f));
    eng::Image* coinImage = ui::AddImage(coin, colors.priceText, "icon-matter", false);
    b->priceLabel =
        Label(price->transform(), "Price", eng::vec2(0.0f), eng::vec2(1.0f), eng::vec2(62.0f, 4.0f),
              eng::vec2(-12.0f, -4.0f), 38.0f, colors.priceText, kCentre, true);
    SetTagColors(*b, tag, coinImage, colors);
    // Shown in plain play only (not while a planet is dragged or a panel is open).
    rt->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates = GameState::Game;
    return b;
}

}  // namespace

// Builds the shop in order: panel, list, button template, quick buy, the ShopBehaviour that joins
// them, and the button that opens it all. Open and close only change the game state;
// GameStateDependentObject components then show the matching objects. Call it after BuildSolar,
// which sets the ctx.upgrades and ctx.rewardPanel used here. ctx.engine must be set.
void BuildShop(PlaySceneContext& ctx) {
    // The manager is looked up at each click through the Ref, and a click does nothing if it is
    // null. Capturing the Ref by value lets the lambda outlive ctx.
    auto changeState = [states = eng::Ref<GameStateManager>(ctx.states)](GameState s) {
        if (GameStateManager* gsm = states.get()) gsm->ChangeGameState(static_cast<int>(s));
    };
    eng::Engine& engine = *ctx.engine;
    // A copy, so the settings stay the same for the whole build. colors refers into this copy and
    // must not be kept after the function returns.
    const ShopSettings content = CurrentSettings().shop;
    const ShopColors& colors = content.colors;
    // Everything below hangs on these two parents. When one is absent nothing is built, ctx.shop
    // stays as it was and the main camera's mask is untouched.
    if (!ctx.overlay || !ctx.managers) {
        eng::Log::Error("The play scene has no HUD or managers for the shop");
        return;
    }
    // Shop icons and the spinner's stage are drawn only by their own cameras.
    if (ctx.camera) ctx.camera->cullingMask &= ~(1u << ShopButtonBehaviour::kIconLayer);

    IconSettings icon;
    icon.scale = content.iconScale;
    icon.textureSize = content.iconTextureSize;
    icon.cameraDistance = content.iconCameraDistance;
    icon.fieldOfView = content.iconFieldOfView;
    icon.background = colors.iconBack;
    // The cleared background is fully transparent, so the disc and glow behind the picture show
    // around the planet. Keeping the disc's colour in the other channels avoids a foreign tint at
    // soft edges.
    icon.background.a = 0.0f;

    eng::Transform& hud = ctx.overlay->transform();

    // The panel.
    eng::RectTransform* panel = ui::MakeRect(hud, "ShopPanel", eng::vec2(0.0f), eng::vec2(1.0f));
    // The image covers the whole screen and takes the pointer, so a tap on the panel does not
    // reach the game behind it.
    ui::AddImage(panel, colors.panel, "", true);
    panel->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates = GameState::Shop;

    // Shop icons are lit by a light of their own while the panel hides the world behind it.
    eng::GameObject* lightGo = engine.CreateObject("IconLight", &panel->transform());
    lightGo->transform().localRotation =
        eng::LookRotation(glm::normalize(content.iconLightDirection));
    auto* light = lightGo->AddComponent<eng::Light>();
    light->type = eng::LightType::Directional;
    light->color = content.iconLightColor;
    light->intensity = content.iconLightIntensity;

    // The header is a 250-high strip at the top. Counted from its bottom edge, the title row
    // covers 90 to 220 and the matter row 20 to 90, so the two meet without overlapping. The right
    // 200 are left for the close button.
    eng::RectTransform* header =
        ui::MakeRect(panel->transform(), "Header", eng::vec2(0.0f, 1.0f), eng::vec2(1.0f, 1.0f),
                     eng::vec2(0.0f, -250.0f), eng::vec2(0.0f, 0.0f));
    ui::AddImage(header, colors.header, "", false);
    eng::RectTransform* titleRt =
        ui::MakeRect(header->transform(), "Title", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(60.0f, 90.0f), eng::vec2(-200.0f, -30.0f));
    ui::AddText(titleRt, content.title, 72.0f, ui::Palette::text, kLeft, true);
    eng::RectTransform* matterRt =
        ui::MakeRect(header->transform(), "Matter", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(130.0f, 20.0f), eng::vec2(-200.0f, -160.0f));
    eng::RectTransform* matterIcon =
        ui::MakeFixed(header->transform(), "MatterIcon", eng::vec2(0.0f, 0.0f),
                      eng::vec2(90.0f, 55.0f), eng::vec2(56.0f));
    ui::AddImage(matterIcon, ui::Palette::accentWarm, "icon-matter", false);
    auto* matterDisplay = matterRt->gameObject()->AddComponent<ResourceDisplay>();
    matterDisplay->resourceDisplay =
        ui::AddText(matterRt, "", 46.0f, ui::Palette::accentWarm, kLeft, true);
    matterDisplay->toDisplay = Resource::Matter;

    eng::Button* close = ui::MakeButton(
        header->transform(), "CloseShop", "", eng::vec2(1.0f, 1.0f), eng::vec2(-110.0f, -125.0f),
        eng::vec2(130.0f), colors.close, [changeState] { changeState(GameState::Game); });
    if (auto* img = close->GetComponent<eng::Image>()) img->sprite = "circle";
    // The back handler is optional; without it the button still closes the shop by tap. With it,
    // back in the Shop state is tied to this same button, so both ways of leaving run one action.
    if (ctx.back) ctx.back->Register(GameState::Shop, close);
    ui::HoldScreen(panel->gameObject(), close);
    eng::RectTransform* closeIcon =
        ui::MakeRect(close->transform(), "Icon", eng::vec2(0.0f), eng::vec2(1.0f), eng::vec2(34.0f),
                     eng::vec2(-34.0f));
    ui::AddImage(closeIcon, ui::Palette::text, "icon-close", false);

    // The scrolling list.
    eng::RectTransform* viewport =
        ui::MakeRect(panel->transform(), "List", eng::vec2(0.0f), eng::vec2(1.0f),
                     eng::vec2(40.0f, 40.0f), eng::vec2(-40.0f, -270.0f));
    // Fully transparent, yet it takes the pointer: a drag that starts in a gap between two buttons
    // still scrolls the list. The mask below clips buttons that leave this rectangle.
    ui::AddImage(viewport, eng::vec4(0.0f), "", true);
    viewport->gameObject()->AddComponent<eng::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<eng::ScrollRect>();
    scroll->vertical = true;
    scroll->horizontal = false;
    scroll->viewport = viewport;

    eng::GameObject* listGo = engine.CreateObject("Content", &viewport->transform());
    auto* listRt = listGo->AddComponent<eng::RectTransform>();
    // Anchors and pivot lie on the top edge, so a change of height moves only the bottom end. The
    // first button stays at the top as the list grows.
    listRt->anchorMin = eng::vec2(0.0f, 1.0f);
    listRt->anchorMax = eng::vec2(1.0f, 1.0f);
    listRt->pivot = eng::vec2(0.5f, 1.0f);
    listRt->sizeDelta = eng::vec2(0.0f, 0.0f);
    auto* listLayout = listGo->AddComponent<eng::VerticalLayoutGroup>();
    listLayout->spacing = content.buttonSpacing;
    listLayout->padding.top = 20.0f;
    listLayout->padding.bottom = 40.0f;
    listLayout->childControlHeight = true;
    listLayout->childControlWidth = true;
    // Spare height is not shared out, so each child keeps the height of its LayoutElement. The
    // fitter then sets the list to the sum: three 200-high buttons, the 120-high end label and
    // three gaps of 10 make 750, plus the padding of 20 and 40 gives 810. ScrollRect needs that
    // height to know how far it may scroll.
    listLayout->childForceExpandHeight = false;
    listLayout->childForceExpandWidth = true;
    auto* fitter = listGo->AddComponent<eng::ContentSizeFitter>();
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = listRt;

    eng::GameObject* endGo = engine.CreateObject("EndOfShop", &listRt->transform());
    auto* endRt = endGo->AddComponent<eng::RectTransform>();
    endRt->sizeDelta = eng::vec2(900.0f, 120.0f);
    auto* endLayout = endGo->AddComponent<eng::LayoutElement>();
    // The layout group takes the height from here. Without it the label would count only with the
    // height its text asks for.
    endLayout->preferredHeight = 120.0f;
    eng::Text* endLabel =
        ui::AddText(endRt, content.endOfShopText, 34.0f, ui::Palette::textDim, kCentre, false);

    // The shop.
    auto hidden = eng::Material::Create(eng::Material::kUnlit, colors.silhouette);
    hidden->name = "Planet silhouette";

    ShopButtonBehaviour* buttonTemplate = MakeListButtonTemplate(engine, content, icon, viewport);
    // The quick-buy icon shows the bare planet mesh: a closer camera fills its picture.
    IconSettings quickIcon = icon;
    // With no field of view in the content, FitRadius is solved backwards for a radius of 0.875,
    // which is 1.75 times 0.5. At distance 3 the sine is 0.875 / 2.7 = 0.324, so half the angle is
    // 18.9 degrees and the whole 37.8. The cap of 0.95 keeps asin in its domain when the camera is
    // nearer than about 1.02.
    quickIcon.cameraDistance = content.quickBuyCameraDistance;
    // Wide enough for a moon, which the quick buy shows 1.75 times larger.
    quickIcon.fieldOfView =
        content.quickBuyFieldOfView > 0.0f
            ? content.quickBuyFieldOfView
            : glm::degrees(2.0f *
                           std::asin(std::min(0.95f, 0.875f / (0.9f * quickIcon.cameraDistance))));
    ShopButtonBehaviour* quickBuy = MakeQuickBuy(engine, hud, content, quickIcon);
    // Both buttons get the ledger and the audio manager before the shop sees them, so the template
    // is complete when the shop first uses it.
    for (ShopButtonBehaviour* b : {buttonTemplate, quickBuy}) {
        b->resourceManager = ctx.ledger;
        b->audioManager = ctx.audio;
    }

    auto* shop = engine.CreateObject("ShopBehaviour", ctx.managers)->AddComponent<ShopBehaviour>();
    // The discount can reach the shop only through this applier. The lambda holds a plain pointer,
    // so the shop must live as long as upgrades can be applied. The loading flag is ignored: a
    // loaded discount counts like a new one.
    if (ctx.upgrades)
        ctx.upgrades->SetApplier(UpgradeType::Discount,
                                 [shop](float amount, bool) { shop->IncreaseDiscount(amount); });
    shop->PlanetProgressionData = ctx.progressionData;
    shop->resourceManager = ctx.ledger;
    shop->statTracking = ctx.stats;
    shop->nodeManager = ctx.nodeManager;
    ctx.shop = shop;
    if (ctx.rewardPanel) ctx.rewardPanel->shop = shop;
    shop->shopPlanetButtonTemplate = buttonTemplate;
    shop->quickBuyButton = quickBuy;
    shop->saleIcon = content.saleIcon;
    // The shop's buttons go under the same object that holds the end label, so the layout group
    // places them in one column.
    shop->shopUIHolder = &listRt->transform();
    shop->planetHiddenMaterial = hidden;
    shop->endOfShopLabel = endLabel;
    shop->BasePrice = content.basePrice;

    // Open-shop button on the HUD.
    eng::RectTransform* openRoot = ui::MakeRect(hud, "ShopHud", eng::vec2(0.0f), eng::vec2(1.0f));
    openRoot->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Game;
    eng::Button* open = ui::MakeButton(
        openRoot->transform(), "OpenShop", "Shop", eng::vec2(0.0f, 0.0f), eng::vec2(135.0f, 150.0f),
        eng::vec2(200.0f), colors.shopButton, [changeState] { changeState(GameState::Shop); },
        36.0f);
    if (auto* img = open->GetComponent<eng::Image>()) img->sprite = "circle";
    if (eng::Text* label = open->GetComponentInChildren<eng::Text>()) {
        auto* rt = label->GetComponent<eng::RectTransform>();
        // The caption is moved from its place in the button to a strip 22 to 70 above the bottom
        // edge. The icon is centred at 122 and 92 high, so it starts at 76, just above the text.
        rt->anchorMin = eng::vec2(0.0f);
        rt->anchorMax = eng::vec2(1.0f, 0.0f);
        rt->SetOffsets(eng::vec2(0.0f, 22.0f), eng::vec2(0.0f, 70.0f));
        label->color = eng::vec4(0.12f, 0.08f, 0.02f, 1.0f);
    }
    eng::RectTransform* openIcon = ui::MakeFixed(open->transform(), "Icon", eng::vec2(0.5f, 0.5f),
                                                 eng::vec2(0.0f, 22.0f), eng::vec2(92.0f));
    ui::AddImage(openIcon, eng::vec4(0.12f, 0.08f, 0.02f, 1.0f), "icon-shop", false);
}

}  // namespace scenes
