#pragma once
// Present as an engine service only when the program runs for a developer (`--dev`): the
// debug panel and the object browser open only then.
namespace eng {

struct DeveloperTools {};

}  // namespace eng
