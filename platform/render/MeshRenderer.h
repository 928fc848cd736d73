#pragma once
#include "platform/render/Renderer.h"

namespace eng {

class Mesh;

// Draws the mesh of the MeshFilter on its object with its materials (material i on sub-mesh i;
// a single-part mesh is drawn once per material slot, as an overlay pass).
class MeshRenderer : public Renderer {
    ENG_COMPONENT(MeshRenderer)
public:
    RendererKind kind() const override { return RendererKind::Mesh; }
    // The mesh's box in world space; an empty box at the object's position without a mesh.
    Bounds bounds() const override;
    // The MeshFilter's mesh, or null.
    const Mesh* mesh() const;
};

}  // namespace eng
