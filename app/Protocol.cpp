#include "app/Protocol.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/Locators.h"
#include "core/GameStateManager.h"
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
            have = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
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

Protocol::Protocol(GameSession& session, std::ostream& out, std::ostream& err)
    : session_(session), out_(out), err_(err) {}

void Protocol::Answer(nlohmann::json j) {
    // Answers echo outside text (a mistyped command, a typed field); broken UTF-8 in it becomes
    // U+FFFD instead of an exception.
    out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

void Protocol::Fail(const std::string& message) {
    err_ << "pellion: " << message << std::endl;
    Answer({{"ok", false}, {"error", message}});
}

void Protocol::Run(std::istream& in) {
    std::string line;
    while (!quit_ && std::getline(in, line))
        Execute(line);
}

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

bool Protocol::ClockRoom(const std::string& cmd, double seconds) {
    eng::ManualClock* c = session_.manualClock();
    if (c && c->NowEpochSeconds() + seconds > eng::DateTime::kLatestEpochSeconds) {
        Fail(cmd + " would run the clock past the start of the year 9999");
        return false;
    }
    return true;
}

bool Protocol::PointerPath(eng::vec2 a, eng::vec2 b, int moveFrames, float holdSeconds) {
    eng::Engine& e = session_.engine();
    e.input().PushPointer(eng::PointerPhase::Down, 0, a);
    session_.Frames(1);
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

bool Protocol::Drag(const std::string& from, const std::string& to, std::string& error) {
    eng::vec2 a, b;
    if (!Locate(session_.engine(), from, a, error, true)) return false;
    if (!Locate(session_.engine(), to, b, error)) return false;
    return PointerPath(a, b, dragMoveFrames, 0.0f);
}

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
    screen = eng::ScreenCenter(*rt);
    return true;
}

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
    if (!j.contains("timers")) j["timers"] = nlohmann::json::array();
    for (eng::IStateReporter* r : e.FindObjectsOfType<eng::IStateReporter>(true))
        r->ReportState(j);
    return j;
}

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

