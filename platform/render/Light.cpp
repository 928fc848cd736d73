/*
 * Lists the light in its engine's RenderRegistry from enable until disable or destroy; direction
 * and position are read live from the transform, not stored.
 */
#include "platform/render/Light.h"

#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace eng {

vec3 Light::direction() const {
    return transform().forward();
}
vec3 Light::position() const {
    return transform().position();
}

void Light::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Of(engine()).Remove(this);
}
void Light::OnDestroy() {
    RenderRegistry::Of(engine()).Remove(this);
}

}  // namespace eng
