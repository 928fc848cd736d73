#include "platform/gl/CameraView.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Transform.h"

namespace eng::gl {

void CameraView::Build(Camera& cam, PixelRect picture, double seconds, std::int64_t frameCount) {
    camera = &cam;
    x = picture.x;
    y = picture.y;
    width = picture.width > 0 ? picture.width : 1;
    height = picture.height > 0 ? picture.height : 1;
    view = cam.worldToCameraMatrix();
    proj = cam.projectionMatrix();
    viewProj = proj * view;
    const Transform& t = cam.transform();
    position = t.position();
    forward = t.forward();
    right = t.right();
    up = t.up();
    orthographic = cam.orthographic;
    tanHalfFov = std::tan(cam.fieldOfView * Deg2Rad * 0.5f);
    orthoSize = cam.orthographicSize;
    cullingMask = cam.cullingMask;
    time = seconds;
    frame = frameCount;
    UpdateFrustum();
}

void CameraView::Widen(int targetW, int targetH) {
    targetW = std::max(targetW, 1);
    targetH = std::max(targetH, 1);
    // The picture's pixels keep their size and place; the view grows around them.
    const float sx = static_cast<float>(targetW) / static_cast<float>(width);
    const float sy = static_cast<float>(targetH) / static_cast<float>(height);
    const float cx = (static_cast<float>(x) + 0.5f * static_cast<float>(width)) /
                         static_cast<float>(targetW) * 2.0f -
                     1.0f;
    const float cy = (static_cast<float>(y) + 0.5f * static_cast<float>(height)) /
                         static_cast<float>(targetH) * 2.0f -
                     1.0f;
    // Clip space of the picture to clip space of the whole target; the offset rides on w
    // (x' = x / sx + cx * w), so it survives the perspective divide.
    mat4 toTarget(1.0f);
    toTarget[0][0] = 1.0f / sx;
    toTarget[1][1] = 1.0f / sy;
    toTarget[3][0] = cx;
    toTarget[3][1] = cy;
    proj = toTarget * proj;
    viewProj = proj * view;
    x = y = 0;
    width = targetW;
    height = targetH;
    tanHalfFov *= sy;
    orthoSize *= sy;
    UpdateFrustum();
}

void CameraView::UpdateFrustum() {
    // Planes from the combined matrix (left, right, bottom, top, near, far), normalised.
    const mat4& m = viewProj;
    auto row = [&](int r) { return vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(vec3(planes[i]));
        frustum[i] = len > 0.0f ? planes[i] / len : planes[i];
    }
}

float CameraView::PixelsPerUnit(vec3 world) const {
    if (orthographic) return static_cast<float>(height) / (2.0f * orthoSize);
    float d = std::max(Depth(world), 1e-3f);
    return static_cast<float>(height) / (2.0f * d * tanHalfFov);
}

bool CameraView::SphereVisible(vec3 c, float r) const {
    for (const vec4& p : frustum)
        if (glm::dot(vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace eng::gl
