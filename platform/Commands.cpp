/*
 * Keeps commands in a list searched by exact name. Replacing keeps the old position; adding may
 * invalidate pointers from Find.
 */
#include "platform/Commands.h"

namespace eng {

void CommandTable::Add(Command command) {
    for (Command& c : commands_)
        if (c.name == command.name) {
            c = std::move(command);
            return;
        }
    commands_.push_back(std::move(command));
}

const Command* CommandTable::Find(const std::string& name) const {
    for (const Command& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace eng
