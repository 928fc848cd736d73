#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

namespace eng {
class Material;
class Text;
class Transform;
}  // namespace eng
class ProgressionData;
class ResourceManager;
class ShopButtonBehaviour;
class StatTracking;
class NodeManager;

// Sells planets for Matter. One price per planet level; each purchase raises that level's
// price by the factor 1.33, rounded down. A persistent discount (upgrades) and a temporary
// sale (bonus) lower what is charged.
class ShopBehaviour : public eng::Component,
                      public eng::SingleInstance<ShopBehaviour>,
                      public ISaveLoad,
                      public IResettable,
                      public eng::IStateReporter {
    ENG_COMPONENT(ShopBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<StatTracking> statTracking;
    eng::Ref<NodeManager> nodeManager;
    static constexpr float kPriceIncrease = 1.33f;

    ProgressionData* PlanetProgressionData = nullptr;
    // Template of a list button (an inert template object's component).
    ShopButtonBehaviour* shopPlanetButtonTemplate = nullptr;
    ShopButtonBehaviour* quickBuyButton = nullptr;
    // Sprite name on the countdown of a sale.
    std::string saleIcon;
    eng::Transform* shopUIHolder = nullptr;
    std::shared_ptr<eng::Material> planetHiddenMaterial;
    eng::Text* endOfShopLabel = nullptr;
    std::vector<ShopButtonBehaviour*> planetButtons;

    float BasePrice = 0.0f;
    float discountPercentage = 1.0f;
    float saleDiscountPercentage = 1.0f;
    std::vector<double> prices;
    std::vector<double> modifiedPrices;

    // The last amount a purchase took from the ledger (0 before any purchase).
    double lastCharged = 0.0;
    // Level and price of the current quick-buy offer (-1 while nothing is offered).
    int quickBuyLevel = -1;
    double quickBuyPrice = 0.0;

    ShopBehaviour() = default;
    // A copy owns no buttons.
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

    void BuyPlanet(int level);
    double GetPriceForLevel(int level) const;
    // What a purchase at the undiscounted `price` charges with the present discounts.
    double ChargedPrice(double price) const;
    void IncreaseDiscount(float amount);
    void SetTemporaryDiscount(float discountValue, float time);
    void TemporaryDiscount(float amount, float time);
    void UpdatePrices();
    void UpdateUnlockedPlanets(double max);
    void UpdateDisplayedButtons();
    void UpdateQuickBuy();
    void OnLoadFinish();

    // Starting planet level and planet range of the level window.
    int StartingLevel() const;
    int PlanetRange() const;
    int LevelCount() const { return static_cast<int>(prices.size()); }

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override {}
    void Reset() override;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildPrices();
    // A level's price before any purchase.
    double StartPrice(int level) const;
    void CreateButtons();
    double MaxPlanetLevel() const;
    double Matter() const;

    eng::Connection resourceUpdate_, statChange_, onLoad_;
};
