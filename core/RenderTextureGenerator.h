#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class Camera;
class Image;
struct RenderTexture;
}  // namespace eng

// Gives a camera a screen-sized picture to draw into and shows that picture in an image.
class RenderTextureGenerator : public eng::Component {
    ENG_COMPONENT(RenderTextureGenerator)
public:
    eng::Ref<eng::Camera> input;
    eng::Ref<eng::Image> output;
    std::shared_ptr<eng::RenderTexture> texture;

    void Awake() override;
    void References(eng::ReferenceVisitor& refs) override;
};
