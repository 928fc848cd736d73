/*
 * Converts between world, viewport and screen points and builds the view and projection matrices.
 * The screen variants go through pixelRect and then the viewport variants, so a render target or a
 * moved screen area affects them alike. Viewport points run from 0 to 1 with y up, and their z is
 * the distance along the camera's forward axis.
 */
#include "platform/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

PixelRect Camera::pixelRect() const {
    if (targetTexture) return {0, 0, targetTexture->width, targetTexture->height};
    return ScreenArea::Of(engine());
}
int Camera::pixelWidth() const {
    return pixelRect().width;
}
int Camera::pixelHeight() const {
    return pixelRect().height;
}
float Camera::aspect() const {
    int h = pixelHeight();
    // A target of zero height gives 1 rather than a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    mat4 world = glm::translate(mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The camera looks along its +z but eye space looks down -z, so z is mirrored after the
    // inverse. The object's scale is left out on purpose of position and rotation alone: only
    // those two enter the matrix.
    return glm::scale(mat4(1.0f), vec3(1, 1, -1)) * glm::inverse(world);
}

mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 spans -5 to 5 vertically
        // and -10 to 10 across.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(vec2 vp) const {
    const Transform& t = transform();
    // Maps 0..1 to -1..1, so 0.5 is the centre of the view.
    vec2 ndc = vp * 2.0f - 1.0f;
    Ray r;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        vec3 local(ndc.x * w, ndc.y * h, nearClipPlane);
        r.origin = t.position() + t.rotation() * local;
        r.direction = t.forward();
        return r;
    }
    float tanHalf = std::tan(fieldOfView * Deg2Rad * 0.5f);
    // The z of 1 lets a multiplication by nearClipPlane reach the near plane, so normalising must
    // wait until the origin is set. With a 90 degree view, aspect 1 and near 0.3, viewport (1,
    // 0.5) gives (1, 0, 1) and starts at (0.3, 0, 0.3).
    vec3 dirCam(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    // The ray starts on the near plane, as the usual engines do.
    r.origin = t.position() + t.rotation() * (dirCam * nearClipPlane);
    r.direction = glm::normalize(t.rotation() * dirCam);
    return r;
}

namespace {
vec2 ScreenToViewport(const PixelRect& r, vec2 s) {
    // In a rectangle starting at x 100 and 800 wide, screen x 500 becomes 0.5. The minimum of 1
    // guards against an empty rectangle.
    return vec2((s.x - static_cast<float>(r.x)) / static_cast<float>(std::max(r.width, 1)),
                (s.y - static_cast<float>(r.y)) / static_cast<float>(std::max(r.height, 1)));
}
}  // namespace

Ray Camera::ScreenPointToRay(vec2 s) const {
    return ViewportPointToRay(ScreenToViewport(pixelRect(), s));
}

vec3 Camera::WorldToViewportPoint(vec3 world) const {
    const Transform& t = transform();
    vec3 p = glm::inverse(t.rotation()) * (world - t.position());
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return vec3((p.x / w + 1) * 0.5f, (p.y / h + 1) * 0.5f, p.z);
    }
    float tanHalf = std::tan(fieldOfView * Deg2Rad * 0.5f);
    // Only the divisor is replaced at zero depth; the returned z stays the real one, and is
    // negative behind the camera.
    float z = p.z != 0.0f ? p.z : 1e-6f;
    vec2 ndc(p.x / (z * tanHalf * aspect()), p.y / (z * tanHalf));
    return vec3((ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, p.z);
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
    vec3 v = WorldToViewportPoint(world);
    const PixelRect r = pixelRect();
    return vec3(static_cast<float>(r.x) + v.x * static_cast<float>(r.width),
                static_cast<float>(r.y) + v.y * static_cast<float>(r.height), v.z);
}

vec3 Camera::ViewportToWorldPoint(vec3 vp) const {
    const Transform& t = transform();
    vec2 ndc = vec2(vp) * 2.0f - 1.0f;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return t.position() + t.rotation() * vec3(ndc.x * w, ndc.y * h, vp.z);
    }
    float tanHalf = std::tan(fieldOfView * Deg2Rad * 0.5f);
    // The visible half-width grows with depth, so x and y scale by z. With a 90 degree view and
    // aspect 1, (1, 0.5, 10) lies at (10, 0, 10) in camera space.
    vec3 local(ndc.x * tanHalf * aspect() * vp.z, ndc.y * tanHalf * vp.z, vp.z);
    return t.position() + t.rotation() * local;
}

vec3 Camera::ScreenToWorldPoint(vec3 s) const {
    return ViewportToWorldPoint(vec3(ScreenToViewport(pixelRect(), vec2(s)), s.z));
}

void Camera::OnEnable() {
    engine().RegisterCamera(this);
}
void Camera::OnDisable() {
    engine().UnregisterCamera(this);
}
// Destruction unregisters as well, so the engine can get this call for a camera that was already
// disabled.
void Camera::OnDestroy() {
    engine().UnregisterCamera(this);
}

}  // namespace eng
