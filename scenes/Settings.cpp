/*
 * Turns content nodes into the settings structs the scenes are built from. A reader takes the node
 * of its file, copies the keys into a struct field by field and returns it by value; the looks,
 * bursts and reward kinds that recur have helpers of their own. Names that must exist elsewhere,
 * such as icons and sounds, are checked against the lists in KnownNames. Where a number or list
 * has to keep a rule, the reader calls Fail on the node that holds it, so the report carries the
 * key concerned. The readers share no changing state, only lists of reward kind names built once,
 * and can run in whatever order the caller likes.
 */
#include "scenes/Settings.h"

#include <algorithm>
#include <string>

#include "platform/save/NumberText.h"
#include "progression/MilestoneUpgradeManager.h"

namespace scenes {

namespace {

// Serves the three resources of the HUD alike. Only the glow is optional here; the caption belongs
// to matter alone and is read by ReadEconomySettings.
ResourceLook ReadResourceLook(const eng::ContentNode& j, const KnownNames& names) {
    ResourceLook look;
    look.icon = j.Name("icon", names.icons);
    look.iconColor = j.Color("iconColor");
    // Without a glow key all four components are zero, alpha included.
    look.glow = j.Has("glow") ? j.Color("glow") : eng::vec4(0.0f);
    look.color = j.Color("color");
    look.fontSize = j.Float("fontSize");
    return look;
}

FloatingTextLook ReadFloatingTextLook(const eng::ContentNode& j) {
    FloatingTextLook look;
    look.characterSize = j.Float("characterSize");
    look.bold = j.Bool("bold");
    look.color = j.Color("color");
    look.rise = j.Float("rise");
    look.curve = j.Curve("curve");
    return look;
}

// Reads a burst and, by calling itself, the bursts nested under its children key to whatever depth
// the content goes. The name is not read here: a child gets its name from the loop below, and a
// top-level burst keeps the default one.
BurstLook ReadBurstLook(const eng::ContentNode& j) {
    BurstLook b;
    b.duration = j.Float("duration");
    b.count = j.Int("count");
    b.lifetime = j.Vec2("lifetime");
    b.speed = j.Vec2("speed");
    b.size = j.Vec2("size");
    const eng::ContentNode colors = j.List("colors");
    // The count is checked before the items are taken, because the two lines below read positions
    // 0 and 1. A single colour has to be written twice.
    if (j.Count("colors") != 2) j.Fail("colors", "not a list of two colours");
    b.colorFrom = colors.Item(0).ColorHere();
    b.colorTo = colors.Item(1).ColorHere();
    b.fadeTo = j.Color("fadeTo");
    b.startSizeFactor = j.Float("startSizeFactor");
    b.endSize = j.Float("endSize");
    b.gravity = j.Float("gravity");
    b.drag = j.Float("drag");
    b.stretched = j.Has("stretched") ? j.Float("stretched") : 0.0f;
    const eng::ContentNode shape = j.At("shape");
    // Bursts leave from a sphere (a shell when asked); no other shape is drawn.
    if (shape.Has("type")) shape.Name("type", {"sphere"});
    b.radius = shape.Float("radius");
    // The Has test comes first so that Bool is asked only for a key that exists; a shape without
    // the key is a full sphere.
    b.shell = shape.Has("shell") && shape.Bool("shell");
    b.texture = j.Has("texture") ? j.String("texture") : std::string();
    if (j.Has("children"))
        for (std::size_t i = 0, n = j.Count("children"); i < n; ++i) {
            const eng::ContentNode child = j.List("children").Item(i);
            // The child is read as a complete burst with its own colours and shape. Nothing is
            // inherited from the parent.
            BurstLook c = ReadBurstLook(child);
            c.name = child.String("name");
            b.children.push_back(std::move(c));
        }
    return b;
}

}  // namespace

CameraSettings ReadCameraSettings(const eng::ContentNode& file) {
    CameraSettings s;
    s.position = file.Vec3("position");
    s.lookAt = file.Vec3("lookAt");
    s.fieldOfView = file.Float("fieldOfView");
    s.background = file.Color("background");
    s.flyInCurve = file.Curve("flyInCurve");
    s.splashSeconds = file.Float("splashSeconds");
    s.screenAspect = file.Vec2("screenAspect");
    s.stars = file.Int("stars");
    return s;
}

// Both times are in seconds. The autosave interval has a lower and an upper bound, the return time
// only a lower one.
SavingSettings ReadSavingSettings(const eng::ContentNode& file) {
    SavingSettings s;
    s.autosaveSeconds = file.Float("autosaveSeconds");
    // Below a second the saves themselves would be the play; past ten minutes a crash loses
    // what the player would call a session.
    if (!(s.autosaveSeconds >= 1.0f && s.autosaveSeconds <= 600.0f))
        file.Fail("autosaveSeconds", "not between 1 and 600 seconds");
    // Zero is accepted here, unlike for the autosave interval.
    s.returnAfterSeconds = file.Number("returnAfterSeconds");
    if (s.returnAfterSeconds < 0.0) file.Fail("returnAfterSeconds", "below 0");
    return s;
}

EconomySettings ReadEconomySettings(const eng::ContentNode& file, const KnownNames& names) {
    EconomySettings s;
    // The size of the settings array is passed along as the expected length, because the loop
    // below uses positions in the file's list as indices into that array. A longer list would
    // write past its end.
    const std::vector<double> start = file.Numbers("startingResources", s.startingResources.size());
    for (std::size_t i = 0; i < start.size(); ++i) {
        // Zero is a valid start; only amounts below it are refused.
        if (start[i] < 0.0) file.Fail("startingResources", "a negative amount");
        s.startingResources[i] = start[i];
    }
    s.baseResourceGeneration = file.Number("baseResourceGeneration");
    if (s.baseResourceGeneration < 0.0) file.Fail("baseResourceGeneration", "negative");
    s.trackedStats = file.Strings("trackedStats");

    const eng::ContentNode hud = file.At("hud");
    s.hud.margin = hud.Float("margin");
    s.hud.top = hud.Float("top");
    s.hud.height = hud.Float("height");
    s.hud.split = hud.Float("split");
    s.hud.panel = hud.Color("panel");
    s.hud.divider = hud.Color("divider");
    // The matter node is read twice: once for the look it shares with the other resources, then
    // for the caption and its size, which only matter has.
    s.hud.matter = ReadResourceLook(hud.At("matter"), names);
    s.hud.matterCaption = hud.At("matter").String("caption");
    s.hud.matterCaptionSize = hud.At("matter").Float("captionSize");
    s.hud.antimatter = ReadResourceLook(hud.At("antimatter"), names);
    s.hud.plasma = ReadResourceLook(hud.At("plasma"), names);

    const eng::ContentNode m = file.At("messages");
    s.messages.count = m.Int("count");
    s.messages.sortingOrder = m.Int("sortingOrder");
    s.messages.top = m.Float("top");
    s.messages.width = m.Float("width");
    s.messages.height = m.Float("height");
    s.messages.spacing = m.Float("spacing");
    s.messages.fontSize = m.Float("fontSize");
    s.messages.panel = m.Color("panel");
    s.messages.edge = m.Color("edge");
    s.messages.text = m.Color("text");
    return s;
}

// Pools may stand in the file in any order, since an amount is stored under the position of its id
// in kPoolIds. Each id must appear exactly once: the first loop refuses repeats, the second
// refuses gaps. The known names are taken but not used.
PoolSettings ReadPoolSettings(const eng::ContentNode& file, const KnownNames&) {
    PoolSettings s;
    // One flag for each entry of kPoolIds, indexed the same way. The size is written out here, so
    // adding a pool id means raising it too.
    std::array<bool, 5> seen{};
    for (std::size_t i = 0, n = file.Count("pools"); i < n; ++i) {
        const eng::ContentNode pool = file.List("pools").Item(i);
        const std::string id = pool.Name("id", kPoolIds);
        // Name has already been given kPoolIds as the list of allowed ids, so the search is
        // expected to find one. With the third id of the list, for example, this is 2, and the
        // amount goes to amounts[2].
        const auto at = static_cast<std::size_t>(std::find(kPoolIds.begin(), kPoolIds.end(), id) -
                                                 kPoolIds.begin());
        if (seen[at]) pool.Fail("id", "\"" + id + "\" given twice");
        seen[at] = true;
        s.amounts[at] = pool.Int("amount");
    }
    // Runs after the whole list has been read, as a missing id can only be told then. The report
    // names the first pool without an entry.
    for (std::size_t i = 0; i < kPoolIds.size(); ++i)
        if (!seen[i]) file.Fail("pools", "no pool \"" + kPoolIds[i] + "\"");
    s.floatingText = ReadFloatingTextLook(file.At("floatingText"));
    s.massText = ReadFloatingTextLook(file.At("massText"));
    s.coinBlast = ReadBurstLook(file.At("coinBlast"));
    s.spawnParticles = ReadBurstLook(file.At("spawnParticles"));
    return s;
}

// Effects are returned in the order of the file. An empty list is accepted and gives an empty
// result.
std::vector<SoundEffectSettings> ReadSoundSettings(const eng::ContentNode& file,
                                                   const KnownNames& names) {
    std::vector<SoundEffectSettings> effects;
    for (std::size_t i = 0, n = file.Count("effects"); i < n; ++i) {
        const eng::ContentNode e = file.List("effects").Item(i);
        SoundEffectSettings effect;
        effect.name = e.String("name");
        // A sound left out is the effect's own name in the sound bank.
        effect.sound = e.Has("sound") ? e.Name("sound", names.sounds) : effect.name;
        // When the name doubles as the sound it has to be in the bank too, so it is read again,
        // this time against the known sounds. With no known sounds to compare with, that check is
        // skipped and the name is taken as it stands.
        if (!e.Has("sound") && !names.sounds.empty()) effect.sound = e.Name("name", names.sounds);
        effects.push_back(std::move(effect));
    }
    return effects;
}

// Plain copying with no range checks of its own: column and row counts, sizes and distances reach
// the grid as the file gives them.
GridSettings ReadGridSettings(const eng::ContentNode& file) {
    GridSettings s;
    s.columns = file.Int("columns");
    s.rows = file.Int("rows");
    s.spawnAreaAnchor = file.Vec2("spawnAreaAnchor");
    s.spawnAreaCentre = file.Vec2("spawnAreaCentre");
    s.spawnAreaSize = file.Vec2("spawnAreaSize");
    s.nodeSize = file.Vec2("nodeSize");
    s.colliderDepth = file.Float("colliderDepth");
    s.gridDistance = file.Float("gridDistance");
    s.starterPlanetNum = file.Int("starterPlanetNum");
    s.slotColor = file.Color("slotColor");
    s.trimColor = file.Color("trimColor");
    const eng::ContentNode spin = file.At("trimSpin");
    s.trimSpinAxis = spin.Vec3("axis");
    s.trimSpinSpeed = spin.Float("speed");
    s.highlightColor = file.Color("highlightColor");
    s.textColor = file.Color("textColor");
    s.recallColor = file.Color("recallColor");
    s.placeholderColor = file.Color("placeholderColor");
    s.placeholderFallbackColor = file.Color("placeholderFallbackColor");
    s.trashAnchor = file.Vec2("trashAnchor");
    s.trashCentre = file.Vec2("trashCentre");
    s.trashSize = file.Vec2("trashSize");
    s.trashColor = file.Color("trashColor");
    const eng::ContentNode light = file.At("fillLight");
    s.fillLightColor = light.Color("color");
    s.fillLightIntensity = light.Float("intensity");
    // The content holds three components, but only x and y are kept; a z in the file has no
    // effect.
    const eng::vec3 tilt = light.Vec3("tilt");
    s.fillLightTilt = eng::vec2(tilt.x, tilt.y);
    return s;
}

// The planets keep the order of the file, so moving an entry changes the index of those around it.
// Moon, accent and ring are optional, and a planet without them still gets an entry.
PlanetSettings ReadPlanetSettings(const eng::ContentNode& file) {
    PlanetSettings s;
    const eng::ContentNode list = file.List("planets");
    for (std::size_t i = 0, n = file.Count("planets"); i < n; ++i) {
        const eng::ContentNode p = list.Item(i);
        PlanetLook look;
        look.name = p.String("name");
        look.moon = p.Has("moon") && p.Bool("moon");
        look.scale = p.Float("scale");
        look.color = p.Color("color");
        look.rim = p.Color("rim");
        // The flag records whether the key was there, so that code using the look can tell a
        // planet without an accent from one whose accent equals the field's default. The ring
        // below works the same way.
        look.hasAccent = p.Has("accent");
        if (look.hasAccent) look.accent = p.Color("accent");
        look.pattern = p.String("pattern");
        look.hasRing = p.Has("ring");
        if (look.hasRing) {
            const eng::ContentNode r = p.At("ring");
            // Filled by position: the values must stay in the order in which the ring's fields are
            // declared. Inner, outer and tilt are all floats, so swapping two of them would still
            // compile.
            look.ring = {r.Float("inner"), r.Float("outer"), r.Float("tilt"), r.Color("color")};
        }
        s.planets.push_back(std::move(look));
    }
    // An empty list is refused, so code that receives these settings can count on a first planet.
    if (s.planets.empty()) file.Fail("planets", "lists no planets");
    s.spawnAnimation = file.Curve("spawnAnimation");
    s.bounceAnimation = file.Curve("bounceAnimation");
    return s;
}

ShopSettings ReadShopSettings(const eng::ContentNode& file, const KnownNames& names) {
    ShopSettings s;
    s.basePrice = file.Float("basePrice");
    s.saleIcon = file.Name("saleIcon", names.icons);
    s.title = file.String("title");
    s.endOfShopText = file.String("endOfShopText");
    s.buttonHeight = file.Float("buttonHeight");
    s.buttonSpacing = file.Float("buttonSpacing");
    s.iconScale = file.Float("iconScale");
    s.iconTextureSize = file.Int("iconTextureSize");
    s.iconCameraDistance = file.Float("iconCameraDistance");
    s.quickBuyCameraDistance = file.Float("quickBuyCameraDistance");
    s.iconFieldOfView = file.Float("iconFieldOfView");
    // Zero stands for a field of view that the file does not give. The other camera values of the
    // shop have no such fallback.
    s.quickBuyFieldOfView =
        file.Has("quickBuyFieldOfView") ? file.Float("quickBuyFieldOfView") : 0.0f;
    const eng::ContentNode c = file.At("colors");
    // A reference, not a copy: the colours below are written straight into the settings that are
    // returned.
    ShopColors& k = s.colors;
    k.panel = c.Color("panel");
    k.header = c.Color("header");
    k.button = c.Color("button");
    k.iconBack = c.Color("iconBack");
    k.iconGlow = c.Color("iconGlow");
    k.price = c.Color("price");
    k.priceText = c.Color("priceText");
    k.priceUnaffordable = c.Color("priceUnaffordable");
    k.priceUnaffordableText = c.Color("priceUnaffordableText");
    k.priceLocked = c.Color("priceLocked");
    k.priceLockedText = c.Color("priceLockedText");
    k.silhouette = c.Color("silhouette");
    k.quickBuy = c.Color("quickBuy");
    k.shopButton = c.Color("shopButton");
    k.close = c.Color("close");
    const eng::ContentNode light = file.At("iconLight");
    s.iconLightDirection = light.Vec3("direction");
    s.iconLightColor = light.Color("color");
    s.iconLightIntensity = light.Float("intensity");
    return s;
}

// The stages keep the order of the file, and there is at least one. Names of icons are checked,
// while a stage's mesh and pattern are taken as plain strings without a check here.
SpinnerSettings ReadSpinnerSettings(const eng::ContentNode& file, const KnownNames& names) {
    SpinnerSettings s;
    s.baseResourceGeneration = file.Float("baseResourceGeneration");
    s.ringSecondsPerTurn = file.Float("ringSecondsPerTurn");
    // Zero passes, while a negative number or NaN does not. Code that divides by this value has to
    // deal with the zero itself.
    if (!(s.ringSecondsPerTurn >= 0.0f)) file.Fail("ringSecondsPerTurn", "negative");
    s.decayTime = file.Float("decayTime");
    s.startMaxSpeed = file.Float("startMaxSpeed");
    s.idleSpeed = file.Float("idleSpeed");
    s.baseAmountForLevel = file.Float("baseAmountForLevel");
    s.boostIcon = file.Name("boostIcon", names.icons);
    s.frenzyIcon = file.Name("frenzyIcon", names.icons);
    s.textureSize = file.Int("textureSize");
    s.title = file.String("title");
    s.subtitle = file.String("subtitle");
    s.hintText = file.String("hintText");
    const eng::ContentNode colors = file.At("colors");
    s.background = colors.Color("background");
    s.stage = colors.Color("stage");
    s.upgrade = colors.Color("upgrade");
    s.upgradeText = colors.Color("upgradeText");
    s.spinSparks = colors.Color("spinSparks");
    s.chargeGlow = colors.Color("chargeGlow");
    s.spinnerButton = colors.Color("spinnerButton");
    const eng::ContentNode list = file.List("stages");
    for (std::size_t i = 0, n = file.Count("stages"); i < n; ++i) {
        const eng::ContentNode e = list.Item(i);
        // Filled by position. Name, mesh and pattern are all strings and color and rim are both
        // colours, so a swap within either group would compile and go unnoticed.
        s.stages.push_back({e.String("name"), e.String("mesh"), e.String("pattern"),
                            e.Color("color"), e.Color("rim"), e.Float("scale")});
    }
    if (s.stages.empty()) file.Fail("stages", "lists no spinner stages");
    return s;
}

// The readings and checks are interleaved on purpose of order: a bound that depends on another
// value is tested after both have been read, as with the two spawn delays and the ship's two
// distances.
BonusSettings ReadBonusSettings(const eng::ContentNode& file, const KnownNames& names) {
    BonusSettings s;
    s.minSpawnDelay = file.Float("minSpawnDelay");
    s.maxSpawnDelay = file.Float("maxSpawnDelay");
    if (s.minSpawnDelay <= 0.0f) file.Fail("minSpawnDelay", "must be above 0");
    // Equal delays are allowed and leave a range of a single value. With a minimum of 30, a
    // maximum of 30 passes and 29 is refused.
    if (s.maxSpawnDelay < s.minSpawnDelay)
        file.Fail("maxSpawnDelay", "must not be below minSpawnDelay");
    s.idleGenerationTime = file.Number("idleGenerationTime");
    if (!(s.idleGenerationTime > 0.0)) file.Fail("idleGenerationTime", "must be above 0");
    // At the upper limit of 0.5 the doubled claim comes to exactly 1.0 of what was made; a share
    // of 0.6 would pay 1.2. NaN fails the negated test as well.
    s.welcomeBackShare = file.Float("welcomeBackShare");
    // The advert pays twice the claim: never more than the rings made.
    if (!(s.welcomeBackShare > 0.0f && s.welcomeBackShare <= 0.5f))
        file.Fail("welcomeBackShare", "must be above 0 and at most 0.5");
    s.extraBoostIcon = file.Name("extraBoostIcon", names.icons);
    const eng::ContentNode wormhole = file.At("wormhole");
    s.wormholeSize = wormhole.Float("size");
    s.wormholeCore = wormhole.Color("core");
    s.wormholeSwirl = wormhole.Color("swirl");
    const eng::ContentNode ship = file.At("spaceship");
    s.shipScale = ship.Float("scale");
    s.shipMinDistance = ship.Float("minDistance");
    s.shipSpeed = ship.Float("speed");
    s.shipTrailTime = ship.Float("trailTime");
    // The time of the last key is taken as the length of the animation, so a curve whose only key
    // is at 0 is refused just like a negative length.
    s.shipSpawnAnimation = ship.Curve("spawnAnimation");
    if (s.shipSpawnAnimation.LastKeyTime() <= 0.0f)
        ship.Fail("spawnAnimation", "must last longer than 0 seconds");
    s.shipHull = ship.Color("hull");
    s.shipGlow = ship.Color("glow");
    const eng::ContentNode stage = ship.At("onSpinner");
    s.shipStageScale = stage.Float("scale");
    s.shipStageTilt = stage.Float("tilt");
    s.shipStageMaxDistance = stage.Float("maxDistance");
    if (s.shipStageScale <= 0.0f) stage.Fail("scale", "must be above 0");
    // Compares with the ship's own minimum, which has to be read before this point. An equal value
    // passes and pins the distance to one number.
    if (s.shipStageMaxDistance < s.shipMinDistance)
        stage.Fail("maxDistance", "must not be below spaceship.minDistance");
    const eng::ContentNode star = file.At("star");
    s.starScale = star.Float("scale");
    s.starDistance = star.Float("distance");
    s.starCore = star.Color("core");
    s.marker = file.Color("marker");
    const eng::ContentNode panel = file.At("panel");
    s.panel = panel.Color("background");
    s.panelEdge = panel.Color("edge");
    s.plainButton = panel.Color("plainButton");
    s.adButton = panel.Color("adButton");
    s.adButtonText = panel.Color("adButtonText");
    const eng::ContentNode boost = file.At("extraBoost");
    s.boostButton = boost.Color("button");
    s.extraBoostTitle = boost.String("title");
    s.extraBoostDescription = boost.String("description");
    s.extraBoostAdText = boost.String("adText");
    s.extraBoostHudText = boost.String("hudText");
    return s;
}

// Gives the reward kind names in the order of kUpgradeFlags. Because they come from
// UpgradeTypeName, a flag added to that list is accepted in the content without a change here. The
// list is built afresh on each call, so the readers below keep theirs in a static.
std::vector<std::string> RewardKindNames() {
    std::vector<std::string> names;
    for (UpgradeType flag : kUpgradeFlags)
        names.emplace_back(UpgradeTypeName(flag));
    return names;
}

namespace {
// Hands `read` each key of the object under `key`, every one the name of a reward kind.
template <class Read>
void ForEachKindKey(const eng::ContentNode& file, const char* key, Read&& read) {
    // The walk is over the keys that are present: a kind left out is not reported, and an empty
    // object never calls `read`.
    const eng::ContentNode node = file.At(key);
    for (auto it = node.Json().begin(); it != node.Json().end(); ++it) {
        UpgradeType t = UpgradeType::None;
        if (!ParseUpgradeTypeName(it.key().c_str(), t))
            node.Fail(it.key(), "unknown reward kind \"" + it.key() + "\"");
        // The callback gets the node and the key rather than a value, so the caller picks the
        // type: ReadSunSettings reads an icon name, ReadCentralSettings a colour.
        read(node, t, it.key().c_str());
    }
}

// Packs a list of reward kind names into one set of flags. Two different names give a value with
// both flags set, a name listed twice adds nothing more, and an empty list gives None. Whether
// None is acceptable is left to the caller.
UpgradeType RewardKinds(const eng::ContentNode& node, const char* key) {
    static const std::vector<std::string> known = RewardKindNames();
    UpgradeType kinds = UpgradeType::None;
    const eng::ContentNode list = node.List(key);
    for (std::size_t i = 0, n = node.Count(key); i < n; ++i) {
        UpgradeType t = UpgradeType::None;
        // The result of the parse is not tested, unlike in ForEachKindKey, because NameHere has
        // been given the very names that UpgradeTypeName produces.
        ParseUpgradeTypeName(list.Item(i).NameHere(known).c_str(), t);
        kinds |= t;
    }
    return kinds;
}
}  // namespace

// Levels keep the order of the file and there is at least one. The thresholds and curves are
// copied without range checks; the checks here concern the levels, the offered rewards and the
// direction of the collapse swirl.
SunSettings ReadSunSettings(const eng::ContentNode& file, const KnownNames& names) {
    SunSettings s;
    s.levelUpNote = file.String("levelUpNote");
    s.initialLevelThreshold = file.Number("initialLevelThreshold");
    s.levelUpMultiplier = file.Float("levelUpMultiplier");
    s.fallbackWarmupTime = file.Float("fallbackWarmupTime");
    const eng::ContentNode levels = file.List("levels");
    for (std::size_t i = 0, n = file.Count("levels"); i < n; ++i) {
        const eng::ContentNode l = levels.Item(i);
        // Filled by position, with the level's rewards as the last value. They may be None: a
        // level without rewards is valid.
        s.levels.push_back({l.String("name"), l.Float("scale"), l.Color("color"),
                            l.Color("emission"), l.Float("strength"), l.Float("glow"),
                            RewardKinds(l, "rewards")});
    }
    if (s.levels.empty()) file.Fail("levels", "lists no levels");
    s.offered = RewardKinds(file, "rewardsOffered");
    // In contrast to a single level, the overall offer must hold at least one kind.
    if (s.offered == UpgradeType::None) file.Fail("rewardsOffered", "offers no reward");
    // The lambda takes `s` and the names by reference, which holds because it is used only during
    // this call. The icons end up as pairs of kind and icon name, so a lookup has to allow for a
    // kind that has no pair.
    ForEachKindKey(file, "icons", [&](const eng::ContentNode& icons, UpgradeType t, const char* k) {
        s.icons.emplace_back(t, icons.Name(k, names.icons));
    });
    s.sunScaleUnlockCurve = file.Curve("sunScaleUnlockCurve");
    s.planetScaleCurve = file.Curve("planetScaleCurve");
    const eng::ContentNode w = file.At("warmup");
    // The brace lists from here to the collapse are matched to the fields by position, not by key.
    // Most values are floats, so a new field in a struct needs its reading put in the same place.
    s.warmup = {w.Float("duration"), w.Float("lifetime"), w.Float("rate"), w.Float("radius"),
                w.Float("speed"),    w.Float("size"),     w.Color("color")};
    const eng::ContentNode e = file.At("end");
    s.end = {e.Float("lifetime"), e.Float("speed"), e.Float("size"), e.Int("count"),
             e.Color("color")};
    const eng::ContentNode c = file.At("collapse");
    const eng::ContentNode cw = c.At("wave"), cv = c.At("vortex"), cb = c.At("burst");
    const eng::ContentNode co = c.At("core");
    // The core is laid out like an entry of the levels above, so it takes the same seven values.
    // Its name is fixed here rather than read from the file, and it carries no rewards.
    s.collapse = {{"Blackhole", co.Float("scale"), co.Color("color"), co.Color("emission"),
                   co.Float("strength"), co.Float("glow"), UpgradeType::None},
                  cw.Float("lifetime"),
                  cw.Float("rate"),
                  cw.Float("size"),
                  cw.Color("color"),
                  cv.Float("speed"),
                  cv.Float("rate"),
                  cv.Float("size"),
                  cv.Color("color"),
                  cb.Float("lifetime"),
                  cb.Float("speed"),
                  cb.Float("size"),
                  cb.Int("count"),
                  cb.Color("color"),
                  c.Curve("cameraMoveCurve")};
    // Zero is refused too: -2 passes, while 0 and 2 do not. The test comes after the struct is
    // filled, but reports on the vortex node, where the key stands.
    if (s.collapse.vortexSpeed >= 0.0f)
        cv.Fail("speed", "must be below 0: the swirl falls in towards the sun");
    return s;
}

// Rings keep the order of the file, and at least one is required. Their capacity, radius and speed
// are not range-checked here.
OrbitSettings ReadOrbitSettings(const eng::ContentNode& file, const KnownNames& names) {
    OrbitSettings s;
    const eng::ContentNode rings = file.List("rings");
    for (std::size_t i = 0, n = file.Count("rings"); i < n; ++i) {
        const eng::ContentNode r = rings.Item(i);
        s.rings.push_back({r.Int("capacity"), r.Float("radius"), r.Float("speed"), r.Color("color"),
                           r.Color("fullColor")});
    }
    if (s.rings.empty()) file.Fail("rings", "lists no rings");
    s.lineWidth = file.Float("lineWidth");
    s.pickDistance = file.Float("pickDistance");
    s.lockedMessage = file.String("lockedMessage");
    s.unlockDuration = file.Float("unlockDuration");
    s.unlockFirstOrbitAtStart = file.Bool("unlockFirstOrbitAtStart");
    s.cameraStartScale = file.Float("cameraStartScale");
    s.cameraEndScale = file.Float("cameraEndScale");
    s.boostIcon = file.Name("boostIcon", names.icons);
    const eng::ContentNode p = file.At("placement");
    s.placementColor = p.Color("color");
    s.placementCount = p.Int("count");
    s.placementSpeed = p.Float("speed");
    s.placementSize = p.Float("size");
    s.placementLifetime = p.Float("lifetime");
    return s;
}

}  // namespace scenes

