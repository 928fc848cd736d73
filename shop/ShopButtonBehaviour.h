#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"

namespace eng {
class Button;
class Image;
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
class AudioManager;

enum class ButtonType { Planet = 0, Upgrade = 1 };

// One buy button of the planet shop: a list button per planet level, or the quick-buy button.
// Shows the planet's name, price, yield and mass with a small model, is clickable only while
// the player can pay, and stays a silhouette reading "Locked" until the level is reached. Its
// price tag's colour says which of the three it is now: buyable, too dear, or locked.
class ShopButtonBehaviour : public eng::Component {
    ENG_COMPONENT(ShopButtonBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<AudioManager> audioManager;
    // Models of shop icons are drawn on this layer by the icons' own cameras.
    static constexpr int kIconLayer = 9;
    // The silhouette look of locked planet models; set by the shop.
    static inline std::shared_ptr<eng::Material> HiddenMaterial;
    // What the price tag shows.
    enum class Look { Buyable, Unaffordable, Locked };
    struct TagColors {
        eng::vec4 tag;
        eng::vec4 text;
    };

    eng::Button* button = nullptr;
    eng::Text* priceLabel = nullptr;
    eng::Text* nameLabel = nullptr;
    // Optional labels: a button without one skips it.
    eng::Text* rateLabel = nullptr;
    eng::Text* levelLabel = nullptr;
    eng::Text* massLabel = nullptr;
    eng::Transform* iconTransform = nullptr;
    // Optional: the price tag behind priceLabel and the Matter icon on it, coloured by Look
    // (the icon takes the text's colour).
    eng::Image* priceTag = nullptr;
    eng::Image* priceIcon = nullptr;
    TagColors buyableColors{};
    TagColors unaffordableColors{};
    TagColors lockedColors{};
    // A list model reaching further than this from the icon's centre (icon units) is shrunk
    // to fit its picture; 0 leaves models as they are.
    float iconFitRadius = 0.0f;

    int level = 0;
    double currentPrice = 0.0;
    ButtonType type = ButtonType::Planet;
    eng::MeshFilter* placeholderMeshFilter = nullptr;
    eng::MeshRenderer* placeholderMeshRenderer = nullptr;
    bool unlocked = false;
    bool bought = false;

    ShopButtonBehaviour() = default;
    // A copy has no placeholder of its own yet.
    void OnCloned() override;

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
    Look CurrentLook() const { return look_; }
    // The planet list's name for the level ("Planet N" when the list has no such level).
    std::string PlanetName() const;

    void Awake() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    void SetClick(ShopBehaviour* shop, int planetLevel, bool clickSound);
    void OnResourceUpdate();
    void ShowRate();
    void ApplyLook();
    const PlanetBehaviour* LevelTemplate() const;
    void FitModel(eng::GameObject& model) const;

    ShopBehaviour* shop_ = nullptr;
    // The quick buy's offered template; list buttons look theirs up by level.
    const PlanetBehaviour* offered_ = nullptr;
    eng::GameObject* model_ = nullptr;
    double shownRate_ = -1.0;
    Look look_ = Look::Locked;
    eng::Connection resourceUpdate_;
};
