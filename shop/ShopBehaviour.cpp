/*
 * Prices and sells planets. prices holds the undiscounted price of each level, which a purchase
 * raises and Save stores; modifiedPrices is worked out from it with both discounts applied, and is
 * what the player pays. Changes in resources or in the highest planet level and a finished load
 * arrive as events and refresh the list buttons and the quick-buy button. Code that changes prices
 * or a discount must work out modifiedPrices again, or the player is charged an outdated amount.
 */
#include "shop/ShopBehaviour.h"

#include <cmath>
#include <string_view>

#include "core/RunState.h"
#include "core/SaveManager.h"
#include "core/SavedText.h"
#include "core/StatTracking.h"
#include "core/TimerHandler.h"
#include "economy/EconomyRules.h"
#include "economy/ResourceManager.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/PlanetRules.h"
#include "planets/ProgressionData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Text.h"
#include "shop/ShopButtonBehaviour.h"

namespace {
constexpr const char* kMaxPlanetLevel = "MaxPlanetLevel";

// A look-only copy of a planet: its meshes and materials, without the planet's behaviour,
// colliders or anything else that would take part in play.
eng::GameObject* CopyLook(eng::Engine& engine, const eng::GameObject& src, eng::Transform* parent) {
    eng::GameObject* dst = engine.CreateObject(src.name, parent);
    // Local values, so the copy sits in its new parent as the source sat in its own; the recursion
    // below does the same for each child.
    dst->transform().localPosition = src.transform().localPosition;
    dst->transform().localRotation = src.transform().localRotation;
    dst->transform().localScale = src.transform().localScale;
    if (auto* mesh = src.GetComponent<eng::MeshFilter>())
        dst->AddComponent<eng::MeshFilter>()->mesh = mesh->mesh;
    if (auto* look = src.GetComponent<eng::MeshRenderer>())
        dst->AddComponent<eng::MeshRenderer>()->materials = look->materials;
    for (eng::Transform* ch : src.transform().children())
        CopyLook(engine, *ch->gameObject(), &dst->transform());
    return dst;
}
}  // namespace

void ShopBehaviour::References(eng::ReferenceVisitor& refs) {
    refs(shopPlanetButtonTemplate, quickBuyButton, shopUIHolder, endOfShopLabel);
}

void ShopBehaviour::OnCloned() {
    // The copied pointers belong to the original's buttons; the clone makes its own in
    // CreateButtons.
    planetButtons.clear();
}

void ShopBehaviour::Awake() {
    // An instance that is turned away stops here, before it subscribes to anything or creates
    // buttons.
    if (!RegisterInstance(this)) return;
    // Shared by the buttons, so it is set before CreateButtons sets them up.
    ShopButtonBehaviour::HiddenMaterial = planetHiddenMaterial;
    if (ResourceManager* ledger = resourceManager.get())
        resourceUpdate_ = ledger->OnResourceUpdate.Subscribe([this] { UpdateQuickBuy(); });
    if (StatTracking* stats = statTracking.get())
        statChange_ = stats->SubscribeToStatChangeEvent(
            kMaxPlanetLevel, [this](double v) { UpdateUnlockedPlanets(v); });
    onLoad_ = SaveManager::OnLoad.Subscribe([this] { OnLoadFinish(); });

    // The order matters: CreateButtons reads the prices made here. modifiedPrices begins as a
    // plain copy; rounding and discounts come with UpdatePrices.
    BuildPrices();
    modifiedPrices = prices;
    CreateButtons();
    // The buttons were added to the holder after the label, so it is moved behind them again.
    if (endOfShopLabel) endOfShopLabel->transform().SetAsLastSibling();
}

void ShopBehaviour::Start() {
    UpdateUnlockedPlanets(MaxPlanetLevel());
    UpdateQuickBuy();
}

void ShopBehaviour::OnDestroy() {
    // The handlers capture this, so they must be disconnected before the shop is gone.
    resourceUpdate_.Reset();
    statChange_.Reset();
    onLoad_.Reset();
    UnregisterInstance(this);
}

void ShopBehaviour::BuildPrices() {
    int levels = PlanetProgressionData ? PlanetProgressionData->GetNumberOfLevels() : 0;
    prices.assign(static_cast<std::size_t>(levels), 0.0);
    for (int i = 0; i < levels; ++i)
        prices[static_cast<std::size_t>(i)] = StartPrice(i);
}