bool Protocol::Execute(const std::string& line) {
    if (quit_) return false;
    std::vector<std::string> w = SplitCommand(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto args = [&](std::size_t min, std::size_t max, const char* usage) {
        if (w.size() - 1 < min || w.size() - 1 > max) {
            Fail(std::string("usage: ") + usage);
            return false;
        }
        return true;
    };
    std::string error;
    eng::Engine& e = session_.engine();

    if (cmd == "step") {
        if (!args(0, 1, "step N")) return true;
        int n = 1;
        if (w.size() > 1 && (!eng::ParseInt(w[1], n) || n < 0))
            return Fail("step needs a whole number of frames, not '" + w[1] + "'"), true;
        if (n > kMaxStepFrames)
            return Fail("step takes at most " + std::to_string(kMaxStepFrames) + " frames, not '" +
                        w[1] + "'"),
                   true;
        session_.Frames(n);
        Answer({{"ok", true}, {"frame", session_.engine().time().frameCount}});
    } else if (cmd == "wait") {
        if (!args(1, 1, "wait SECONDS")) return true;
        double s;
        if (!Seconds(cmd, w[1], kMaxCommandSeconds, s)) return true;
        double until = e.time().time + s;
        // Game time may run slower than real time (time scale); never loop forever.
        long long guard = static_cast<long long>(std::ceil(s / session_.dt())) * 20 + 10;
        while (session_.engine().time().time + 1e-9 < until && guard-- > 0)
            session_.Frames(1);
        Answer({{"ok", true},
                {"frame", session_.engine().time().frameCount},
                {"time", session_.engine().time().time}});
    } else if (cmd == "drag") {
        if (!args(2, 2, "drag FROM TO (node:ID | orbit:K | trash | screen:X,Y)")) return true;
        if (!Drag(w[1], w[2], error)) return Fail(error), true;
        Answer({{"ok", true}});
    } else if (cmd == "locate") {
        if (!args(1, 1, "locate POINT (node:ID | orbit:K | trash | screen:X,Y | CONTROL)"))
            return true;
        eng::vec2 p;
        std::string controlError;
        if (!Locate(e, w[1], p, error, true) && !ControlCenter(w[1], p, controlError))
            return Fail(error), true;
        // Window pixels from the top left, as a mouse (or xdotool) sees them.
        Answer({{"ok", true}, {"x", p.x}, {"y", static_cast<float>(e.screenHeight) - p.y}});
    } else if (cmd == "press" || cmd == "hold") {
        if (cmd == "press" && !args(1, 1, "press CONTROL")) return true;
        if (cmd == "hold" && !args(2, 2, "hold CONTROL SECONDS")) return true;
        double s = 0;
        if (cmd == "hold" && !Seconds(cmd, w[2], kMaxHoldSeconds, s)) return true;
        eng::vec2 p;
        if (!ControlCenter(w[1], p, error)) return Fail(error), true;
        e.input().PushPointer(eng::PointerPhase::Down, 0, p);
        session_.Frames(1);
        if (s > 0) session_.Frames(static_cast<int>(std::ceil(s / session_.dt())));
        session_.engine().input().PushPointer(eng::PointerPhase::Up, 0, p);
        session_.Frames(2);
        Answer({{"ok", true}});
    } else if (cmd == "type") {
        if (!args(2, 2, "type CONTROL \"TEXT\"")) return true;
        eng::vec2 p;
        if (!ControlCenter(w[1], p, error)) return Fail(error), true;
        eng::GameObject* go = eng::FindControl(e, w[1]);
        if (!go || !go->GetComponent<eng::InputField>())
            return Fail("'" + w[1] + "' is not a text field"), true;
        e.input().PushPointer(eng::PointerPhase::Down, 0, p);
        e.input().PushPointer(eng::PointerPhase::Up, 0, p);
        session_.Frames(1);
        // Replace what the field holds: caret to the end, erase, then type.
        auto* field = go->GetComponent<eng::InputField>();
        std::size_t chars = 0;
        for (unsigned char c : field->text())
            chars += (c & 0xC0) != 0x80;
        session_.engine().input().PushKey("End", true);
        session_.engine().input().PushKey("End", false);
        for (std::size_t i = 0; i < chars; ++i) {
            session_.engine().input().PushKey("Backspace", true);
            session_.engine().input().PushKey("Backspace", false);
        }
        session_.engine().input().PushText(w[2]);
        session_.engine().input().PushKey("Return", true);
        session_.engine().input().PushKey("Return", false);
        session_.Frames(2);
        Answer({{"ok", true}});
    } else if (cmd == "swipe") {
        if (!args(1, 2, "swipe DX [FRAMES]")) return true;
        float dx = 0;
        int frames = 10;
        if (!eng::ParseFloat(w[1], dx) || !std::isfinite(dx))
            return Fail("swipe needs a distance in pixels, not '" + w[1] + "'"), true;
        if (w.size() > 2 && (!eng::ParseInt(w[2], frames) || frames < 1))
            return Fail("swipe needs a whole number of frames, not '" + w[2] + "'"), true;
        if (frames > kMaxSwipeFrames)
            return Fail("swipe takes at most " + std::to_string(kMaxSwipeFrames) +
                        " frames, not '" + w[2] + "'"),
                   true;
        eng::vec2 a;
        if (!LocateSpinner(e, a, error)) return Fail(error), true;
        PointerPath(a, a + eng::vec2(dx, 0), frames, 0.0f);
        Answer({{"ok", true}});
    } else if (cmd == "tap") {
        if (!args(1, 1, "tap bonus")) return true;
        if (w[1] != "bonus") return Fail("usage: tap bonus"), true;
        Fail("no bonus carrier is out");
    } else if (cmd == "key") {
        if (!args(1, 1, "key NAME")) return true;
        e.input().PushKey(w[1], true);
        session_.Frames(1);
        session_.engine().input().PushKey(w[1], false);
        session_.Frames(1);
        Answer({{"ok", true}});
    } else if (cmd == "pause") {
        if (!args(0, 0, "pause")) return true;
        e.SetApplicationPaused(true);
        Answer({{"ok", true}});
    } else if (cmd == "resume") {
        if (!args(0, 0, "resume")) return true;
        e.SetApplicationPaused(false);
        session_.Frames(1);
        Answer({{"ok", true}});
    } else if (cmd == "away") {
        if (!args(1, 1, "away SECONDS")) return true;
        double s;
        if (!Seconds(cmd, w[1], kMaxCommandSeconds, s) || !ClockRoom(cmd, s)) return true;
        e.SetApplicationPaused(true);
        session_.AdvanceClock(s);
        session_.engine().SetApplicationPaused(false);
        session_.Frames(1);
        Answer({{"ok", true}});
    } else if (cmd == "restart") {
        if (!args(0, 1, "restart [SECONDS]")) return true;
        double s = 0;
        if (w.size() > 1 && !Seconds(cmd, w[1], kMaxCommandSeconds, s)) return true;
        if (!ClockRoom(cmd, s)) return true;
        session_.Restart(s);
        Answer({{"ok", true}});
    } else if (cmd == "ad") {
        if (!args(2, 2, "ad load ok|fail | ad show reward|skip|skip-then-reward|none")) return true;
        Fail("this build has no advert service yet");
    } else if (cmd == "state") {
        if (!args(0, 0, "state")) return true;
        Answer(State());
    } else if (cmd == "ui") {
        if (!args(0, 0, "ui")) return true;
        Answer(Ui());
    } else if (cmd == "log") {
        if (!args(0, 0, "log")) return true;
        nlohmann::json lines = nlohmann::json::array();
        for (auto& l : eng::Log::Drain()) {
            const char* level = l.level == eng::LogLevel::Error     ? "error"
                                : l.level == eng::LogLevel::Warning ? "warning"
                                                                    : "info";
            lines.push_back({{"level", level}, {"text", l.text}});
        }
        Answer({{"lines", lines}});
    } else if (cmd == "screenshot") {
        if (!args(1, 1, "screenshot FILE")) return true;
        if (!screenshot) return Fail("this build has no windowed front for screenshots"), true;
        if (!screenshot(e, w[1], &error)) return Fail(error), true;
        Answer({{"ok", true}, {"file", w[1]}});
    } else if (cmd == "quit") {
        if (!args(0, 0, "quit")) return true;
        session_.Stop();
        quit_ = true;
        Answer({{"ok", true}});
        return false;
    } else {
        Fail("unknown command '" + cmd + "'");
    }
    return true;
}

}  // namespace app
