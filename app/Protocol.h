#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"

namespace app {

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
    void Answer(nlohmann::json j);
    void Fail(const std::string& message);
    bool Drag(const std::string& from, const std::string& to, std::string& error);
    bool PointerPath(eng::vec2 a, eng::vec2 b, int moveFrames, float holdSeconds);
    bool ControlCenter(const std::string& control, eng::vec2& screen, std::string& error);

    GameSession& session_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
};

// Splits a command line into words; "double quoted" words keep their blanks (\" inside).
std::vector<std::string> SplitCommand(const std::string& line);

}  // namespace app
