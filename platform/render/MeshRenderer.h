#pragma once
#include "platform/render/Renderer.h"

namespace eng {

class Mesh;

// Draws the mesh of the MeshFilter on its object with its materials. Meshes are one part, so
// every material slot draws the whole mesh (slots after the first as overlay passes).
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
