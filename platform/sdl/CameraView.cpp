/*
 * Copies a camera's matrices, axes and lens values in Build, from which the other methods answer
 * size and visibility questions. Changes to the camera show only after another Build.
 */
#include "platform/sdl/CameraView.h"

#include "platform/Camera.h"
#include "platform/Transform.h"

namespace eng::sdl {

void CameraView::Build(Camera& cam, int w, int h, double seconds, std::int64_t frameCount) {
    camera = &cam;
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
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
    // Planes from the combined matrix (left, right, bottom, top, near, far), normalised.
    const mat4& m = viewProj;
    // glm indexes by column first, so a row is gathered across four columns.
    auto row = [&](int r) { return vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(vec3(planes[i]));
        // Unit normals turn the plane equation into a distance in world units, comparable with a
        // sphere's radius.
        frustum[i] = len > 0.0f ? planes[i] / len : planes[i];
    }
}

float CameraView::PixelsPerUnit(vec3 world) const {
    // Height 1080 and orthoSize 5 give 1080 / 10 = 108 pixels.
    if (orthographic) return static_cast<float>(height) / (2.0f * orthoSize);
    float d = std::max(Depth(world), 1e-3f);
    return static_cast<float>(height) / (2.0f * d * tanHalfFov);
}

// The planes face inwards; a sphere just beyond a corner can still pass.
bool CameraView::SphereVisible(vec3 c, float r) const {
    for (const vec4& p : frustum)
        if (glm::dot(vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace eng::sdl
