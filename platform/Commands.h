#pragma once
// Headless commands. The program's own are in its protocol; a component that adds commands of
// its own implements ICommandProvider, and the protocol asks every implementer of the active
// scene (in scene order) before its own table, so a service can take over a placeholder.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;

// One run of a command: the words after its name, and the ways to answer (exactly once).
struct CommandCall {
    const std::vector<std::string>& args;
    Engine& engine;
    // Runs whole frames as the program's loop does (the headless clock moves with them).
    std::function<void(int frames)> frames;
    std::function<void(nlohmann::json answer)> answer;
    // Answers {"ok":false,"error":message} and tells standard error.
    std::function<void(const std::string& message)> fail;
};

struct Command {
    std::string name;
    // Words after the name; outside this range the answer is "usage: " + usage.
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::string usage;
    std::function<void(CommandCall&)> run;
};

class CommandTable {
public:
    // Replaces a command of the same name.
    void Add(Command command);
    const Command* Find(const std::string& name) const;
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

class ICommandProvider {
public:
    virtual ~ICommandProvider() = default;
    virtual void ProvideCommands(CommandTable& table) = 0;
};

}  // namespace eng