// Level 0 costs BasePrice, as the power is then 1. Load calls this again to judge saved prices, so
// a change to the formula or its precision also changes which saved values are accepted.
double ShopBehaviour::StartPrice(int level) const {
    // Single precision, then widened: large levels carry the float's rounding.
    float power = static_cast<float>(std::pow(economy::kLevelPriceFactor, level));
    float price = BasePrice * power;
    return static_cast<double>(price);
}

void ShopBehaviour::CreateButtons() {
    planetButtons.clear();
    if (!PlanetProgressionData || !shopPlanetButtonTemplate || !shopUIHolder) {
        eng::Log::Warning("Shop has no button template, holder or planet list: no list buttons");
        return;
    }
    for (int i = 0; i < LevelCount(); ++i) {
        ShopButtonBehaviour* b = engine().Instantiate(shopPlanetButtonTemplate, shopUIHolder);
        if (!b) continue;
        // Names count from 1, levels from 0: level 0 is "Planet 1".
        b->gameObject()->name = "Planet " + eng::FormatInt(i + 1);
        eng::GameObject* model = nullptr;
        if (const PlanetBehaviour* planet = PlanetProgressionData->GetObjectForLevel(i))
            model = CopyLook(engine(), *planet->gameObject(), b->iconTransform);
        b->SetupPlanetButton(this, model, i, prices[static_cast<std::size_t>(i)]);
        planetButtons.push_back(b);
    }
}

double ShopBehaviour::MaxPlanetLevel() const {
    StatTracking* stats = statTracking.get();
    // Without the stats the highest level is 0, which still leaves the first planet unlocked.
    return stats ? stats->GetStat(kMaxPlanetLevel) : 0.0;
}

double ShopBehaviour::Matter() const {
    ResourceManager* ledger = resourceManager.get();
    return ledger ? ledger->GetResourceAmount(Resource::Matter) : 0.0;
}

int ShopBehaviour::StartingLevel() const {
    return RunState::CurrentStartingPlanetLevel();
}

int ShopBehaviour::PlanetRange() const {
    const RunState* run = RunState::Current();
    // Outside a run the rules' standard range applies.
    return run ? run->PlanetRange() : planets::kPlanetRange;
}

void ShopBehaviour::BuyPlanet(int level) {
    if (level < 0 || level >= LevelCount()) {
        eng::Log::Warning("No planet of level " + eng::FormatInt(level) + " in the shop");
        return;
    }
    NodeManager* grid = nodeManager.get();
    // Payment comes last among the checks, so matter is taken only when there is a free node for
    // the planet.
    if (!grid || !grid->NodeAvailable()) return;
    ResourceManager* ledger = resourceManager.get();
    const auto i = static_cast<std::size_t>(level);
    double charge = modifiedPrices[i];
    if (!ledger || !ledger->RemoveResource(charge, Resource::Matter)) return;
    lastCharged = charge;
    grid->SpawnPlanet(PlanetProgressionData->GetObjectForLevel(level));

    // The undiscounted price is raised and the discounts are applied to the result, so a purchase
    // during a sale does not carry the sale into later prices.
    prices[i] = std::floor(prices[i] * static_cast<double>(kPriceIncrease));
    modifiedPrices[i] = ChargedPrice(prices[i]);
    if (i < planetButtons.size() && planetButtons[i])
        planetButtons[i]->UpdatePlanetUI(modifiedPrices[i]);
    UpdateQuickBuy();
}

double ShopBehaviour::ChargedPrice(double price) const {
    // Both factors are the share still to be paid, not the share taken off: a price of 101 at 0.75
    // and 0.5 is 37.875, charged as 37.
    double charged = std::floor(price * static_cast<double>(discountPercentage) *
                                static_cast<double>(saleDiscountPercentage));
    // Discounts that add up past 100% make planets free, never a payment to the player.
    return std::max(0.0, charged);
}

double ShopBehaviour::GetPriceForLevel(int level) const {
    if (level < 0 || level >= static_cast<int>(modifiedPrices.size())) return 0.0;
    return modifiedPrices[static_cast<std::size_t>(level)];
}

