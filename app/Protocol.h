#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "platform/Commands.h"

namespace app {

// What one command may ask for, so that a slip of the keyboard cannot run for hours.
inline constexpr double kMaxCommandSeconds = 86400.0;  // wait, away, restart: a day
inline constexpr int kMaxStepFrames = 5'184'000;       // step: a day at 60 frames a second
inline constexpr double kMaxHoldSeconds = 60.0;        // hold
inline constexpr int kMaxSwipeFrames = 3600;           // swipe

// The headless protocol: one command a line, one JSON answer a line. Drags and presses become
// real pointer events at screen positions, several frames apart, through the engine's input.
class Protocol {
public:
    Protocol(GameSession& session, std::ostream& out, std::ostream& err);

    // Runs one line; false once `quit` has run.
    bool Execute(const std::string& line);
    // Runs every line of a stream until it ends or `quit`.
    void Run(std::istream& in);

    // The game state as JSON (also used by tests).
    nlohmann::json State();
    nlohmann::json Ui();

    // Installed by the windowed front when it is built in.
    std::function<bool(eng::Engine&, const std::string& file, std::string* error)> screenshot;

    // Frames a drag spends moving between press and release.
    int dragMoveFrames = 12;

private:
    using Args = std::vector<std::string>;
    // One function a command; `a` holds the words after its name, already counted.
    void Step(const Args& a);
    void Wait(const Args& a);
    void DragCommand(const Args& a);
    void LocateCommand(const Args& a);
    void Press(const Args& a);
    void Hold(const Args& a);
    void PressAt(eng::vec2 p, double seconds);
    void Type(const Args& a);
    void Swipe(const Args& a);
    void Tap(const Args& a);
    void Key(const Args& a);
    void Pause(const Args& a);
    void Resume(const Args& a);
    void Away(const Args& a);
    void RestartCommand(const Args& a);
    void Ad(const Args& a);
    void StateCommand(const Args& a);
    void UiCommand(const Args& a);
    void LogCommand(const Args& a);
    void Screenshot(const Args& a);
    void Quit(const Args& a);

    void Answer(nlohmann::json j);
    void Fail(const std::string& message);
    // SECONDS of `cmd`: a number from 0 to `max`, else a failed answer and false.
    bool Seconds(const std::string& cmd, const std::string& text, double max, double& out);
    // Whether the headless clock may move `seconds` on and stay in the dates a save holds.
    bool ClockRoom(const std::string& cmd, double seconds);
    bool Drag(const std::string& from, const std::string& to, std::string& error);
    bool PointerPath(eng::vec2 a, eng::vec2 b, int moveFrames, float holdSeconds);
    bool ControlCenter(const std::string& control, eng::vec2& screen, std::string& error);

    GameSession& session_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
    // The program's own commands; scene objects add theirs through eng::ICommandProvider.
    eng::CommandTable commands_;
};

// Splits a command line into words; "double quoted" words keep their blanks (\" inside).
std::vector<std::string> SplitCommand(const std::string& line);

}  // namespace app
