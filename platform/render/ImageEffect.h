#pragma once
// A full-screen pass drawn through `material` after the camera on the same object has drawn
// the scene (for example the tutorial's "Fog"). Subclasses decide per frame whether to draw
// (ShouldDraw) and set the material's properties in their own Update / LateUpdate.
// An effect on a camera that clears covers the whole screen, the sky around the camera's
// picture included; one on a camera that draws over others only that picture.
#include <climits>
#include <memory>

#include "platform/Component.h"
#include "platform/render/Material.h"

namespace eng {

class Camera;

class ImageEffect : public Component {
    ENG_COMPONENT(ImageEffect)
public:
    static constexpr int kNoOverlays = INT_MIN;

    std::shared_ptr<Material> material;
    // Overlay canvases whose sortingOrder is below this are covered too: they are drawn
    // before the effect, the others after it. kNoOverlays: every overlay stays on top.
    int coversOverlaysBelow = kNoOverlays;

    // Drawn this frame: enabled, active, with a material. Subclasses may also pass the image
    // through unchanged.
    virtual bool ShouldDraw() const { return isActiveAndEnabled() && material != nullptr; }
    // The camera it follows (on the same object), or null.
    Camera* camera() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
