#pragma once
#include <memory>

#include "platform/Component.h"

namespace eng {
class Camera;
class Image;
class Light;
class RectTransform;
struct RenderTexture;
}  // namespace eng

// The small 3-D planet on a shop button. A camera under the button's icon looks at the model
// (shop-icon layer only) and draws it into a picture of its own that the icon image shows. The
// camera only draws while the icon is inside the list's visible area.
class ShopIconView : public eng::Component {
    ENG_COMPONENT(ShopIconView)
public:
    eng::Camera* iconCamera = nullptr;
    eng::Image* iconImage = nullptr;
    int textureSize = 0;  // from content/shop.json
    // The scrolling list's visible area; null: always drawn.
    eng::RectTransform* viewport = nullptr;
    // An optional light of the icon's own, with its reach in the icon's local units (the
    // interface's scale changes with the screen, a light's range does not by itself).
    eng::Light* iconLight = nullptr;
    float lightRange = 10.0f;

    ShopIconView() = default;
    // A copy draws into a picture of its own.
    void OnCloned() override;

    const std::shared_ptr<eng::RenderTexture>& texture() const { return texture_; }

    void Awake() override;
    void LateUpdate() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    std::shared_ptr<eng::RenderTexture> texture_;
};
