#pragma once
// What the engine is handed from content at start: the sound recipes (content/sounds.json)
// and the icon names (content/icons.json). The engine knows neither by name; a name the game
// or content uses and this data does not define stops the start.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/audio/SoundSynth.h"
#include "platform/ui/IconTable.h"
#include "scenes/Settings.h"

namespace scenes {

// The recipes of sounds.json. A bad recipe is left out; the first fault, naming the file and
// key, goes to `fault` (left alone when there is none).
eng::SoundRecipes ReadSoundRecipes(const nlohmann::json& sounds, std::string& fault);
// The icon names of icons.json, in the same way.
eng::IconTable ReadIcons(const nlohmann::json& icons, std::string& fault);

// The first fault of the sound and icon data of the content folder in use, or the empty text:
// the data itself, a sound effect without a recipe, and a sound or icon the game or any content
// file uses that the data does not define.
std::string CheckEngineData();

// The sound and icon names the data defines, for checking the other content files against.
KnownNames KnownEngineNames();

// Hands the content folder's sound recipes and icon names to the engine (every start).
void InstallEngineData(eng::Engine& engine);

}  // namespace scenes
