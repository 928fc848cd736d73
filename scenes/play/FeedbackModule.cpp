// The rating and feedback form (its badge on the HUD, the form, the sending, thanks and
// no-connection panels) and the start-up of the outside services.
#include "core/BackHandler.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/GameSettings.h"
#include "scenes/Managers.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/UiKit.h"
#include "services/FeedbackMenu.h"
#include "services/PluginInitialising.h"
#include "services/ServiceSettings.h"

namespace scenes {

namespace {

// The alpha of 0.66 leaves the game faintly visible behind an open panel.
constexpr eng::vec4 kBackdrop{0.0f, 0.0f, 0.02f, 0.66f};
constexpr eng::vec4 kStarOff{0.22f, 0.25f, 0.40f, 1.0f};
constexpr eng::vec4 kField{0.04f, 0.05f, 0.11f, 1.0f};
constexpr eng::vec4 kClose{0.85f, 0.30f, 0.35f, 1.0f};

// A full-screen dimmed layer with a centred panel; hidden until the menu shows it.
eng::RectTransform* MakeScreen(eng::Transform& root, const std::string& name, eng::vec2 size,
                               eng::GameObject*& screen) {
    // Anchors 0 to 1 stretch the layer over the whole root. Its image takes the pointer, so a tap
    // beside the panel lands on the backdrop and not on the HUD underneath.
    eng::RectTransform* layer = ui::MakeRect(root, name, eng::vec2(0), eng::vec2(1));
    ui::AddImage(layer, kBackdrop, "", true);
    eng::RectTransform* panel =
        ui::MakeFixed(layer->transform(), "Panel", eng::vec2(0.5f), eng::vec2(0), size);
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    layer->gameObject()->SetActive(false);
    // The caller gets two handles: the layer, written through the reference, is what gets switched
    // on and off, and the returned panel is what gets filled. BuildFeedback passes fields of the
    // menu as the reference, so this assignment is also what connects the screen to FeedbackMenu.
    screen = layer->gameObject();
    return panel;
}

// The anchor is the middle of the panel's top edge, so y is negative and grows downwards. The
// width of 820 just fits the narrowest panel that has a title, the 860 wide notice.
void Title(eng::RectTransform* panel, const std::string& text, float y) {
    eng::RectTransform* rt = ui::MakeFixed(panel->transform(), "Title", eng::vec2(0.5f, 1.0f),
                                           eng::vec2(0, y), eng::vec2(820, 96));
    ui::AddText(rt, text, 64, ui::Palette::accentWarm, eng::TextAnchor::MiddleCenter, true);
}

void Body(eng::RectTransform* panel, const std::string& name, const std::string& text, float y,
          float height) {
    eng::RectTransform* rt = ui::MakeFixed(panel->transform(), name, eng::vec2(0.5f, 1.0f),
                                           eng::vec2(0, y), eng::vec2(760, height));
    ui::AddText(rt, text, 40, ui::Palette::textDim, eng::TextAnchor::MiddleCenter, false);
}

// A thanks or notice panel: title, text and a row of buttons along its foot.
eng::RectTransform* MakeNotice(eng::Transform& root, const std::string& name,
                               const std::string& title, const std::string& text,
                               eng::GameObject*& screen) {
    // Only the title and the text are made here. The caller adds the buttons to the returned
    // panel, anchored to its bottom edge, so a change to the height of 600 moves them away from or
    // into the text, which hangs from the top.
    eng::RectTransform* panel = MakeScreen(root, name, eng::vec2(860, 600), screen);
    Title(panel, title, -90);
    Body(panel, "Text", text, -250, 180);
    return panel;
}

// A star is two copies of one icon: a dim one that is always there and a lit one stretched exactly
// over it. Offsets run from the middle of the row: index 0 gives -300, index 2 gives 0 and index 4
// gives 300. At 132 wide and 150 apart, neighbours keep a gap of 18.
eng::Toggle* MakeStar(eng::Transform& row, int index) {
    eng::RectTransform* rt =
        ui::MakeFixed(row, "Star", eng::vec2(0.5f), eng::vec2(-300.0f + 150.0f * index, 0.0f),
                      eng::vec2(132, 132));
    eng::Image* back = ui::AddImage(rt, kStarOff, "icon-star", true);
    back->preserveAspect = true;
    eng::RectTransform* litRt = ui::MakeRect(rt->transform(), "Lit", eng::vec2(0), eng::vec2(1));
    // The lit copy does not take the pointer, so taps reach the dim star below it, which is the
    // toggle's target graphic.
    eng::Image* lit = ui::AddImage(litRt, ui::Palette::accentWarm, "icon-star", false);
    lit->preserveAspect = true;
    auto* toggle = rt->gameObject()->AddComponent<eng::Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = lit;
    return toggle;
}

}  // namespace

// The context's engine and overlay must be set before this runs. The audio, tick, stats, states
// and saves pointers are copied into the menu once, here, so a manager put into the context later
// never reaches it. Only the back handler is tested and may be missing.
void BuildFeedback(PlaySceneContext& ctx) {
    const ServiceSettings services = CurrentSettings().services;
    const FeedbackTexts texts = CurrentSettings().feedback;
    eng::Engine& engine = *ctx.engine;

    // This object is created at the top level and not under the overlay, so hiding any part of the
    // interface does not touch the service start-up.
    eng::GameObject* plugins = engine.CreateObject("Outside Services");
    plugins->AddComponent<PluginInitialising>()->attributionKey = services.attributionKey;

    eng::RectTransform* root =
        ui::MakeRect(ctx.overlay->transform(), "Feedback", eng::vec2(0), eng::vec2(1));
    // The menu sits on the root, which this function leaves active. Only its children, the badge
    // and the screens, start hidden, so the component itself is not switched off along with them.
    auto* menu = root->gameObject()->AddComponent<FeedbackMenu>();
    menu->formAddress = services.formAddress;
    menu->audioManager = ctx.audio;
    menu->slowTicker = ctx.tick;
    menu->statTracking = ctx.stats;
    menu->gameStates = ctx.states;
    menu->saveManager = ctx.saves;
    menu->storeLink = services.storeLink;
    menu->chatLink = services.chatLink;
    // These three say which field of the outside form each answer goes to. The names differ on the
    // two sides: the setting called device feeds uuidSlot.
    menu->uuidSlot = services.formFields.device;
    menu->ratingSlot = services.formFields.rating;
    menu->commentSlot = services.formFields.comment;

    // The badge, in the HUD's right column under the Boost button (the gear and Boost sit
    // above it), with a small control to put it off for now.
    eng::RectTransform* badge = ui::MakeFixed(root->transform(), "Badge", eng::vec2(1.0f, 1.0f),
                                              eng::vec2(-100, -740), eng::vec2(124, 124));
    eng::Image* badgeBack = ui::AddImage(badge, ui::Palette::accent, "circle", true);
    auto* badgeButton = badge->gameObject()->AddComponent<eng::Button>();
    badgeButton->targetGraphic = badgeBack;
    // The click handlers capture the bare menu pointer and are never unsubscribed here. That holds
    // because each button sits below the object that carries the menu, so the two belong to one
    // hierarchy; moving a button elsewhere would break this.
    badgeButton->onClick.SubscribeForever([menu] { menu->OpenFromBadge(); });
    eng::RectTransform* badgeIcon =
        ui::MakeRect(badge->transform(), "Icon", eng::vec2(0.2f), eng::vec2(0.8f));
    ui::AddImage(badgeIcon, ui::Palette::text, "icon-feedback", false)->preserveAspect = true;
    eng::RectTransform* dot = ui::MakeFixed(badge->transform(), "Dot", eng::vec2(1.0f, 1.0f),
                                            eng::vec2(-14, -14), eng::vec2(34, 34));
    ui::AddImage(dot, ui::Palette::accentWarm, "circle", false);
    // A separate button in the badge's lower left corner, with an action of its own. Being a child
    // of the badge, it appears and disappears with it.
    eng::Button* notNow =
        ui::MakeButton(badge->transform(), "NotNow", "", eng::vec2(0.0f, 0.0f), eng::vec2(8, 8),
                       eng::vec2(48, 48), kClose, [menu] { menu->NotThisTime(); });
    eng::RectTransform* notNowIcon =
        ui::MakeRect(notNow->transform(), "Icon", eng::vec2(0.22f), eng::vec2(0.78f));
    ui::AddImage(notNowIcon, ui::Palette::text, "icon-close", false);
    // Nothing in this function shows the badge again. The menu receives it as its notification and
    // has to activate it.
    badge->gameObject()->SetActive(false);
    menu->notification = badge->gameObject();

    // The form.
    eng::RectTransform* form =
        MakeScreen(root->transform(), "Form", eng::vec2(900, 1060), menu->feedbackScreen);
    Title(form, texts.formTitle, -100);
    Body(form, "Text", texts.formText, -190, 64);
    eng::Button* closeForm =
        ui::MakeButton(form->transform(), "Close", "", eng::vec2(1.0f, 1.0f), eng::vec2(-54, -54),
                       eng::vec2(72, 72), kClose, [menu] { menu->CloseWholeThing(); });
    // MakeScreen has already filled feedbackScreen by now, which this call relies on. HoldScreen
    // links an open screen to what back does on it, here the same as pressing the close button.
    ui::HoldScreen(menu->feedbackScreen, closeForm);
    eng::RectTransform* closeIcon =
        ui::MakeRect(closeForm->transform(), "Icon", eng::vec2(0.25f), eng::vec2(0.75f));
    ui::AddImage(closeIcon, ui::Palette::text, "icon-close", false);

    eng::RectTransform* stars = ui::MakeFixed(form->transform(), "Stars", eng::vec2(0.5f, 1.0f),
                                              eng::vec2(0, -330), eng::vec2(760, 140));
    for (int i = 0; i < 5; ++i) {
        eng::Toggle* star = MakeStar(stars->transform(), i);
        // The new value is dropped, so OnSelectRating is called when a star goes off as well as
        // on. The menu has to work out the rating from the star it is handed.
        star->onValueChanged.SubscribeForever([menu, star](bool) { menu->OnSelectRating(star); });
        // Stars are added from left to right, so index 0 is the leftmost and index 4 the
        // rightmost. Anything that turns a position into a rating depends on this order.
        menu->allToggles.push_back(star);
    }

    eng::RectTransform* label =
        ui::MakeFixed(form->transform(), "CommentLabel", eng::vec2(0.5f, 1.0f), eng::vec2(0, -480),
                      eng::vec2(780, 56));
    ui::AddText(label, texts.commentLabel, 36, ui::Palette::textDim, eng::TextAnchor::MiddleLeft,
                false);
    eng::RectTransform* box = ui::MakeFixed(form->transform(), "Comment", eng::vec2(0.5f, 1.0f),
                                            eng::vec2(0, -580), eng::vec2(780, 120));
    eng::Image* boxBack = ui::AddImage(box, kField, "rounded", true);
    // The typed text and the placeholder below use the same insets, 28 at the sides and 10 above
    // and below, so the hint stands exactly where typing will begin. In the 780 by 120 box that
    // leaves 724 by 100. Change both together.
    eng::RectTransform* boxText = ui::MakeRect(box->transform(), "Text", eng::vec2(0), eng::vec2(1),
                                               eng::vec2(28, 10), eng::vec2(-28, -10));
    eng::RectTransform* boxHint =
        ui::MakeRect(box->transform(), "Placeholder", eng::vec2(0), eng::vec2(1), eng::vec2(28, 10),
                     eng::vec2(-28, -10));
    auto* field = box->gameObject()->AddComponent<eng::InputField>();
    field->targetGraphic = boxBack;
    field->textComponent =
        ui::AddText(boxText, "", 40, ui::Palette::text, eng::TextAnchor::MiddleLeft, false);
    field->placeholder = ui::AddText(
        boxHint, texts.commentPlaceholder, 40,
        eng::vec4(ui::Palette::textDim.x, ui::Palette::textDim.y, ui::Palette::textDim.z, 0.5f),
        eng::TextAnchor::MiddleLeft, false);
    // The length limit is stored with the form's texts, not with the service settings.
    field->characterLimit = texts.commentLimit;
    // Runs on every edit, so the reward shown follows the comment as it is typed. The new text is
    // not passed on; the menu can read it from commentBox, set just below.
    field->onValueChanged.SubscribeForever([menu](const std::string&) { menu->RecalculateGems(); });
    menu->commentBox = field;

    eng::RectTransform* gems = ui::MakeFixed(form->transform(), "Gems", eng::vec2(0.5f, 1.0f),
                                             eng::vec2(0, -740), eng::vec2(780, 100));
    ui::AddImage(gems, ui::Palette::panelLight, "rounded", false);
    // The right inset of 180 ends the label before the gift icon at -140 and the count at -60,
    // both measured from the row's right edge. A wider count needs a larger inset here.
    eng::RectTransform* gemsLabel =
        ui::MakeRect(gems->transform(), "Label", eng::vec2(0), eng::vec2(1), eng::vec2(36, 0),
                     eng::vec2(-180, 0));
    ui::AddText(gemsLabel, texts.gemsLabel, 38, ui::Palette::text, eng::TextAnchor::MiddleLeft,
                false);
    eng::RectTransform* gemIcon = ui::MakeFixed(gems->transform(), "Icon", eng::vec2(1.0f, 0.5f),
                                                eng::vec2(-140, 0), eng::vec2(60, 60));
    ui::AddImage(gemIcon, ui::Palette::accent, "icon-gift", false)->preserveAspect = true;
    eng::RectTransform* gemCount = ui::MakeFixed(gems->transform(), "Count", eng::vec2(1.0f, 0.5f),
                                                 eng::vec2(-60, 0), eng::vec2(90, 80));
    menu->gemCount = ui::AddText(gemCount, "0", 44, ui::Palette::accentWarm,
                                 eng::TextAnchor::MiddleCenter, true);

    menu->submitButton = ui::MakeButton(
        form->transform(), "Submit", texts.submit, eng::vec2(0.5f, 0.0f), eng::vec2(0, 140),
        eng::vec2(440, 128), ui::Palette::good, [menu] { menu->Submit(); }, 48);
    // Submit starts disabled and nothing in this function enables it. That decision is left to the
    // menu.
    menu->submitButton->interactable = false;

    // While the post is out.
    eng::RectTransform* sending =
        MakeScreen(root->transform(), "Sending", eng::vec2(640, 300), menu->sendingScreen);
    // This panel has no button, and back is held off too, so the player cannot leave it. The menu
    // must take it down whichever way the post ends.
    eng::RectTransform* sendingText =
        ui::MakeRect(sending->transform(), "Text", eng::vec2(0), eng::vec2(1));
    ui::AddText(sendingText, texts.sending, 52, ui::Palette::text, eng::TextAnchor::MiddleCenter,
                true);
    // While the post is out back does nothing.
    ui::HoldScreen(menu->sendingScreen, std::function<void()>());

    // Thanks for one to three stars: the chat; for four or five: the store.
    eng::RectTransform* thanks = MakeNotice(root->transform(), "Thanks", texts.thanksTitle,
                                            texts.thanksText, menu->popupScreen);
    // The two buttons share the foot of the 860 wide panel. Chat, 340 wide at -180, covers -350 to
    // -10, and Close, 300 wide at 180, covers 30 to 330, which leaves 40 between them. Check these
    // sums when changing a width.
    ui::MakeButton(
        thanks->transform(), "Chat", texts.chatButton, eng::vec2(0.5f, 0.0f), eng::vec2(-180, 110),
        eng::vec2(340, 116), ui::Palette::accent, [menu] { menu->OpenChatInvite(); }, 38);
    // The Close button goes straight from MakeButton into HoldScreen, so back and a press of the
    // button lead to the same action.
    ui::HoldScreen(
        menu->popupScreen,
        ui::MakeButton(
            thanks->transform(), "Close", texts.close, eng::vec2(0.5f, 0.0f), eng::vec2(180, 110),
            eng::vec2(300, 116), ui::Palette::panelLight, [menu] { menu->CloseWholeThing(); }, 38));

    eng::RectTransform* praise = MakeNotice(root->transform(), "HighPraise", texts.praiseTitle,
                                            texts.praiseText, menu->highPraise);
    // The store button is wider than the chat one, 380 against 340, so the Close button beside it
    // is narrower and sits further right, at 200. The gap here is 60.
    ui::MakeButton(
        praise->transform(), "Store", texts.storeButton, eng::vec2(0.5f, 0.0f),
        eng::vec2(-180, 110), eng::vec2(380, 116), ui::Palette::accentWarm,
        [menu] { menu->OpenStorePage(); }, 38);
    ui::HoldScreen(
        menu->highPraise,
        ui::MakeButton(
            praise->transform(), "Close", texts.close, eng::vec2(0.5f, 0.0f), eng::vec2(200, 110),
            eng::vec2(260, 116), ui::Palette::panelLight, [menu] { menu->CloseWholeThing(); }, 38));

    eng::RectTransform* fail =
        MakeNotice(root->transform(), "NoConnection", texts.noConnectionTitle,
                   texts.noConnectionText, menu->failDialogue);
    // Unlike the other Close buttons, this one dismisses only the notice and leaves the form open,
    // so the player can try to send again.
    ui::HoldScreen(
        menu->failDialogue,
        ui::MakeButton(
            fail->transform(), "Ok", texts.ok, eng::vec2(0.5f, 0.0f), eng::vec2(0, 110),
            eng::vec2(300, 116), ui::Palette::accent, [menu] { menu->CloseErrorDialogue(); }, 40));

    // Without a back handler in the context this step is skipped. The open panel is looked up at
    // each press, not at registration, so one handler serves the whole Feedback state. It keeps
    // the bare menu pointer although it is registered outside this hierarchy, so the menu must
    // live as long as back can be pressed in that state.
    if (ctx.back)
        ctx.back->Register(GameState::Feedback, [menu] {
            // Back from the no-connection notice returns to the form; elsewhere it closes all.
            if (menu->failDialogue && menu->failDialogue->activeSelf())
                menu->CloseErrorDialogue();
            else
                menu->CloseWholeThing();
        });
}

}  // namespace scenes
