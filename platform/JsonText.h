#pragma once
// JSON text (comments allowed) read into a tree, for the content files read at every start.
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// The tree nlohmann::json::parse(text, nullptr, true, true) makes, value for value and type for
// type (a whole number without a sign is unsigned, one with a minus signed). Plain ASCII text is
// read by a reader of its own, several times faster; anything else it does not take on (other
// bytes, \u escapes, a fault of any kind, nesting past a few hundred levels) goes to
// nlohmann::json::parse, so a broken text throws the same error as before.
nlohmann::json ParseJsonText(std::string_view text);

}  // namespace eng
