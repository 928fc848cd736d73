#pragma once
#include <string>

namespace eng {

// True for an absolute http:// or https:// address with a host and no blanks or control
// characters: the only links the game hands to the desktop.
bool IsWebLink(const std::string& link);

}  // namespace eng
