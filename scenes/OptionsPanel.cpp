/*
 * Builds the options screen, the debug panel and the music object, and wires their widgets to the
 * managers through callbacks. The options screen follows the game state: the gear asks for
 * Options, Close asks for Game, and the state-dependent roots name the state each belongs to. The
 * debug panel ignores the game state and is opened by DebugBehaviour's event instead. Settings are
 * taken from CurrentSettings while building, so a later content change does not reach widgets that
 * already exist.
 */
#include "core/NumberFormat.h"
#include "scenes/GameSettings.h"
#include "scenes/OptionsPanel.h"

#include <cstdio>
#include <string>

#include "core/BackHandler.h"
#include "scenes/DebugBehaviour.h"
#include "platform/DeveloperTools.h"
#include "core/DontDestroySetter.h"
#include "core/GameStateDependentObject.h"
#include "core/GameStateManager.h"
#include "core/MessageHandler.h"
#include "core/OptionsMenu.h"
#include "economy/ResourceManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/OptionsSettings.h"
#include "scenes/UiKit.h"
#include "services/ServiceSettings.h"

namespace scenes {

namespace {

// Both switch rows use this size. They are placed at -230 and -385, 155 apart, so a height of 132
// leaves a gap of 23 between them.
constexpr eng::vec2 kRowSize{820, 132};

// A whole row that flips: an icon (crossed out while it is on), the label, and a box that
// shows a check while it is on.
eng::Toggle* MakeSwitchRow(eng::Transform& parent, const std::string& name,
                           const std::string& label, const std::string& icon, float y) {
    eng::RectTransform* row =
        ui::MakeFixed(parent, name, eng::vec2(0.5f, 1.0f), eng::vec2(0, y), kRowSize);
    eng::Image* back = ui::AddImage(row, ui::Palette::panelLight, "rounded", true);
    eng::RectTransform* iconRt = ui::MakeFixed(row->transform(), "Icon", eng::vec2(0.0f, 0.5f),
                                               eng::vec2(70, 0), eng::vec2(64, 64));
    eng::Image* offImage = ui::AddImage(iconRt, ui::Palette::accent, icon, false);
    offImage->preserveAspect = true;
    // Stretched over the plain icon and parent of the cross, so switching this one object shows or
    // hides the dimmed icon and its cross together.
    eng::RectTransform* onRt = ui::MakeRect(iconRt->transform(), "On", eng::vec2(0), eng::vec2(1));
    eng::Image* onImage = ui::AddImage(onRt, ui::Palette::textDim, icon, false);
    onImage->preserveAspect = true;
    // Muted: the speaker dims and a cross lies over it.
    eng::RectTransform* crossRt = ui::MakeFixed(onRt->transform(), "Cross", eng::vec2(1.0f, 0.0f),
                                                eng::vec2(-4, 12), eng::vec2(40, 40));
    ui::AddImage(crossRt, ui::Palette::accentWarm, "icon-close", false);
    // The side insets keep the text clear of the icon on the left and the box on the right.
    eng::RectTransform* labelRt =
        ui::MakeRect(row->transform(), "Label", eng::vec2(0), eng::vec2(1), eng::vec2(130, 8),
                     eng::vec2(-150, -8));
    ui::AddText(labelRt, label, 44, ui::Palette::text, eng::TextAnchor::MiddleLeft, false);
    eng::RectTransform* box = ui::MakeFixed(row->transform(), "Box", eng::vec2(1.0f, 0.5f),
                                            eng::vec2(-78, 0), eng::vec2(84, 84));
    ui::AddImage(box, eng::vec4(0.03f, 0.04f, 0.09f, 1.0f), "rounded", false);
    // Inset by 12 on each side of the 84 box, which leaves the check 60 by 60.
    eng::RectTransform* checkRt = ui::MakeRect(box->transform(), "Check", eng::vec2(0),
                                               eng::vec2(1), eng::vec2(12), eng::vec2(-12));
    eng::Image* check = ui::AddImage(checkRt, ui::Palette::accentWarm, "icon-check", false);
    auto* toggle = row->gameObject()->AddComponent<eng::Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = check;
    toggle->offGraphic = offImage;
    toggle->onObject = onRt->gameObject();
    // A fresh row shows the plain icon; the toggle takes over this object through onObject.
    onRt->gameObject()->SetActive(false);
    return toggle;
}

// The code field: typed text, a hint while it is empty; Return (or the Apply button) submits.
eng::InputField* MakeCodeField(eng::Transform& parent, float y) {
    eng::RectTransform* rt = ui::MakeFixed(parent, "CodeField", eng::vec2(0.5f, 1.0f),
                                           eng::vec2(-110, y), eng::vec2(600, 120));
    eng::Image* back = ui::AddImage(rt, eng::vec4(0.03f, 0.04f, 0.09f, 1.0f), "rounded", true);
    eng::RectTransform* textRt = ui::MakeRect(rt->transform(), "Text", eng::vec2(0), eng::vec2(1),
                                              eng::vec2(30, 8), eng::vec2(-30, -8));
    eng::Text* shown =
        ui::AddText(textRt, "", 44, ui::Palette::text, eng::TextAnchor::MiddleLeft, false);
    // Same insets, size and alignment as the typed text, so the first letter appears where the
    // hint began.
    eng::RectTransform* hintRt = ui::MakeRect(rt->transform(), "Placeholder", eng::vec2(0),
                                              eng::vec2(1), eng::vec2(30, 8), eng::vec2(-30, -8));
    eng::Text* hint = ui::AddText(hintRt, "Enter a code", 44, ui::Palette::textDim,
                                  eng::TextAnchor::MiddleLeft, false);
    auto* field = rt->gameObject()->AddComponent<eng::InputField>();
    field->targetGraphic = back;
    field->textComponent = shown;
    field->placeholder = hint;
    // A code in the options settings must fit in this length, or it cannot be typed in full.
    field->characterLimit = 24;
    return field;
}

std::string TimeScaleText() {
    char buf[48];
    // %g drops trailing zeros, so a scale of 2 reads "x2" and 1.5 reads "x1.5".
    std::snprintf(buf, sizeof buf, "Time scale x%g", static_cast<double>(eng::Time::timeScale()));
    return buf;
}

// Turns one configured action into a callback at the end of the cheat's list. Everything the
// callback needs is captured by value, because the settings it comes from are a local copy in
// BuildOptionsPanel that is gone before a code can be entered. Any action other than "addResource"
// is treated as a message, so a new kind of action needs its own branch here.
void AddAction(Cheat& cheat, const CodeAction& a, const eng::Ref<ResourceManager>& ledger,
               const eng::Ref<MessageHandler>& messages) {
    if (a.action == "addResource") {
        const double amount = a.amount;
        // The cast checks nothing, so the number must already be a valid Resource.
        const auto kind = static_cast<Resource>(a.resource);
        cheat.CheatAction.push_back([amount, kind, ledger] {
            if (ResourceManager* l = ledger.get()) l->AddResource(amount, kind);
        });
    } else {
        cheat.CheatAction.push_back([text = a.text, messages] {
            if (MessageHandler* m = messages.get()) m->ShowMessage(text);
        });
    }
}

}  // namespace

// Makes the component alone, with no widgets, codes or link set; BuildOptionsPanel calls this and
// then fills those in.
OptionsMenu* BuildOptionsKeeper(eng::Engine& engine, eng::Transform& managers) {
    return engine.CreateObject("OptionsMenu", &managers)->AddComponent<OptionsMenu>();
}

// Builds the gear, the panel and the OptionsMenu behind them, and returns that menu. The widgets
// come first because the menu's fields point at them, and the menu comes before the chat and Apply
// buttons because their callbacks capture it. The managers may be null: a callback whose manager
// is missing does nothing, and a null back handler is skipped.
OptionsMenu* BuildOptionsPanel(eng::Engine& engine, eng::Canvas& overlay, eng::Transform& managers,
                               BackHandler* back, GameStateManager* states, ResourceManager* ledger,
                               MessageHandler* messages) {
    // Copied into both the gear's and Close's callbacks. The Ref is looked up at each press, so a
    // press after the manager is gone has no effect.
    auto changeState = [states = eng::Ref<GameStateManager>(states)](GameState s) {
        if (GameStateManager* gsm = states.get()) gsm->ChangeGameState(static_cast<int>(s));
    };
    const eng::Ref<ResourceManager> ledgerRef(ledger);
    const eng::Ref<MessageHandler> messagesRef(messages);
    const OptionsSettings settings = CurrentSettings().options;
    eng::Transform& hud = overlay.transform();

    // The gear under the resource bar, at the right.
    eng::RectTransform* openRoot = ui::MakeRect(hud, "OptionsHud", eng::vec2(0), eng::vec2(1));
    // Set on a separate root, not on the panel's, because the gear belongs to Game and the panel
    // to Options; one state change swaps the two.
    openRoot->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates =
        GameState::Game;
    eng::Button* open =
        ui::MakeButton(openRoot->transform(), "OpenOptions", "", eng::vec2(1.0f, 1.0f),
                       eng::vec2(-100, -394), eng::vec2(112, 112), ui::Palette::panelLight,
                       [changeState] { changeState(GameState::Options); });
    eng::RectTransform* gear = ui::MakeRect(open->transform(), "Icon", eng::vec2(0), eng::vec2(1),
                                            eng::vec2(22), eng::vec2(-22));
    ui::AddImage(gear, ui::Palette::text, "icon-gear", false)->preserveAspect = true;

    eng::RectTransform* root = ui::MakeRect(hud, "OptionsPanel", eng::vec2(0), eng::vec2(1));
    // A nearly black sheet at 0.66 opacity over the whole screen dims the game behind the panel.
    ui::AddImage(root, eng::vec4(0.0f, 0.0f, 0.02f, 0.66f), "", true);
    root->gameObject()->AddComponent<GameStateDependentObject>()->ActiveStates = GameState::Options;
    eng::RectTransform* panel = ui::MakeFixed(root->transform(), "Panel", eng::vec2(0.5f),
                                              eng::vec2(0, 0), eng::vec2(900, 1060));
    ui::AddImage(panel, ui::Palette::panel, "rounded", true);
    eng::Transform& p = panel->transform();
    eng::RectTransform* titleRt =
        ui::MakeFixed(p, "Title", eng::vec2(0.5f, 1.0f), eng::vec2(0, -90), eng::vec2(840, 96));
    ui::AddText(titleRt, "Options", 66, ui::Palette::accentWarm, eng::TextAnchor::MiddleCenter,
                true);

    eng::Toggle* music = MakeSwitchRow(p, "MuteMusic", "Mute music", "icon-speaker", -230);
    eng::Toggle* sfx = MakeSwitchRow(p, "MuteSounds", "Mute sound effects", "icon-speaker", -385);

    eng::RectTransform* codeLabel = ui::MakeFixed(p, "CodeLabel", eng::vec2(0.5f, 1.0f),
                                                  eng::vec2(0, -520), eng::vec2(820, 60));
    ui::AddText(codeLabel, "Have a code?", 38, ui::Palette::textDim, eng::TextAnchor::MiddleLeft,
                false);
    // Shares its y of -610 and height of 120 with the Apply button made further down, so the two
    // form one row; move them together.
    eng::InputField* field = MakeCodeField(p, -610);

    // Buttons that open pages outside the game.
    eng::RectTransform* links =
        ui::MakeFixed(p, "Links", eng::vec2(0.5f, 1.0f), eng::vec2(0, -790), eng::vec2(820, 130));
    auto* row = links->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 20.0f;
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    // With forced expansion off, the buttons are not stretched to fill the row, so each one states
    // its own size in a LayoutElement.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;

    eng::Button* close = ui::MakeButton(
        p, "CloseOptions", "Close", eng::vec2(0.5f, 0.0f), eng::vec2(0, 110), eng::vec2(420, 120),
        ui::Palette::accent, [changeState] { changeState(GameState::Game); }, 44);
    // Ties the Options state to the Close button itself, so going back and pressing Close share
    // one path.
    if (back) back->Register(GameState::Options, close);
    ui::HoldScreen(root->gameObject(), close);

    OptionsMenu* options = BuildOptionsKeeper(engine, managers);
    options->musicToggle = music;
    options->sfxToggle = sfx;
    options->cheatInput = field;
    // The link comes from the services settings, not from the options copy used for the other
    // texts.
    options->chatLink = CurrentSettings().services.chatLink;
    options->wrongCodeMessage = settings.wrongCode;
    // The callback holds the menu as a plain pointer, so the menu must live at least as long as
    // this button.
    eng::Button* chat = ui::MakeButton(
        links->transform(), "Chat", "Join the chat", eng::vec2(0.5f), eng::vec2(0),
        eng::vec2(460, 116), ui::Palette::panelLight, [options] { options->OpenChatInvite(); }, 40);
    // Repeats the button's 460 by 116 for the layout group; change both places together.
    auto* chatSize = chat->gameObject()->AddComponent<eng::LayoutElement>();
    chatSize->preferredWidth = 460.0f;
    chatSize->preferredHeight = 116.0f;
    for (const CodeEntry& entry : settings.codes) {
        Cheat cheat;
        cheat.Code = entry.code;
        // Actions are added in file order. An entry with two actions gives one cheat with two
        // callbacks, and an entry with none gives a cheat that matches but does nothing.
        for (const CodeAction& a : entry.actions)
            AddAction(cheat, a, ledgerRef, messagesRef);
        options->cheats.push_back(std::move(cheat));
    }
    // For a mouse: the same as Return in the field.
    ui::MakeButton(
        p, "ApplyCode", "Apply", eng::vec2(0.5f, 1.0f), eng::vec2(300, -610), eng::vec2(200, 120),
        ui::Palette::accent,
        [options, f = eng::Ref<eng::InputField>(field)] {
            // Reads the field at the moment of the press, so it submits whatever text is there
            // then, even none.
            if (eng::InputField* in = f.get()) options->ApplyCheatCode(in->text());
        },
        40);
    return options;
}

// Builds the debug panel on a canvas of its own and leaves it hidden. The panel is built in every
// case; only the subscription that opens it depends on the DeveloperTools service. The ledger may
// be null, in which case adding Matter does nothing.
void BuildDebugPanel(eng::Engine& engine, ResourceManager* ledger) {
    const OptionsSettings settings = CurrentSettings().options;
    eng::GameObject* canvasGo = engine.CreateObject("DebugCanvas");
    auto* canvas = canvasGo->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::Overlay;
    // Over the splash card, under the fade.
    canvas->sortingOrder = 95;
    // Sits on the canvas and not on the panel: a component on an inactive object gets no updates,
    // so from the hidden panel it could never raise the event that opens it.
    auto* debug = canvasGo->AddComponent<DebugBehaviour>();
    debug->resourceManager = ledger;

    eng::RectTransform* panel =
        ui::MakeFixed(canvasGo->transform(), "DebugPanel", eng::vec2(0.5f, 0.5f), eng::vec2(0),
                      eng::vec2(760, 900));
    ui::AddImage(panel, eng::vec4(0.10f, 0.05f, 0.12f, 0.96f), "rounded", true);
    eng::Transform& p = panel->transform();
    eng::RectTransform* titleRt =
        ui::MakeFixed(p, "Title", eng::vec2(0.5f, 1.0f), eng::vec2(0, -70), eng::vec2(700, 80));
    ui::AddText(titleRt, "Debug", 54, ui::Palette::accentWarm, eng::TextAnchor::MiddleCenter, true);
    eng::RectTransform* scaleRt = ui::MakeFixed(p, "TimeScale", eng::vec2(0.5f, 1.0f),
                                                eng::vec2(0, -150), eng::vec2(700, 60));
    eng::Text* scale = ui::AddText(scaleRt, TimeScaleText(), 38, ui::Palette::textDim,
                                   eng::TextAnchor::MiddleCenter, false);
    // Used after each action and on opening. It goes through a Ref because reloading the scene can
    // take the label away before the button's callback gets here.
    auto refresh = [label = eng::Ref<eng::Text>(scale)] {
        if (eng::Text* t = label.get()) t->SetText(TimeScaleText());
    };

    const eng::vec2 size(620, 110);
    // One value feeds both the label and the callback, so the button adds the amount it shows, up
    // to the label's rounding. It is a float because AddResources takes one.
    const float matter = settings.debugMatter;
    // Each lambda has its own type; std::function gives them a common one so that they fit in a
    // single array.
    struct Entry {
        const char* name;
        std::string label;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"SpeedUp", "Speed up", [debug] { debug->SpeedUpTime(); }},
        {"ResetTime", "Normal speed", [debug] { debug->ResetTimeScale(); }},
        {"Reload", "Reload scene", [debug] { debug->ReloadScene(); }},
        {"AddMatter", "+" + NumberFormat::CurrencyToString(matter) + " Matter",
         [debug, matter] { debug->AddResources(matter); }},
    };
    // Buttons are 110 high and step down by 130, leaving gaps of 20: -270, -400, -530, -660. A
    // fifth entry would land at -790, close to the Close button at the bottom of the 900 high
    // panel.
    float y = -270.0f;
    for (const Entry& e : entries) {
        ui::MakeButton(
            p, e.name, e.label, eng::vec2(0.5f, 1.0f), eng::vec2(0, y), size,
            ui::Palette::panelLight,
            [run = e.run, refresh] {
                // This is a copy of the entry's function, since the array ends with
                // BuildDebugPanel while the button lives on. The action runs before the refresh so
                // that the label shows the new scale.
                run();
                refresh();
            },
            40);
        y -= 130.0f;
    }
    eng::GameObject* panelGo = panel->gameObject();
    ui::MakeButton(
        p, "CloseDebug", "Close", eng::vec2(0.5f, 0.0f), eng::vec2(0, 90), eng::vec2(360, 110),
        ui::Palette::accent,
        [panelGo = eng::Ref<eng::GameObject>(panelGo)] {
            // Only hides the panel; a changed time scale stays in force until it is reset.
            if (eng::GameObject* go = panelGo.get()) go->SetActive(false);
        },
        40);
    // A player's game has no way in: it drops unsaved progress and hands out Matter.
    if (engine.Service<eng::DeveloperTools>())
        debug->onActivate.SubscribeForever([panelGo = eng::Ref<eng::GameObject>(panelGo), refresh] {
            // The event repeats on every frame the trigger is held, so an open panel is left alone
            // and the label is rewritten only on the change from hidden to shown.
            eng::GameObject* go = panelGo.get();
            if (!go || go->activeSelf()) return;
            go->SetActive(true);
            refresh();
        });
    // Hides the panel but not its canvas, which has to stay active for DebugBehaviour to keep
    // polling.
    panelGo->SetActive(false);
}

// Creates the looping music source once for the whole run. Without a sound bank or an audio device
// it returns before creating anything, so a later scene can try again.
void BuildMusic(eng::Engine& engine) {
    // The music of an earlier scene plays on; a second copy would start it over.
    if (DontDestroySetter::Instance()) return;
    const OptionsSettings settings = CurrentSettings().options;
    eng::SoundBank* bank = engine.Service<eng::SoundBank>();
    const eng::IAudioDevice* device = engine.Service<eng::IAudioDevice>();
    if (!bank || !device) return;
    eng::GameObject* go = engine.CreateObject("Music");
    auto* source = go->AddComponent<eng::AudioSource>();
    // A silent device loops a moment of silence in its place: making the recording takes
    // longer than starting the rest of the game.
    source->clip = device->audible()
                       ? bank->Get("Music")
                       : std::make_shared<eng::AudioClip>("Music", std::vector<std::int16_t>(2));
    source->loop = true;
    // The group name lets the music be controlled apart from the sound effects.
    source->group = "Music";
    source->volume = settings.musicVolume;
    source->playOnAwake = true;
    // Makes the object outlive its scene, and gives the check at the top of this function the
    // instance it finds next time.
    go->AddComponent<DontDestroySetter>();
}

}  // namespace scenes