void ShopBehaviour::IncreaseDiscount(float amount) {
    // Discounts are subtracted, not multiplied: two of 0.25 take a factor of 1 to 0.5, not 0.5625.
    discountPercentage -= amount;
    UpdatePrices();
}

void ShopBehaviour::SetTemporaryDiscount(float discountValue, float time) {
    TemporaryDiscount(discountValue, time);
}

void ShopBehaviour::TemporaryDiscount(float amount, float time) {
    saleDiscountPercentage -= amount;
    UpdatePrices();
    // The countdown may outlast the shop, so its action holds a Ref and does nothing once the shop
    // is gone.
    eng::Ref<ShopBehaviour> self(this);
    TimerAction end = [self, amount] {
        if (ShopBehaviour* shop = self.get()) {
            // Gives back only this sale's own amount, so sales may overlap: from 1, sales of 0.25
            // and 0.5 leave 0.25, and the end of the first brings it to 0.5.
            shop->saleDiscountPercentage += amount;
            shop->UpdatePrices();
        }
    };
    TimerHandler::Countdown(*this, time, saleIcon, {std::move(end)}, "the sale");
}

void ShopBehaviour::UpdatePrices() {
    for (std::size_t i = 0; i < prices.size(); ++i) {
        if (i >= modifiedPrices.size()) modifiedPrices.resize(prices.size());
        modifiedPrices[i] = ChargedPrice(prices[i]);
        // Locked buttons are passed over; UpdateUnlockedPlanets gives them the current price when
        // they unlock.
        if (i < planetButtons.size() && planetButtons[i] && planetButtons[i]->IsUnlocked())
            planetButtons[i]->UpdatePlanetUI(modifiedPrices[i]);
    }
    // Comes after the loop because the choice compares prices across the whole window.
    UpdateQuickBuy();
}

void ShopBehaviour::UpdateUnlockedPlanets(double max) {
    for (std::size_t i = 0; i < planetButtons.size(); ++i) {
        // max is itself a level counted from 0 and is included: 2 unlocks buttons 0, 1 and 2.
        // Buttons beyond it are left as they are, not locked again.
        if (static_cast<double>(i) > max) break;
        ShopButtonBehaviour* b = planetButtons[i];
        if (!b) continue;
        // A button unlocked now shows what a purchase charges today, not the price it was
        // given while locked (discounts may have changed since).
        if (!b->IsUnlocked() && i < modifiedPrices.size()) b->currentPrice = modifiedPrices[i];
        b->Unlock();
    }
    UpdateQuickBuy();
}

void ShopBehaviour::UpdateDisplayedButtons() {
    const int s = StartingLevel();
    const int range = PlanetRange();
    for (ShopButtonBehaviour* b : planetButtons) {
        if (!b) continue;
        // The window leaves out its upper end: start 3 with range 5 shows levels 3 to 7.
        bool inside = b->level >= s && b->level < s + range;
        b->gameObject()->SetActive(inside);
    }
    // With 10 levels, start 5 and range 5 reach 10, so the window holds the last level and the
    // label goes.
    if (endOfShopLabel && s + range >= LevelCount()) endOfShopLabel->gameObject()->SetActive(false);
}

void ShopBehaviour::UpdateQuickBuy() {
    if (!quickBuyButton || modifiedPrices.empty() || !PlanetProgressionData) return;
    const int s = StartingLevel();
    int top = s + PlanetRange() - 1;
    // The window must not pass the last level the planet list holds.
    top = std::min(top, static_cast<int>(modifiedPrices.size()) - 1);
    // The run starts past the last level, so there is nothing to offer.
    if (top < s) return;
    const double matter = Matter();
    const double reached = MaxPlanetLevel();
    int cheapest = top;
    int offer = -1;
    // Searches downwards for the highest level both reached and affordable. With prices 10, 20,
    // 40, 80 for levels 0 to 3, all reached, 50 matter offers level 2; 5 matter finds none, and
    // cheapest ends at level 0. cheapest is complete only if the loop runs through, which is the
    // one case that uses it. Equal prices keep the higher level.
    for (int L = top; L >= s; --L) {
        const double price = modifiedPrices[static_cast<std::size_t>(L)];
        if (matter >= price && reached >= L) {
            offer = L;
            break;
        }
        if (price < modifiedPrices[static_cast<std::size_t>(cheapest)]) cheapest = L;
    }
    if (offer < 0) {
        // Nothing is affordable and the cheapest planet has not been reached either: the button
        // keeps what it showed.
        if (reached < cheapest) return;
        offer = cheapest;
    }
    const double price = modifiedPrices[static_cast<std::size_t>(offer)];
    // Resource changes call this often, so the full setup is kept for a real change. The button's
    // own level and lock are tested too, since quickBuyLevel alone does not prove what the button
    // shows.
    if (offer == quickBuyLevel && quickBuyButton->level == offer && quickBuyButton->IsUnlocked()) {
        // Same planet on offer: refresh what changes without rebuilding the button.
        quickBuyPrice = price;
        quickBuyButton->UpdatePlanetUI(price);
        quickBuyButton->UpdateButtonInteractability();
        return;
    }
    quickBuyLevel = offer;
    quickBuyPrice = price;
    quickBuyButton->SetupPlanetButton(this, PlanetProgressionData->GetObjectForLevel(offer), offer,
                                      price);
}

