/*
 * Drives a GameSession from lines of text and answers in JSON, one line per answer. Run feeds
 * lines to Execute, which splits them, looks the command up among those the scene offers and then
 * among its own, checks the argument count and calls the handler. Handlers act as a player would:
 * they queue pointer or key events on the engine's input and play frames through the session so
 * that the game handles them. Frames pass only when a handler plays them, so the order of events
 * and frames decides what the game sees. A restart replaces the engine, so references to it must
 * not be kept across one.
 */
#include "app/Protocol.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/Locators.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/StateReport.h"
#include "platform/clock/ManualClock.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace app {

// Splits at blanks outside quotes: type name "a \"b\" c" # note gives the three words type, name
// and a "b" c. A backslash is special only before a quote inside quotes, and is kept otherwise. A
// quote left open runs to the end of the line.
std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, have = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            // Set at the quote itself, so that "" counts as a word of its own, an empty one;
            // `type` can clear a field that way.
            have = true;
        } else if (c == '#') {
            // Leaves the loop but not the function: a word begun right before the '#' is still
            // added below, so step#x gives step.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Taking '\r' as a blank lets lines with Windows endings work. `have` keeps a run of
            // blanks from adding empty words.
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return words;
}

// Fills commands_ from a table of names, argument counts, usage texts and handlers. The counts
// leave out the command's own name, and Execute checks them before it calls, so a handler with a
// minimum of 1 may read a[0] unchecked. Lower a minimum only together with its handler.
Protocol::Protocol(GameSession& session, std::ostream& out, std::ostream& err)
    : session_(session), out_(out), err_(err) {
    struct Own {
        const char* name;
        std::size_t minArgs, maxArgs;
        const char* usage;
        void (Protocol::*run)(const Args&);
    };
    static constexpr Own kOwn[] = {
        {"step", 0, 1, "step N", &Protocol::Step},
        {"wait", 1, 1, "wait SECONDS", &Protocol::Wait},
        {"drag", 2, 2, "drag FROM TO (node:ID | orbit:K | trash | screen:X,Y)",
         &Protocol::DragCommand},
        {"locate", 1, 1, "locate POINT (node:ID | orbit:K | trash | screen:X,Y | CONTROL)",
         &Protocol::LocateCommand},
        {"press", 1, 1, "press CONTROL", &Protocol::Press},
        {"hold", 2, 2, "hold CONTROL SECONDS", &Protocol::Hold},
        {"type", 2, 2, "type CONTROL \"TEXT\"", &Protocol::Type},
        {"swipe", 1, 2, "swipe DX [FRAMES]", &Protocol::Swipe},
        {"tap", 1, 1, "tap bonus", &Protocol::Tap},
        {"key", 1, 1, "key NAME", &Protocol::Key},
        {"pause", 0, 0, "pause", &Protocol::Pause},
        {"resume", 0, 0, "resume", &Protocol::Resume},
        {"away", 1, 1, "away SECONDS", &Protocol::Away},
        {"restart", 0, 1, "restart [SECONDS]", &Protocol::RestartCommand},
        {"ad", 2, 2, "ad load ok|fail | ad show reward|skip|skip-then-reward|none", &Protocol::Ad},
        {"state", 0, 0, "state", &Protocol::StateCommand},
        {"ui", 0, 0, "ui", &Protocol::UiCommand},
        {"log", 0, 0, "log", &Protocol::LogCommand},
        {"screenshot", 1, 1, "screenshot FILE", &Protocol::Screenshot},
        {"quit", 0, 0, "quit", &Protocol::Quit},
    };
    // The lambdas hold `this`, so the table works only as long as this very Protocol exists at its
    // address.
    for (const Own& c : kOwn)
        commands_.Add({c.name, c.minArgs, c.maxArgs, c.usage,
                       [this, run = c.run](eng::CommandCall& call) { (this->*run)(call.args); }});
}

