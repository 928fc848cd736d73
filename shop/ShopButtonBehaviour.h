#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace eng {
class Button;
class Material;
class MeshFilter;
class MeshRenderer;
class Text;
class Transform;
class GameObject;
}  // namespace eng
class PlanetBehaviour;
class ResourceManager;
class ShopBehaviour;

enum class ButtonType { Planet = 0, Upgrade = 1 };

// One buy button of the planet shop: a list button per planet level, or the quick-buy button.
// Shows the planet's name, price, yield and mass with a small model, is clickable only while
// the player can pay, and stays a silhouette reading "Locked" until the level is reached.
class ShopButtonBehaviour : public eng::Component {
    ENG_COMPONENT(ShopButtonBehaviour)
public:
    // Models of shop icons are drawn on this layer by the icons' own cameras.
    static constexpr int kIconLayer = 9;
    // The silhouette look of locked planet models; set by the shop.
    static inline std::shared_ptr<eng::Material> HiddenMaterial;

    eng::Button* button = nullptr;
    eng::Text* priceLabel = nullptr;
    eng::Text* nameLabel = nullptr;
    // Optional labels: a button without one skips it.
    eng::Text* rateLabel = nullptr;
    eng::Text* levelLabel = nullptr;
    eng::Text* massLabel = nullptr;
    eng::Transform* iconTransform = nullptr;

    int level = 0;
    double currentPrice = 0.0;
    ButtonType type = ButtonType::Planet;
    eng::MeshFilter* placeholderMeshFilter = nullptr;
    eng::MeshRenderer* placeholderMeshRenderer = nullptr;
    bool unlocked = false;
    bool bought = false;

    ShopButtonBehaviour() = default;
    // A copy is not subscribed to the ledger and has no placeholder of its own yet.
    ShopButtonBehaviour(const ShopButtonBehaviour& o);

    // A list button (locked) with its own model, a scene object made for this button.
    void SetupPlanetButton(ShopBehaviour* shop, eng::GameObject* iconModel, int planetLevel,
                           double price);
    // The quick-buy button (unlocked) showing the template's look.
    void SetupPlanetButton(ShopBehaviour* shop, const PlanetBehaviour* planetTemplate,
                           int planetLevel, double price);
    // An unlocked button without a model.
    void SetupPlanetButton(ShopBehaviour* shop, int planetLevel, double price);

    void UpdatePlanetUI(double price);
    void Unlock();
    void UpdateButtonInteractability();
    bool IsUnlocked() const { return unlocked; }

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const eng::CloneMap& m) override;

private:
    void SetClick(ShopBehaviour* shop, int planetLevel, bool clickSound);
    void Unsubscribe();

    ShopBehaviour* shop_ = nullptr;
    eng::EventHandle resourceHandle_ = 0;
    eng::Ref<ResourceManager> subscribedLedger_;
    bool subscribed_ = false;
};
