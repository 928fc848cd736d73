#pragma once
// Every tuning value of the game, read from content/ once into one object the scenes read.
// It is built by the check at the start (scenes/ContentCheck.h) and never changed after; a
// content change (another folder, a test's own numbers) builds a new one.
#include <vector>

#include "scenes/AdCardSettings.h"
#include "scenes/ClockSettings.h"
#include "scenes/DailySettings.h"
#include "scenes/OptionsSettings.h"
#include "scenes/Settings.h"
#include "scenes/TutorialSettings.h"
#include "services/ServiceSettings.h"

namespace scenes {

struct GameSettings {
    CameraSettings camera;
    SavingSettings saving;
    EconomySettings economy;
    PoolSettings pools;
    std::vector<SoundEffectSettings> sounds;
    GridSettings grid;
    PlanetSettings planets;
    ShopSettings shop;
    SpinnerSettings spinner;
    BonusSettings bonuses;
    SunSettings sun;
    OrbitSettings orbits;
    CentralSettings central;
    TutorialSettings tutorial;
    OptionsSettings options;
    AdCardSettings adverts;
    ClockSettings clock;
    DailySettings daily;
    ServiceSettings services;
    FeedbackTexts feedback;
};

// Reads every content file strictly: the first fault (a missing or wrong value, an unknown
// name, a key nothing reads) is a ContentError naming the file and the key. The checks across
// files are the start's (CheckContent): a test's own small content may leave them out.
GameSettings ReadGameSettings(const KnownNames& names = {});

// The settings of the content in use, read when the content last changed. Throws the
// ContentError of faulty content (the start refuses such content before any scene is built).
const GameSettings& CurrentSettings();

// Keeps `settings` as the ones of the content in use (the start's check hands in what it read).
void UseSettings(GameSettings settings);

}  // namespace scenes