namespace scenes {

// The number of solar levels is read first because the milestones further down are checked against
// it. Milestones keep the order of the file, and the list itself may be empty, but one that is
// listed must have an upgrade.
CentralSettings ReadCentralSettings(const eng::ContentNode& file) {
    static const std::vector<std::string> known = RewardKindNames();
    CentralSettings s;
    s.levels = file.Int("levels");
    if (s.levels < 1) file.Fail("levels", "needs at least one solar level");
    s.startingThreshold = file.Number("startingThreshold");
    // The negated comparison refuses NaN as well as zero and negative thresholds.
    if (!(s.startingThreshold > 0.0)) file.Fail("startingThreshold", "must be above 0");
    s.maxDistance = file.Float("maxDistance");
    s.cameraStart = file.Vec3("cameraStart");
    s.cameraEnd = file.Vec3("cameraEnd");
    s.lookAt = file.Vec3("lookAt");
    s.objectSize = file.Float("objectSize");
    s.lockedColor = file.Color("lockedColor");
    s.sunColor = file.Color("sunColor");
    s.rangeColor = file.Color("rangeColor");
    s.addingColor = file.Color("addingColor");
    s.previewSlots = file.Int("previewSlots");
    // Only the kinds that the file lists get a colour; the result is a list of pairs, not a table
    // with a place for every kind.
    ForEachKindKey(file, "colors",
                   [&](const eng::ContentNode& colors, UpgradeType t, const char* k) {
                       s.colors.emplace_back(t, colors.Color(k));
                   });
    const eng::ContentNode list = file.List("milestones");
    for (std::size_t i = 0, n = file.Count("milestones"); i < n; ++i) {
        const eng::ContentNode m = list.Item(i);
        CentralMilestoneSettings ms;
        ms.level = m.Int("level");
        // Levels count from 1, and the last one is included. With 5 solar levels, 1 to 5 pass,
        // while 0 and 6 are refused.
        if (ms.level < 1 || ms.level > s.levels)
            m.Fail("level", "must be a solar level from 1 to " + std::to_string(s.levels));
        const eng::ContentNode ups = m.List("upgrades");
        for (std::size_t k = 0, c = m.Count("upgrades"); k < c; ++k) {
            const eng::ContentNode u = ups.Item(k);
            CentralUpgradeSettings us;
            // Parses straight into the upgrade's type. Name has been handed the known kinds first,
            // so the parse result is not tested.
            ParseUpgradeTypeName(u.Name("type", known).c_str(), us.type);
            // The type must be set before the amount is checked, since the check below takes both
            // together.
            us.amount = u.Float("amount");
            // The same bounds a saved milestone is held to.
            if (!MilestoneUpgradeManager::IsSavedUpgrade(static_cast<int>(us.type), us.amount))
                u.Fail("amount", "must be from 0 to " +
                                     eng::FormatFloat(MilestoneUpgradeManager::kMaxUpgradeAmount));
            ms.upgrades.push_back(us);
        }
        // Tested after the loop, so it covers a list that is present but empty.
        if (ms.upgrades.empty()) m.Fail("upgrades", "lists no upgrade");
        s.milestones.push_back(std::move(ms));
    }
    return s;
}

}  // namespace scenes
