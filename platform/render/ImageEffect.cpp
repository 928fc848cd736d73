/*
 * Lists the effect in its engine's RenderRegistry from enable until disable or destroy, and looks
 * up the sibling camera afresh on each call.
 */
#include "platform/render/ImageEffect.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace eng {

Camera* ImageEffect::camera() const {
    return GetComponent<Camera>();
}

void ImageEffect::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
}
void ImageEffect::OnDisable() {
    RenderRegistry::Of(engine()).Remove(this);
}
void ImageEffect::OnDestroy() {
    RenderRegistry::Of(engine()).Remove(this);
}

}  // namespace eng
