#pragma once
// Draws what one camera sees of the world: meshes (by material), lines, trails, particles and
// the glow around emissive bodies; opaque things front to back with depth, blended things
// back to front. Things drawn by other painters (world texts, canvases in the world) join the
// blended list through AddExternal.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <map>
#include <unordered_set>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/render/Particle.h"
#include "platform/render/TrailRenderer.h"
#include "platform/gl/CameraView.h"
#include "platform/gl/FxBatch.h"
#include "platform/gl/MeshCache.h"
#include "platform/gl/ShaderProgram.h"

namespace eng {
class Engine;
class Material;
class Mesh;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class Renderer;
}  // namespace eng

namespace eng::gl {

class ScenePainter {
public:
    // Draws an external item (kind and pointer as given to AddExternal).
    using ExternalDraw = std::function<void(int kind, void* item, const CameraView& view)>;
    // Resolves "rt:<name>" texture names to GL textures (0 when unknown).
    using TextureLookup = std::function<unsigned(std::string_view name)>;

    bool Init();
    void Release();
    void SetExternalDraw(ExternalDraw fn) { external_ = std::move(fn); }
    void SetTextureLookup(TextureLookup fn) { textures_ = std::move(fn); }

    // Gathers and sorts what the camera sees.
    void Collect(Engine& engine, const CameraView& view);
    void AddExternal(int kind, void* item, float depth, int sortingOrder, int queue = 3000);
    void DrawOpaque(const CameraView& view);
    void DrawTransparent(const CameraView& view);

    MeshCache& meshes() { return meshes_; }
    int drawnMeshes() const { return drawnMeshes_; }
    int drawnSpheres() const { return static_cast<int>(spheres_.size()); }
    int culled() const { return culled_; }
    int trianglesDrawn() const { return triangles_; }
    void EndFrame(std::int64_t frame) { meshes_.Trim(frame); }
    // After Collect: when what was collected is opaque spheres alone (or nothing) of looks
    // that do not change with time, appends everything their drawing reads (the view, the
    // lights, each sphere) to `record` and returns true.
    bool RecordStill(const CameraView& view, std::vector<float>& record) const;

    // The shader mode for a material (-1 when it cannot be drawn).
    static int ModeOf(const Material& m);
    static int PatternOf(const Material& m);
    // The material's "_AccentColor", or alpha 0 when it has none.
    static vec4 AccentOf(const Material& m);

private:
    enum class Kind { MeshSlot, Glow, Line, Trail, Particles, External };
    struct Item {
        Kind kind;
        float depth;
        int queue;
        int order;
        const void* object;
        int slot;
        int externalKind;
    };
    // One opaque sphere drawn as an impostor (see kSphereVertex).
    struct SphereInstance {
        vec4 sphere;
        vec4 color;
        vec4 rotation;
        vec4 emission;  // rgb, mode
        vec4 rim;       // rgb, pattern
        vec4 accent;    // the pattern's second colour; alpha 0: the pattern's own
        float seed;
    };
    struct Program {
        ShaderProgram program;
        std::uint64_t stamp = 0;  // pass whose frame uniforms it holds
    };
    void CollectLights(Engine& engine, const CameraView& view);
    ShaderProgram* MeshProgram(int mode, int pattern, bool textured, const CameraView& view);
    ShaderProgram* SphereProgram(int look, const CameraView& view);
    void SetFrameUniforms(ShaderProgram& p, const CameraView& view);
    bool AsSphere(const MeshRenderer& r, const Material& m, int slot, const CameraView& view);
    void DrawSpheres(const CameraView& view);
    void DrawMesh(const Item& item, const CameraView& view);
    void DrawGlow(const Item& item, const CameraView& view);
    void DrawLine(const LineRenderer& line, const CameraView& view);
    void DrawTrail(const TrailRenderer& trail, const CameraView& view);
    void DrawParticles(const ParticleSystem& ps, const CameraView& view);
    template <class PointFn, class WidthFn, class ColorFn>
    void Ribbon(int count, bool loop, PointFn point, WidthFn width, ColorFn color, bool additive,
                const CameraView& view);
    const Mesh* PickLod(const Mesh* mesh, const mat4& model, const CameraView& view) const;
    unsigned TextureFor(const Material& m);
    void BeginFx(const CameraView& view);
    void EndFx();
    void WarnOnce(const std::string& text);

    std::map<int, std::unique_ptr<Program>> programs_, spherePrograms_;
    unsigned sphereVao_ = 0, sphereCorners_ = 0, sphereInstances_ = 0;
    std::vector<SphereInstance> spheres_;
    // Per instance: look key (mode x 16 + pattern), depth, index.
    struct SphereKey {
        int look;
        float depth;
        int index;
    };
    std::vector<SphereKey> sphereOrder_;
    std::vector<SphereInstance> sphereSorted_;
    std::uint64_t pass_ = 0;
    FxBatch fx_;
    MeshCache meshes_;
    ExternalDraw external_;
    TextureLookup textures_;
    std::vector<Item> opaque_, transparent_, glows_;
    std::vector<TrailPoint> trailPoints_;
    std::vector<vec3> linePoints_;
    std::vector<vec2> screenPoints_;
    std::vector<int> kept_;
    std::shared_ptr<Mesh> sphereLow_, sphere_, sphereHigh_;
    vec4 lightVec_[4];
    vec4 lightColor_[4];
    int lightCount_ = 0;
    bool fxActive_ = false;
    int drawnMeshes_ = 0, culled_ = 0, triangles_ = 0;
    std::unordered_set<std::string> warned_;
};

}  // namespace eng::gl
