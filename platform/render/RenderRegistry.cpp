/*
 * Hands out the registry kept as an engine service, creating it on the first call so later callers
 * share the same lists.
 */
#include "platform/render/RenderRegistry.h"

#include <memory>

#include "platform/Engine.h"

namespace eng {

RenderRegistry& RenderRegistry::Of(Engine& engine) {
    if (auto* r = engine.Service<RenderRegistry>()) return *r;
    auto made = std::make_shared<RenderRegistry>();
    RenderRegistry* raw = made.get();
    engine.SetService<RenderRegistry>(std::move(made));
    return *raw;
}

}  // namespace eng
