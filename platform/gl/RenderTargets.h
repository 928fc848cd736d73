#pragma once
// Framebuffers: one per RenderTexture that a camera draws into (found again by name for
// "rt:<name>" sprites and textures).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
struct RenderTexture;
}

namespace eng::gl {

class RenderTargets {
public:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
        std::string name;
        std::weak_ptr<RenderTexture> owner;
        // What the picture in it was drawn from, when a camera may keep it (see
        // GlRenderer::KeepsPicture); emptied whenever the picture is made anew.
        std::vector<float> still;
        bool stillValid = false;
    };

    // The target for a camera's texture (made or resized as needed); sets its frontHandle.
    Target* Get(const std::shared_ptr<RenderTexture>& rt, std::int64_t frame);
    // A texture drawn into recently, by name; 0 when there is none.
    unsigned Find(std::string_view name, int* width, int* height) const;

    void Trim(std::int64_t frame);
    void Release();

private:
    static bool Make(Target& t, int w, int h, bool depth);
    static void Free(Target& t);
    std::vector<std::unique_ptr<Target>> targets_;
};

}  // namespace eng::gl
