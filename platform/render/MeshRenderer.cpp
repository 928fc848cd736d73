/*
 * The MeshFilter is looked up afresh on each call, so swapping its mesh or removing it shows at
 * once in the drawn mesh and bounds.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace eng {

const Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform().position(), vec3(0.0f));
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace eng