// The dump has no line breaks, so an answer is one line, and std::endl flushes it, so a program
// reading through a pipe gets it before it sends the next command.
void Protocol::Answer(nlohmann::json j) {
    // Answers echo outside text (a mistyped command, a typed field); broken UTF-8 in it becomes
    // U+FFFD instead of an exception.
    out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

// The message goes to the error stream for people and into the JSON for programs. It counts as the
// command's answer, so a handler returns right after it.
void Protocol::Fail(const std::string& message) {
    err_ << "pellion: " << message << std::endl;
    Answer({{"ok", false}, {"error", message}});
}

// quit_ is tested before the next line is read, so what follows a quit stays in the stream.
void Protocol::Run(std::istream& in) {
    std::string line;
    while (!quit_ && std::getline(in, line))
        Execute(line);
}

// Accepts 0 up to and including max. On failure it has already answered through Fail, so the
// caller just returns, and `out` must not be used. Infinity is refused as text that is no time,
// before the comparison with max.
bool Protocol::Seconds(const std::string& cmd, const std::string& text, double max, double& out) {
    if (!eng::ParseDouble(text, out) || !std::isfinite(out) || out < 0) {
        Fail(cmd + " needs seconds, not '" + text + "'");
        return false;
    }
    if (out > max) {
        Fail(cmd + " takes at most " + eng::FormatDouble(max) + " seconds, not '" + text + "'");
        return false;
    }
    return true;
}

// The session's AdvanceClock stops at the latest date without a word, so a command that went too
// far would seem to work while less time had passed. This refuses it beforehand. Without a manual
// clock there is nothing to check.
bool Protocol::ClockRoom(const std::string& cmd, double seconds) {
    eng::ManualClock* c = session_.manualClock();
    if (c && c->NowEpochSeconds() + seconds > eng::DateTime::kLatestEpochSeconds) {
        Fail(cmd + " would run the clock past the start of the year 9999");
        return false;
    }
    return true;
}

// Presses at a, moves to b in equal parts, rests there if asked, and lets go. From (0,0) to
// (100,0) in 10 moves, the pointer is at x 10, 20 and so on up to 100, a frame each. With the
// frame after the press and the two after the release that makes 13 frames.
bool Protocol::PointerPath(eng::vec2 a, eng::vec2 b, int moveFrames, float holdSeconds) {
    eng::Engine& e = session_.engine();
    e.input().PushPointer(eng::PointerPhase::Down, 0, a);
    session_.Frames(1);
    // With 0 moves the loop would not run, and the pointer would come up at b without having
    // travelled there.
    moveFrames = std::max(1, moveFrames);
    for (int i = 1; i <= moveFrames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        session_.engine().input().PushPointer(eng::PointerPhase::Move, 0, a + (b - a) * t);
        session_.Frames(1);
    }
    if (holdSeconds > 0) {
        int n = static_cast<int>(std::ceil(holdSeconds / session_.dt()));
        session_.Frames(n);
    }
    session_.engine().input().PushPointer(eng::PointerPhase::Up, 0, b);
    session_.Frames(2);
    return true;
}

// Both ends are found before the pointer goes down, so a bad one leaves the game untouched. The
// end is thus where the target stood before the drag; it is not followed if it moves meanwhile.
bool Protocol::Drag(const std::string& from, const std::string& to, std::string& error) {
    eng::vec2 a, b;
    if (!Locate(session_.engine(), from, a, error, true)) return false;
    if (!Locate(session_.engine(), to, b, error)) return false;
    return PointerPath(a, b, dragMoveFrames, 0.0f);
}

namespace {

// The first object from `go` up that takes presses (a button, a toggle, a hotspot...).
eng::GameObject* PressTarget(eng::GameObject* go) {
    // Disabled handlers are passed over, so the walk can go on to a parent that does take the
    // press.
    for (; go; go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr)
        for (auto& c : go->components())
            if (c->isActiveAndEnabled() && (eng::ComponentAs<eng::IPointerClickHandler>(c.get()) ||
                                            eng::ComponentAs<eng::IPointerDownHandler>(c.get())))
                return go;
    return nullptr;
}

// Whether a press that lands on `top` reaches `control`: it hits the control or something
// inside it, or both lead to the same press target.
bool ReachedBy(eng::GameObject& control, eng::GameObject& top) {
    if (top.transform().IsChildOf(&control.transform())) return true;
    // The null test matters: two objects without any handler above them both give nullptr, which
    // must not count as a match.
    eng::GameObject* target = PressTarget(&top);
    return target && target == PressTarget(&control);
}

}  // namespace

// Finds where to press a control and checks that a press there would get through. `screen` is set
// before the last check, so it means something only when the result is true.
bool Protocol::ControlCenter(const std::string& control, eng::vec2& screen, std::string& error) {
    eng::Engine& e = session_.engine();
    eng::GameObject* go = eng::FindControl(e, control);
    if (!go) {
        error = "no visible control '" + control + "'";
        return false;
    }
    auto* rt = go->GetComponent<eng::RectTransform>();
    if (!rt) {
        error = "control '" + control + "' has no rectangle";
        return false;
    }
    eng::vec2 lo, hi;
    if (!eng::VisibleScreenBox(*rt, lo, hi)) {
        error = "control '" + control + "' is out of view";
        return false;
    }
    screen = eng::ScreenCenter(*rt);
    // A press there must reach the control (or the button it belongs to), as a finger's would.
    std::vector<eng::RaycastHit> hits;
    // The first hit is taken as the one the press lands on; no hit at all is also a failure.
    e.input().RaycastAll(screen, hits);
    eng::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    if (!top || !ReachedBy(*go, *top)) {
        error = "control '" + control + "' is covered" +
                (top ? " by '" + eng::ControlId(*top) + "'"
                     : std::string(" (nothing takes a press there)"));
        return false;
    }
    return true;
}

// Writes the general fields first and then hands the same object to the scene's reporters, which
// add their own. Without a GameStateManager both states read "None" and the queue is empty.
nlohmann::json Protocol::State() {
    eng::Engine& e = session_.engine();
    nlohmann::json j;
    j["scene"] = e.activeSceneIndex();
    j["frame"] = e.time().frameCount;
    j["time"] = e.time().time;
    GameStateManager* gsm = GameStateManager::Instance();
    j["state"] = gsm ? GameStateName(gsm->CurrentState()) : "None";
    j["baseState"] = gsm ? GameStateName(gsm->BaseState()) : "None";
    nlohmann::json queue = nlohmann::json::array();
    if (gsm)
        for (GameState s : gsm->stateQueue())
            queue.push_back(GameStateName(s));
    j["stateQueue"] = queue;
    // Put in place before the reporters run, so "timers" is an array even when none of them adds a
    // timer.
    if (!j.contains("timers")) j["timers"] = nlohmann::json::array();
    for (eng::IStateReporter* r : e.FindObjectsOfType<eng::IStateReporter>(true))
        r->ReportState(j);
    return j;
}

// "rect" is x, y, width and height in that order, and "isOn" appears only for toggles.
nlohmann::json Protocol::Ui() {
    std::vector<eng::ControlInfo> controls;
    eng::ListControls(session_.engine(), controls);
    nlohmann::json list = nlohmann::json::array();
    for (auto& c : controls) {
        nlohmann::json item{
            {"id", c.id}, {"kind", c.kind}, {"text", c.text}, {"interactable", c.interactable}};
        if (c.kind == "toggle") item["isOn"] = c.isOn;
        item["rect"] = {c.x, c.y, c.width, c.height};
        list.push_back(item);
    }
    return list;
}

// Returns false only once the session has quit. Blank lines, unknown commands and wrong argument
// counts return true, so a script goes on after a mistake.
bool Protocol::Execute(const std::string& line) {
    if (quit_) return false;
    std::vector<std::string> w = SplitCommand(line);
    if (w.empty()) return true;
    eng::Engine& e = session_.engine();
    eng::CommandTable scene;
    for (eng::ICommandProvider* p : e.FindObjectsOfType<eng::ICommandProvider>(true))
        p->ProvideCommands(scene);
    // The scene's table is built anew for each line because the objects that provide it may have
    // changed. It is searched first, so a scene command replaces a built-in one of the same name.
    const eng::Command* found = scene.Find(w[0]);
    if (!found) found = commands_.Find(w[0]);
    if (!found) {
        Fail("unknown command '" + w[0] + "'");
        return true;
    }
    // A copy: the command may restart the game, and with it the scene that provided it.
    eng::Command command = *found;
    const Args args(w.begin() + 1, w.end());
    if (args.size() < command.minArgs || args.size() > command.maxArgs) {
        Fail("usage: " + command.usage);
        return true;
    }
    eng::CommandCall call{args, e, [this](int n) { session_.Frames(n); },
                          [this](nlohmann::json j) { Answer(std::move(j)); },
                          [this](const std::string& m) { Fail(m); }};
    // From here on `e` may refer to an engine that a restart has destroyed, so the code below asks
    // the session for its engine again, and only if one is running.
    command.run(call);
    // A command can play hours in a moment of real time: the autosave it held back is written
    // now, so the save is never more than an interval of play behind an answer.
    if (!quit_ && session_.running())
        if (auto* saves = session_.engine().FindObjectOfType<SaveManager>())
            saves->CatchUpAutosave();
    return !quit_;
}

// Without an argument one frame is played; step 0 plays none and just answers with the frame
// count.
void Protocol::Step(const Args& a) {
    int n = 1;
    if (!a.empty() && (!eng::ParseInt(a[0], n) || n < 0))
        return Fail("step needs a whole number of frames, not '" + a[0] + "'");
    if (n > kMaxStepFrames)
        return Fail("step takes at most " + std::to_string(kMaxStepFrames) + " frames, not '" +
                    a[0] + "'");
    session_.Frames(n);
    Answer({{"ok", true}, {"frame", session_.engine().time().frameCount}});
}

void Protocol::Wait(const Args& a) {
    double s;
    if (!Seconds("wait", a[0], kMaxCommandSeconds, s)) return;
    // Measured in game time, not in frames. The guard below limits the frames: 2 seconds at a
    // frame of 0.5 give 4 * 20 + 10 = 90. If time stands still the wait ends there and still
    // answers ok, so the "time" in the answer tells how far it got.
    double until = session_.engine().time().time + s;
    // Game time may run slower than real time (time scale); never loop forever.
    long long guard = static_cast<long long>(std::ceil(s / session_.dt())) * 20 + 10;
    // A long wait is steady play, whose state comes out the same at the coarser simulation
    // step; its last part, shorter than one such step, and any frame with a pointer held keep
    // the frame step.
    const bool coarse = s >= kLongWaitSeconds && session_.simDt() > session_.dt();
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one more
    // frame.
    while (session_.engine().time().time + 1e-9 < until && guard-- > 0) {
        const eng::FrameTime& t = session_.engine().time();
        // A step covers simDt times the time scale in game time: with simDt 1 at scale 2, at least
        // 2 game seconds must be left. At scale 1, "wait 90.5" runs 90 steps of a second and then
        // half a second at the frame step.
        const bool steady = coarse && !session_.engine().input().anyPointerHeld() &&
                            t.timeScale > 0 &&
                            until - t.time + 1e-9 >= session_.simDt() * t.timeScale;
        session_.Frame(steady ? session_.simDt() : session_.dt());
    }
    Answer({{"ok", true},
            {"frame", session_.engine().time().frameCount},
            {"time", session_.engine().time().time}});
}

void Protocol::DragCommand(const Args& a) {
    std::string error;
    if (!Drag(a[0], a[1], error)) return Fail(error);
    Answer({{"ok", true}});
}

// Tries the text as a drag point first and as a control second. A point is taken as a drag's
// start, so node:ID gives the place of its planet and hint:NAME the start of the marker's travel.
void Protocol::LocateCommand(const Args& a) {
    eng::Engine& e = session_.engine();
    eng::vec2 p;
    std::string error, controlError;
    if (!Locate(e, a[0], p, error, true) && !ControlCenter(a[0], p, controlError))
        // A control that is there but out of reach says so; anything else is no point at all.
        return Fail(eng::FindControl(e, a[0]) ? controlError : error);
    // Window pixels from the top left, as a mouse (or xdotool) sees them.
    Answer({{"ok", true}, {"x", p.x}, {"y", static_cast<float>(e.screenHeight) - p.y}});
}

// Rounds the hold up to whole frames: 0.25 seconds at a frame of 0.1 are 3, on top of the one
// after the press. It sends the answer itself, so callers must not answer again.
void Protocol::PressAt(eng::vec2 p, double seconds) {
    session_.engine().input().PushPointer(eng::PointerPhase::Down, 0, p);
    session_.Frames(1);
    if (seconds > 0) session_.Frames(static_cast<int>(std::ceil(seconds / session_.dt())));
    session_.engine().input().PushPointer(eng::PointerPhase::Up, 0, p);
    session_.Frames(2);
    Answer({{"ok", true}});
}

void Protocol::Press(const Args& a) {
    eng::vec2 p;
    std::string error;
    if (!ControlCenter(a[0], p, error)) return Fail(error);
    PressAt(p, 0);
}

void Protocol::Hold(const Args& a) {
    double s = 0;
    if (!Seconds("hold", a[1], kMaxHoldSeconds, s)) return;
    eng::vec2 p;
    std::string error;
    if (!ControlCenter(a[0], p, error)) return Fail(error);
    PressAt(p, s);
}

// Clicks the field, replaces its text and confirms with Return. The field is checked before the
// click, so a control of another kind is not pressed by mistake.
void Protocol::Type(const Args& a) {
    eng::Engine& e = session_.engine();
    eng::vec2 p;
    std::string error;
    if (!ControlCenter(a[0], p, error)) return Fail(error);
    eng::GameObject* go = eng::FindControl(e, a[0]);
    if (!go || !go->GetComponent<eng::InputField>())
        return Fail("'" + a[0] + "' is not a text field");
    e.input().PushPointer(eng::PointerPhase::Down, 0, p);
    e.input().PushPointer(eng::PointerPhase::Up, 0, p);
    // The click gets a frame of its own before the keys are queued, so that the field can take the
    // focus first.
    session_.Frames(1);
    // Replace what the field holds: caret to the end, erase, then type.
    auto* field = go->GetComponent<eng::InputField>();
    // Counts characters, not bytes, by leaving out UTF-8 continuation bytes (binary 10xxxxxx): "é"
    // is the bytes C3 A9 and counts once. Each character gets one Backspace.
    std::size_t chars = 0;
    for (unsigned char c : field->text())
        chars += (c & 0xC0) != 0x80;
    session_.engine().input().PushKey("End", true);
    session_.engine().input().PushKey("End", false);
    for (std::size_t i = 0; i < chars; ++i) {
        session_.engine().input().PushKey("Backspace", true);
        session_.engine().input().PushKey("Backspace", false);
    }
    session_.engine().input().PushText(a[1]);
    session_.engine().input().PushKey("Return", true);
    session_.engine().input().PushKey("Return", false);
    session_.Frames(2);
    Answer({{"ok", true}});
}

// The sign of dx gives the direction, and a negative one swipes left. Without a second argument
// `frames` is 10, so the a[1] in the upper limit's message relies on kMaxSwipeFrames being at
// least 10.
void Protocol::Swipe(const Args& a) {
    float dx = 0;
    int frames = 10;
    if (!eng::ParseFloat(a[0], dx) || !std::isfinite(dx))
        return Fail("swipe needs a distance in pixels, not '" + a[0] + "'");
    if (a.size() > 1 && (!eng::ParseInt(a[1], frames) || frames < 1))
        return Fail("swipe needs a whole number of frames, not '" + a[1] + "'");
    if (frames > kMaxSwipeFrames)
        return Fail("swipe takes at most " + std::to_string(kMaxSwipeFrames) + " frames, not '" +
                    a[1] + "'");
    eng::vec2 p;
    std::string error;
    if (!LocateSpinner(session_.engine(), p, error)) return Fail(error);
    PointerPath(p, p + eng::vec2(dx, 0), frames, 0.0f);
    Answer({{"ok", true}});
}

// Runs only when the scene offers no tap command of its own, since Execute looks there first; so
// its answer is a failure either way.
void Protocol::Tap(const Args& a) {
    if (a[0] != "bonus") return Fail("usage: tap bonus");
    Fail("no bonus carrier is out");
}

// Press and release fall in separate frames, so the game sees the key held for one frame.
void Protocol::Key(const Args& a) {
    session_.engine().input().PushKey(a[0], true);
    session_.Frames(1);
    session_.engine().input().PushKey(a[0], false);
    session_.Frames(1);
    Answer({{"ok", true}});
}

void Protocol::Pause(const Args&) {
    session_.engine().SetApplicationPaused(true);
    Answer({{"ok", true}});
}

// The frame lets the game act on the resume before the answer, so a `state` right after it shows
// the result. Pause plays none.
void Protocol::Resume(const Args&) {
    session_.engine().SetApplicationPaused(false);
    session_.Frames(1);
    Answer({{"ok", true}});
}

// The clock moves between pause and resume, so the game finds the gap as it would after a real
// absence. Both checks come before the pause, so a refused command leaves the game running.
void Protocol::Away(const Args& a) {
    double s;
    if (!Seconds("away", a[0], kMaxCommandSeconds, s) || !ClockRoom("away", s)) return;
    session_.engine().SetApplicationPaused(true);
    session_.AdvanceClock(s);
    session_.engine().SetApplicationPaused(false);
    session_.Frames(1);
    Answer({{"ok", true}});
}

// Without an argument no time passes between the two runs. Start plays the first frame, so the
// save is loaded again by the time the answer goes out.
void Protocol::RestartCommand(const Args& a) {
    double s = 0;
    if (!a.empty() && !Seconds("restart", a[0], kMaxCommandSeconds, s)) return;
    if (!ClockRoom("restart", s)) return;
    session_.Restart(s);
    Answer({{"ok", true}});
}

// As with Tap, this is reached only when the scene provides no ad command.
void Protocol::Ad(const Args&) {
    Fail("there are no adverts in this scene");
}

void Protocol::StateCommand(const Args&) {
    Answer(State());
}

void Protocol::UiCommand(const Args&) {
    Answer(Ui());
}

void Protocol::LogCommand(const Args&) {
    nlohmann::json lines = nlohmann::json::array();
    for (auto& l : eng::Log::Drain()) {
        // Levels other than error and warning are reported as "info".
        const char* level = l.level == eng::LogLevel::Error     ? "error"
                            : l.level == eng::LogLevel::Warning ? "warning"
                                                                : "info";
        lines.push_back({{"level", level}, {"text", l.text}});
    }
    Answer({{"lines", lines}});
}

// The drawing is done by the `screenshot` callback; while none is set the command fails without
// touching the game.
void Protocol::Screenshot(const Args& a) {
    if (!screenshot) return Fail("this build has no windowed front for screenshots");
    std::string error;
    if (!screenshot(session_.engine(), a[0], &error)) return Fail(error);
    Answer({{"ok", true}, {"file", a[0]}});
}

// Finishes before it answers, so whoever reads the ok knows that the game has quit and saved.
// quit_ then ends Run and keeps Execute from looking for an autosave in an engine that is gone.
void Protocol::Quit(const Args&) {
    session_.Finish();
    quit_ = true;
    Answer({{"ok", true}});
}

}  // namespace app