// Load fills only prices, so UpdatePrices has to bring modifiedPrices into line here. Unlocking
// comes last, so that newly unlocked buttons take those fresh prices.
void ShopBehaviour::OnLoadFinish() {
    UpdateQuickBuy();
    UpdatePrices();
    UpdateDisplayedButtons();
    UpdateUnlockedPlanets(MaxPlanetLevel());
}

void ShopBehaviour::Save(SaveDataWrapper& saveData) {
    std::string text;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        if (i > 0) text += ',';
        // The undiscounted prices are stored; with the charged ones, UpdatePrices would take the
        // discounts off a second time after a load.
        text += eng::FormatDouble(prices[i]);
    }
    saveData.Add("prices", text);
}

void ShopBehaviour::Load(LoadDataWrapper loadedData) {
    std::string text;
    if (!saved::Text(loadedData, "prices", text) || text.empty()) return;
    const std::vector<std::string_view> parts = saved::Split(text, ',');
    // A shorter list is accepted: levels without an entry keep the price they have.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i >= prices.size()) {
            eng::Log::Warning(
                "Saved prices hold " + eng::FormatInt(static_cast<long long>(parts.size())) +
                " entries for " + eng::FormatInt(static_cast<long long>(prices.size())) +
                " planet levels; the rest were skipped.");
            break;
        }
        // A price only ever rises from the level's start price; a bad one keeps that price.
        const int level = static_cast<int>(i);
        // The file keeps 15 significant digits, so a start price may come back a hair off
        // itself (below it, too): that is still the start price, not a bad one.
        const double start = StartPrice(level);
        // Rounding to 15 significant digits moves a value by at most 5 parts in 10^15, so this
        // covers it with room to spare: a start price of 1000 allows 0.00000000001 either way.
        const double slack = start * 1e-14;
        double value = 0.0;
        if (saved::Amount(parts[i], value, start - slack)) {
            prices[i] = std::fabs(value - start) <= slack ? start : value;
            continue;
        }
        saved::LogBadValue("prices " + eng::FormatInt(level), parts[i],
                           "the level keeps its start price");
        // Set outright, since a purchase before the load may already have raised this price.
        prices[i] = StartPrice(level);
    }
}

// Only the purchases' increases are undone; both discount factors stay and are applied to the
// fresh prices.
void ShopBehaviour::Reset() {
    BuildPrices();
    UpdatePrices();
}

void ShopBehaviour::ReportState(nlohmann::json& state) const {
    nlohmann::json shop;
    // These are the charged prices, discounts included, not the ones Save writes.
    shop["prices"] = modifiedPrices;
    shop["discount"] = discountPercentage;
    shop["sale"] = saleDiscountPercentage;
    shop["charged"] = lastCharged;
    shop["quickBuy"] = {{"level", quickBuyLevel}, {"price", quickBuyPrice}};
    nlohmann::json offered = nlohmann::json::array();
    for (const ShopButtonBehaviour* b : planetButtons)
        if (b && b->gameObject()->activeSelf()) offered.push_back(b->level);
    shop["offered"] = offered;
    nlohmann::json unlocked = nlohmann::json::array();
    for (const ShopButtonBehaviour* b : planetButtons)
        if (b && b->IsUnlocked()) unlocked.push_back(b->level);
    shop["unlocked"] = unlocked;
    state["shop"] = shop;
}
