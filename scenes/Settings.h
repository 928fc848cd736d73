#pragma once
// The tuning of the play scene, read from content/ into typed settings. Every value here comes
// from its content file: a missing key, a wrong type or an unknown name is a ContentError
// naming the file and the key, raised by the checks at the start before any scene is built.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Content.h"
#include "platform/MathUtil.h"
#include "progression/UpgradeType.h"

namespace scenes {

// Names the game refers to by name, each list handed in by its owner. An empty list checks
// nothing yet.
struct KnownNames {
    std::vector<std::string> sounds;
    std::vector<std::string> icons;
};

// --- content/camera.json ------------------------------------------------------------------

struct CameraSettings {
    eng::vec3 position{}, lookAt{};
    float fieldOfView = 0.0f;
    eng::vec4 background{};
    eng::AnimationCurve flyInCurve;
    float splashSeconds = 0.0f;
    eng::vec2 screenAspect{};  // the narrowest and widest width / height the game fills
    int stars = 0;
};

CameraSettings ReadCameraSettings(const eng::ContentNode& file);

// --- content/saving.json -------------------------------------------------------------------

struct SavingSettings {
    // Seconds of play between two saves, besides the save points (pause, quit, scene change).
    float autosaveSeconds = 0.0f;
    // Seconds away (absolute time) past which a start or a resume welcomes the player back.
    double returnAfterSeconds = 0.0;
};

SavingSettings ReadSavingSettings(const eng::ContentNode& file);

// --- content/economy.json ------------------------------------------------------------------

struct ResourceLook {
    std::string icon;
    eng::vec4 iconColor{};
    eng::vec4 glow{};  // alpha 0: no glow behind the icon
    eng::vec4 color{};
    float fontSize = 0.0f;
};

struct HudSettings {
    float margin = 0.0f, top = 0.0f, height = 0.0f, split = 0.0f;
    eng::vec4 panel{}, divider{};
    ResourceLook matter, antimatter, plasma;
    std::string matterCaption;
    float matterCaptionSize = 0.0f;
};

struct MessageSettings {
    int count = 0;
    int sortingOrder = 0;
    float top = 0.0f, width = 0.0f, height = 0.0f, spacing = 0.0f, fontSize = 0.0f;
    eng::vec4 panel{}, edge{}, text{};
};

struct EconomySettings {
    std::array<double, 3> startingResources{};
    double baseResourceGeneration = 0.0;
    std::vector<std::string> trackedStats;
    HudSettings hud;
    MessageSettings messages;
};

EconomySettings ReadEconomySettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/pools.json --------------------------------------------------------------------

struct FloatingTextLook {
    float characterSize = 0.0f;
    bool bold = false;
    eng::vec4 color{};
    float rise = 0.0f;
    eng::AnimationCurve curve;
};

struct BurstLook {
    std::string name;
    float duration = 0.0f;
    int count = 0;
    eng::vec2 lifetime{}, speed{}, size{};
    eng::vec4 colorFrom{}, colorTo{}, fadeTo{};
    float startSizeFactor = 0.0f, endSize = 0.0f, gravity = 0.0f;
    float drag = 0.0f;       // 0: no damping
    float stretched = 0.0f;  // 0: plain billboards
    float radius = 0.0f;
    bool shell = false;
    std::string texture;  // empty: the plain particle
    std::vector<BurstLook> children;
};

// The pools the play scene fills, by id.
inline const std::vector<std::string> kPoolIds = {"Audio Source", "Floating Text", "Mass Text",
                                                  "Coin Blast", "Spawn Particles"};

struct PoolSettings {
    std::array<int, 5> amounts{};  // in the order of kPoolIds
    FloatingTextLook floatingText, massText;
    BurstLook coinBlast, spawnParticles;
};

PoolSettings ReadPoolSettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/sounds.json (the effects the audio manager knows by name) ----------------------

struct SoundEffectSettings {
    std::string name;
    std::string sound;  // the name in the sound bank
};

std::vector<SoundEffectSettings> ReadSoundSettings(const eng::ContentNode& file,
                                                   const KnownNames& names = {});

// --- content/grid.json --------------------------------------------------------------------

struct GridSettings {
    int columns = 0, rows = 0;
    eng::vec2 spawnAreaAnchor{}, spawnAreaCentre{}, spawnAreaSize{};
    eng::vec2 nodeSize{};
    float colliderDepth = 0.0f;
    float gridDistance = 0.0f;
    int starterPlanetNum = 0;
    eng::vec4 slotColor{}, trimColor{}, highlightColor{}, textColor{}, recallColor{};
    // The trim's timed spin after a spawn: axis, degrees per second.
    eng::vec3 trimSpinAxis{};
    float trimSpinSpeed = 0.0f;
    eng::vec4 placeholderColor{}, placeholderFallbackColor{};
    eng::vec2 trashAnchor{}, trashCentre{}, trashSize{};
    eng::vec4 trashColor{};
    eng::vec4 fillLightColor{};
    float fillLightIntensity = 0.0f;
    eng::vec2 fillLightTilt{};  // pitch and yaw in degrees
};

GridSettings ReadGridSettings(const eng::ContentNode& file);

// --- content/planets.json ------------------------------------------------------------------

struct PlanetRingLook {
    float inner = 0.0f, outer = 0.0f, tilt = 0.0f;
    eng::vec4 color{};
};

struct PlanetLook {
    std::string name;
    bool moon = false;
    float scale = 0.0f;
    eng::vec4 color{}, rim{};
    bool hasAccent = false;
    eng::vec4 accent{};
    std::string pattern;
    bool hasRing = false;
    PlanetRingLook ring;
};

struct PlanetSettings {
    std::vector<PlanetLook> planets;  // one per level
    eng::AnimationCurve spawnAnimation, bounceAnimation;
};

PlanetSettings ReadPlanetSettings(const eng::ContentNode& file);

// --- content/shop.json --------------------------------------------------------------------

struct ShopColors {
    eng::vec4 panel{}, header{}, button{}, iconBack{}, iconGlow{}, price{}, priceText{},
        priceUnaffordable{}, priceUnaffordableText{}, priceLocked{}, priceLockedText{},
        silhouette{}, quickBuy{}, shopButton{}, close{};
};

struct ShopSettings {
    float basePrice = 0.0f;
    std::string saleIcon, title, endOfShopText;
    float buttonHeight = 0.0f, buttonSpacing = 0.0f;
    float iconScale = 0.0f;
    int iconTextureSize = 0;
    float iconCameraDistance = 0.0f, quickBuyCameraDistance = 0.0f, iconFieldOfView = 0.0f;
    float quickBuyFieldOfView = 0.0f;  // 0: wide enough for the largest model at its distance
    ShopColors colors;
    eng::vec3 iconLightDirection{};
    eng::vec4 iconLightColor{};
    float iconLightIntensity = 0.0f;
};

ShopSettings ReadShopSettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/spinner.json -----------------------------------------------------------------

struct SpinnerStageLook {
    std::string name, mesh, pattern;
    eng::vec4 color{}, rim{};
    float scale = 0.0f;
};

struct SpinnerSettings {
    float baseResourceGeneration = 0.0f, decayTime = 0.0f, startMaxSpeed = 0.0f;
    float idleSpeed = 0.0f, baseAmountForLevel = 0.0f;
    // Seconds of the rings' output each turn pays on top of its own amount.
    float ringSecondsPerTurn = 0.0f;
    std::string boostIcon, frenzyIcon;
    int textureSize = 0;
    std::string title, subtitle, hintText;
    eng::vec4 background{}, stage{}, upgrade{}, upgradeText{}, spinSparks{}, chargeGlow{},
        spinnerButton{};
    std::vector<SpinnerStageLook> stages;
};

SpinnerSettings ReadSpinnerSettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/bonuses.json -----------------------------------------------------------------

struct BonusSettings {
    float minSpawnDelay = 0.0f, maxSpawnDelay = 0.0f;
    double idleGenerationTime = 0.0;
    // Welcome Back: the share of what the rings made away that the claim pays.
    float welcomeBackShare = 0.0f;
    std::string extraBoostIcon;
    // Carriers: the wormhole's size on its node (fraction of the slot), the ship's and the
    // star's size in world units.
    float wormholeSize = 0.0f, shipScale = 0.0f, shipMinDistance = 0.0f, shipSpeed = 0.0f;
    float shipTrailTime = 0.0f, starScale = 0.0f, starDistance = 0.0f;
    // A ship on the spinner's stage: stage units per ship unit, the tilt of its circle towards
    // the stage's camera (degrees) and its largest distance (ship units).
    float shipStageScale = 0.0f, shipStageTilt = 0.0f, shipStageMaxDistance = 0.0f;
    eng::AnimationCurve shipSpawnAnimation;
    eng::vec4 wormholeCore{}, wormholeSwirl{}, shipHull{}, shipGlow{}, starCore{}, marker{};
    // Panels.
    eng::vec4 panel{}, panelEdge{}, plainButton{}, adButton{}, adButtonText{}, boostButton{};
    std::string extraBoostTitle, extraBoostDescription, extraBoostAdText, extraBoostHudText;
};

BonusSettings ReadBonusSettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/sun.json: the reward kinds ----------------------------------------------------

// The names of the reward kinds the game knows.
std::vector<std::string> RewardKindNames();

struct SunLevelLook {
    std::string name;
    float scale = 0.0f;
    eng::vec4 color{}, emission{};
    float strength = 0.0f, glow = 0.0f;
    UpgradeType rewards = UpgradeType::None;  // offered when the sun leaves this level
};

// Sparks drawn into the sun while it gathers itself before a level-up.
struct SunWarmupLook {
    float duration = 0.0f, lifetime = 0.0f, rate = 0.0f, radius = 0.0f, speed = 0.0f;
    float size = 0.0f;
    eng::vec4 color{};
};

// The burst outwards when the new look appears.
struct SunBurstLook {
    float lifetime = 0.0f, speed = 0.0f, size = 0.0f;
    int count = 0;
    eng::vec4 color{};
};

// The collapse at the last level: the dark ring sweeping out, the swirl falling in, the burst
// where a planet is swallowed, and the shape of the camera's flight.
struct CollapseLook {
    SunLevelLook core;  // what the sun turns into (its rewards are not read)
    float waveLifetime = 0.0f, waveRate = 0.0f, waveSize = 0.0f;
    eng::vec4 waveColor{};
    float vortexSpeed = 0.0f, vortexRate = 0.0f, vortexSize = 0.0f;
    eng::vec4 vortexColor{};
    float burstLifetime = 0.0f, burstSpeed = 0.0f, burstSize = 0.0f;
    int burstCount = 0;
    eng::vec4 burstColor{};
    eng::AnimationCurve cameraMoveCurve;
};

struct SunSettings {
    // Under the level-up choice: what growing does to the rings.
    std::string levelUpNote;
    double initialLevelThreshold = 0.0;
    float levelUpMultiplier = 0.0f;
    float fallbackWarmupTime = 0.0f;
    std::vector<SunLevelLook> levels;
    UpgradeType offered = UpgradeType::None;
    std::vector<std::pair<UpgradeType, std::string>> icons;  // in the file's order
    eng::AnimationCurve sunScaleUnlockCurve, planetScaleCurve;
    SunWarmupLook warmup;
    SunBurstLook end;
    CollapseLook collapse;
};

SunSettings ReadSunSettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/orbits.json -------------------------------------------------------------------

struct RingSettings {
    int capacity = 0;
    float radius = 0.0f, speed = 0.0f;
    eng::vec4 color{}, fullColor{};
};

struct OrbitSettings {
    std::vector<RingSettings> rings;  // innermost first
    float lineWidth = 0.0f, pickDistance = 0.0f, unlockDuration = 0.0f;
    std::string lockedMessage;
    bool unlockFirstOrbitAtStart = false;
    float cameraStartScale = 0.0f, cameraEndScale = 0.0f;
    std::string boostIcon;
    // Sparks around a planet entering a ring.
    eng::vec4 placementColor{};
    int placementCount = 0;
    float placementSpeed = 0.0f, placementSize = 0.0f, placementLifetime = 0.0f;
};

OrbitSettings ReadOrbitSettings(const eng::ContentNode& file, const KnownNames& names = {});

// --- content/central.json ------------------------------------------------------------------

struct CentralUpgradeSettings {
    UpgradeType type = UpgradeType::None;  // one kind
    float amount = 0.0f;
};

struct CentralMilestoneSettings {
    int level = 0;  // the solar level that unlocks it, 1..levels
    std::vector<CentralUpgradeSettings> upgrades;
};

struct CentralSettings {
    int levels = 0;  // the highest solar level
    double startingThreshold = 0.0;
    float maxDistance = 0.0f;  // radius of the outermost milestone ring
    eng::vec3 cameraStart{}, cameraEnd{}, lookAt{};
    float objectSize = 0.0f;
    eng::vec4 lockedColor{}, sunColor{}, rangeColor{}, addingColor{};
    std::vector<std::pair<UpgradeType, eng::vec4>> colors;  // each kind's object
    int previewSlots = 0;
    std::vector<CentralMilestoneSettings> milestones;
};

CentralSettings ReadCentralSettings(const eng::ContentNode& file);

}  // namespace scenes
