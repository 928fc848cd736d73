#pragma once
// The inputs the fuzzers mutate, and what must hold after each. Shared by the libFuzzer
// programs (tests/fuzz/targets) and the corpus replay in the normal test run. Each returns
// the faults it found, empty when the input was handled soundly.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The bytes as a save file's text: parsing never throws, and a text that parses writes back
// to a text that parses to the same tags. The bytes up to a NUL are also placed as the main
// file and the rest as its backup, and the file is loaded, committed and loaded again.
std::vector<std::string> SaveText(std::string_view bytes);

// The bytes as edits to a saved game: for each edit, a tag some saved object of either scene
// writes and a value of any kind for it (or the tag dropped). The edited save is loaded by a
// new game in the scene the first byte names, played a few frames, and checked; then quit
// and started again, it must come back as it was saved.
std::vector<std::string> SavedOwners(std::string_view bytes);

// The bytes as protocol lines for a running game; long waits are left out (the long-play
// runs cover those). The game answers every line and its state stays sound.
std::vector<std::string> ProtocolLines(std::string_view bytes);

}  // namespace fuzz
