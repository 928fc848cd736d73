#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/render/Mesh.h"

namespace eng {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
    ENG_COMPONENT(MeshFilter)
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace eng
