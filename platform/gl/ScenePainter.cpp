/*
 * Gathers what a camera can see into lists and draws them with OpenGL in two passes. Collect must
 * run first for each view: it empties the lists, picks the lights, culls, and files what is left
 * as glows, impostor spheres, opaque meshes or transparent items; AddExternal can then add to the
 * transparent list. DrawOpaque draws the first three, and DrawTransparent blends the rest over
 * them, tested against their depth. Shader programs are built on first use and kept, and the pass
 * counter raised by Collect tells when their camera and light uniforms are out of date.
 */
#include "platform/gl/ScenePainter.h"

#include "platform/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TrailRenderer.h"
#include "platform/gl/SceneShaderSource.h"

namespace eng::gl {

namespace {
constexpr vec3 kAmbient(0.1f, 0.11f, 0.16f);
constexpr vec3 kRim(0.32f, 0.42f, 0.68f);

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

bool ScenePainter::Init() {
    // Builds one program of each kind up front, so a shader that does not compile fails Init
    // instead of showing up at the first draw. Uniforms set here from the default view are
    // replaced once Collect raises pass_.
    if (!MeshProgram(0, 0, false, CameraView{}) || !SphereProgram(0, CameraView{})) return false;
    if (!fx_.Init()) return false;
    glGenVertexArrays(1, &sphereVao_);
    glGenBuffers(1, &sphereCorners_);
    glGenBuffers(1, &sphereInstances_);
    glBindVertexArray(sphereVao_);
    // Four corners of a strip from -1 to 1, shared by all spheres.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, sphereCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, sphereInstances_);
    const GLsizei stride = sizeof(SphereInstance);
    auto inst = [&](int loc, int n, std::size_t off) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(off));
        // Divisor 1 advances these attributes once per sphere instead of once per corner.
        glVertexAttribDivisor(loc, 1);
    };
    inst(1, 4, offsetof(SphereInstance, sphere));
    inst(2, 4, offsetof(SphereInstance, color));
    inst(3, 4, offsetof(SphereInstance, rotation));
    inst(4, 4, offsetof(SphereInstance, emission));
    inst(5, 4, offsetof(SphereInstance, rim));
    inst(6, 1, offsetof(SphereInstance, seed));
    inst(7, 4, offsetof(SphereInstance, accent));
    glBindVertexArray(0);
    spheres_.reserve(256);
    // Held to be compared by pointer: AsSphere and PickLod recognise a sphere by these very
    // objects.
    sphereLow_ = Mesh::Get("sphere-low");
    sphere_ = Mesh::Get("sphere");
    sphereHigh_ = Mesh::Get("sphere-high");
    opaque_.reserve(512);
    transparent_.reserve(512);
    return true;
}

void ScenePainter::Release() {
    fx_.Release();
    meshes_.Release();
    if (sphereVao_) glDeleteVertexArrays(1, &sphereVao_);
    if (sphereCorners_) glDeleteBuffers(1, &sphereCorners_);
    if (sphereInstances_) glDeleteBuffers(1, &sphereInstances_);
    // Zeroed so that a second Release does not delete these names again.
    sphereVao_ = sphereCorners_ = sphereInstances_ = 0;
    programs_.clear();
    spherePrograms_.clear();
}

// look is mode * 16 + pattern, so 7 is mode 0 with pattern 7 and 32 is mode 2 with pattern 0. The
// uniforms are set on the first request in a pass; later requests return the program untouched and
// perhaps not bound, so callers must call Use themselves.
ShaderProgram* ScenePainter::SphereProgram(int look, const CameraView& view) {
    auto it = spherePrograms_.find(look);
    if (it == spherePrograms_.end()) {
        auto p = std::make_unique<Program>();
        std::string prefix = "#define MODE " + std::to_string(look / 16) + "\n#define PATTERN " +
                             std::to_string(look % 16) + "\n" + std::string(shaders::kNoise) +
                             std::string(shaders::kShading);
        bool ok =
            p->program.Build("sphere", shaders::kSphereVertex, shaders::kSphereFragment, prefix);
        // A failed build is stored as null, so it is not compiled again every frame.
        it = spherePrograms_.emplace(look, ok ? std::move(p) : nullptr).first;
    }
    Program* p = it->second.get();
    if (!p) return nullptr;
    if (p->stamp != pass_) {
        ShaderProgram& sp = p->program;
        sp.Use();
        SetFrameUniforms(sp, view);
        sp.Set("uCamForward", view.forward);
        sp.Set("uCamUp", view.up);
        sp.Set("uOrtho", view.orthographic ? 1 : 0);
        // Pixels covered by one unit at distance 1, or at any distance when orthographic: a height
        // of 1080 with orthoSize 5 gives 108.
        float ppu1 = view.orthographic ? static_cast<float>(view.height) / (2.0f * view.orthoSize)
                                       : static_cast<float>(view.height) / (2.0f * view.tanHalfFov);
        sp.Set("uPixelsPerUnitAt1", ppu1);
        p->stamp = pass_;
    }
    return &p->program;
}

ShaderProgram* ScenePainter::MeshProgram(int mode, int pattern, bool textured,
                                         const CameraView& view) {
    // Only mode 0 is built with a pattern; each other mode shares one program per texture setting.
    if (mode != 0) pattern = 0;
    // Textured mode 3 gives 256 + 48 = 304, which no untextured mode from 0 to 5 can reach with a
    // pattern below 16.
    int key = (textured ? 256 : 0) + mode * 16 + pattern;
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        auto p = std::make_unique<Program>();
        std::string prefix = "#define MODE " + std::to_string(mode) + "\n#define PATTERN " +
                             std::to_string(pattern) + "\n" +
                             (textured ? "#define TEXTURED 1\n" : "") +
                             std::string(shaders::kNoise) + std::string(shaders::kShading);
        if (!p->program.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, prefix)) {
            it = programs_.emplace(key, nullptr).first;
        } else {
            p->program.Use();
            // A sampler uniform stays with its program, so texture unit 0 is set once here and not
            // per draw.
            p->program.Set("uTex", 0);
            it = programs_.emplace(key, std::move(p)).first;
        }
    }
    Program* p = it->second.get();
    if (!p) return nullptr;
    if (p->stamp != pass_) {
        p->program.Use();
        SetFrameUniforms(p->program, view);
        p->stamp = pass_;
    }
    return &p->program;
}

void ScenePainter::WarnOnce(const std::string& text) {
    if (warned_.insert(text).second) Log::Warning(text);
}

// The numbers are compiled into the shaders as MODE and tested by value in other methods, so they
// cannot be renumbered here alone. -1 marks a shader this painter does not draw, and Collect
// leaves such slots out.
int ScenePainter::ModeOf(const Material& m) {
    const std::string& s = m.shader;
    if (s == Material::kStandard) return 0;
    if (s == Material::kUnlit) return 1;
    if (s == Material::kEmissive) return 2;
    if (s == Material::kTransparent) return 3;
    if (s == Material::kAdditive) return 4;
    if (s == Material::kPlaceholder) return 5;
    return -1;
}

// Surfaces are made in the shader from the object-space position, so planets need no
// texture files and show no seams.
int ScenePainter::PatternOf(const Material& m) {
    // A _Pattern of 0 or more wins over the texture name, so 0 forces pattern 0 on any texture;
    // the default of -1 means not set.
    float forced = m.GetFloat("_Pattern", -1.0f);
    if (forced >= 0.0f) return static_cast<int>(forced);
    const std::string& t = m.texture;
    if (t.empty()) return 0;
    if (t == "rocky" || t == "noise" || t == "rock") return 1;
    if (t == "bands" || t == "gas") return 2;
    if (t == "craters" || t == "moon") return 3;
    if (t == "clouds") return 4;
    if (t == "lava") return 5;
    if (t == "ice") return 6;
    if (t == "continents") return 7;
    if (t == "storm") return 8;
    if (t == "crystal") return 9;
    if (t == "spots") return 10;
    return 0;
}

vec4 ScenePainter::AccentOf(const Material& m) {
    auto it = m.colors().find("_AccentColor");
    // The fourth component is a flag, not the colour's alpha: 1 when the material has an accent, 0
    // when it has none.
    return it == m.colors().end() ? vec4(0.0f) : vec4(vec3(it->second), 1.0f);
}

unsigned ScenePainter::TextureFor(const Material& m) {
    if (m.texture.empty() || !StartsWith(m.texture, "rt:")) return 0;
    // "rt:map" is looked up as "map". A result of 0, also when no lookup is installed, makes
    // DrawMesh use the untextured program.
    unsigned t = textures_ ? textures_(std::string_view(m.texture).substr(3)) : 0;
    if (!t) WarnOnce("Render texture not found: " + m.texture);
    return t;
}

void ScenePainter::CollectLights(Engine& engine, const CameraView& view) {
    lightCount_ = 0;
    for (Light* l : RenderRegistry::Of(engine).lights()) {
        // The light arrays have room for four, so active lights past the fourth in registry order
        // are left out. Inactive ones take up no place.
        if (lightCount_ >= 4) break;
        if (!l->isActiveAndEnabled()) continue;
        vec3 c = vec3(l->color) * l->intensity;
        // The fourth component tells the kinds apart: 0 for a direction, 1 for a position.
        if (l->type == LightType::Directional)
            lightVec_[lightCount_] = vec4(glm::normalize(l->direction()), 0.0f);
        else
            lightVec_[lightCount_] = vec4(l->position(), 1.0f);
        // The colour's fourth component carries the range, kept above zero.
        lightColor_[lightCount_] = vec4(c, std::max(l->range, 1e-3f));
        ++lightCount_;
    }
    if (lightCount_ == 0) {
        // No lights in the scene: a key light from the upper left of the camera.
        vec3 d = glm::normalize(view.forward * 0.6f - view.up * 0.55f + view.right * 0.45f);
        lightVec_[0] = vec4(d, 0.0f);
        lightColor_[0] = vec4(1.0f, 0.98f, 0.94f, 1.0f);
        lightCount_ = 1;
    }
}

void ScenePainter::Collect(Engine& engine, const CameraView& view) {
    opaque_.clear();
    transparent_.clear();
    glows_.clear();
    spheres_.clear();
    drawnMeshes_ = culled_ = triangles_ = 0;
    // Makes the stamps of all programs old, so each gets this view's uniforms and lights on its
    // next use.
    ++pass_;
    CollectLights(engine, view);
    RenderRegistry& reg = RenderRegistry::Of(engine);
    for (Renderer* r : reg.renderers()) {
        if (!r->isVisible() || !view.LayerVisible(r->gameObject()->layer)) continue;
        Bounds b = r->bounds();
        // Half the diagonal of the box, so the sphere test covers its corners too: extents of 1,
        // 1, 1 give 1.73.
        float radius = glm::length(b.extents);
        if (!view.SphereVisible(b.center, radius + 0.01f)) {
            ++culled_;
            continue;
        }
        float depth = view.Depth(b.center);
        switch (r->kind()) {
            case RendererKind::Mesh: {
                if (!static_cast<MeshRenderer*>(r)->mesh()) break;
                for (std::size_t i = 0; i < r->materials.size(); ++i) {
                    Material* m = r->materials[i].get();
                    if (!m) continue;
                    int mode = ModeOf(*m);
                    if (mode < 0) {
                        // Once supported is cleared, later frames do not even build the text;
                        // WarnOnce covers other materials with the same shader.
                        if (m->supported) WarnOnce("Shader not drawn: " + m->shader);
                        m->supported = false;
                        continue;
                    }
                    Item it{Kind::MeshSlot,      depth, m->queue(), r->sortingOrder, r,
                            static_cast<int>(i), 0};
                    // AsSphere has a side effect: when it returns true it has already added the
                    // sphere to spheres_. Only meshes it refuses may go to opaque_, or a body
                    // would be drawn twice.
                    if (m->blended())
                        transparent_.push_back(it);
                    else if (!AsSphere(*static_cast<MeshRenderer*>(r), *m, static_cast<int>(i),
                                       view))
                        opaque_.push_back(it);
                    // The glow is an extra item beside the body filed above. The material gives
                    // the default and an override on the renderer replaces it; 0 or less means no
                    // glow.
                    if (mode == 2) {
                        float glow = m->GetFloat("_Glow", 1.0f);
                        r->GetOverride(static_cast<int>(i), "_Glow", glow);
                        if (glow > 0.0f)
                            glows_.push_back({Kind::Glow, depth, Material::kQueueTransparent,
                                              r->sortingOrder, r, static_cast<int>(i), 0});
                    }
                }
                break;
            }
            case RendererKind::Line:
            case RendererKind::Trail: {
                Material* m = r->sharedMaterial().get();
                // An opaque material's queue is raised to the transparent one, while a higher
                // queue is kept.
                int queue = m ? std::max(m->queue(), Material::kQueueTransparent)
                              : Material::kQueueTransparent;
                transparent_.push_back({r->kind() == RendererKind::Line ? Kind::Line : Kind::Trail,
                                        depth, queue, r->sortingOrder, r, 0, 0});
                break;
            }
        }
    }
    // Particle systems are not culled by the view: only activity, count and layer are tested. The
    // whole system sorts as one item, by the position of its transform.
    for (ParticleSystem* ps : reg.particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!view.LayerVisible(ps->gameObject()->layer)) continue;
        Material* m = ps->renderer.material.get();
        int queue =
            m ? std::max(m->queue(), Material::kQueueTransparent) : Material::kQueueTransparent;
        transparent_.push_back({Kind::Particles, view.Depth(ps->transform().position()), queue,
                                ps->renderer.sortingOrder, ps, 0, 0});
    }
}

// Call after Collect, which empties the list, and before DrawTransparent, which sorts and draws
// it. Only the pointer is stored, so item must stay alive until then; kind is handed back
// unchanged to the external_ callback.
void ScenePainter::AddExternal(int kind, void* item, float depth, int order, int queue) {
    transparent_.push_back({Kind::External, depth, queue, order, item, 0, kind});
}

void ScenePainter::SetFrameUniforms(ShaderProgram& p, const CameraView& view) {
    p.Set("uViewProj", view.viewProj);
    p.Set("uCamPos", view.position);
    // Wrapped every hour before the cast, because a large float could no longer hold the small
    // steps between frames: 3725 seconds becomes 125.
    p.Set("uTime", static_cast<float>(std::fmod(view.time, 3600.0)));
    p.Set("uAmbient", kAmbient);
    p.Set("uLightCount", lightCount_);
    // All four entries are sent, and those past uLightCount may still hold lights of an earlier
    // pass.
    p.Set4("uLightVec", lightVec_, 4);
    p.Set4("uLightColor", lightColor_, 4);
}

// Either adds the body to the impostor list and returns true, or returns false with nothing
// changed, so that the caller draws the mesh itself. Everything DrawSpheres needs is copied here;
// it does not look at the renderer again.
bool ScenePainter::AsSphere(const MeshRenderer& r, const Material& m, int slot,
                            const CameraView& view) {
    const Mesh* mesh = r.mesh();
    if (mesh != sphereLow_.get() && mesh != sphere_.get() && mesh != sphereHigh_.get())
        return false;
    // The instance data has no place for vertex colours, further material slots or a texture.
    if (!mesh->colors().empty() || r.materials.size() != 1 || StartsWith(m.texture, "rt:"))
        return false;
    int mode = ModeOf(m);
    if (mode != 0 && mode != 1 && mode != 2) return false;
    mat4 model = r.transform().localToWorldMatrix();
    float sx = glm::length(vec3(model[0])), sy = glm::length(vec3(model[1])),
          sz = glm::length(vec3(model[2]));
    float hi = std::max({sx, sy, sz}), lo = std::min({sx, sy, sz});
    // An impostor is round: axes of 1, 1 and 1.005 pass the 1% limit, while 1, 1 and 1.02 do not.
    // Passing also means that no axis is zero, which the divisions for q below rely on.
    if (hi <= 0.0f || hi > lo * 1.01f) return false;
    vec3 center = vec3(model[3]);
    // The mesh counts as having diameter 1, so scale 3 gives radius 1.5.
    float radius = 0.5f * hi;
    // Too close to the camera for a flat stand-in.
    float depth = view.Depth(center);
    // With a near plane of 0.3 and radius 1, the mesh is kept while the centre's depth is under
    // 1.6 or its distance under 1.5.
    if (!view.orthographic && (depth - radius < view.camera->nearClipPlane * 2.0f ||
                               glm::length(center - view.position) < radius * 1.5f))
        return false;
    // Dividing each column by its length takes the scale out, since quat_cast expects a pure
    // rotation.
    quat q =
        glm::quat_cast(glm::mat3(vec3(model[0]) / sx, vec3(model[1]) / sy, vec3(model[2]) / sz));
    vec4 emission;
    if (!r.GetOverride(slot, "_EmissionColor", emission)) emission = m.emissionColor;
    float strength = m.emissionStrength;
    r.GetOverride(slot, "_EmissionStrength", strength);
    float patternOverride = -1.0f;
    int pattern = r.GetOverride(slot, "_Pattern", patternOverride)
                      ? static_cast<int>(patternOverride)
                      : PatternOf(m);
    vec4 rim(kRim, 1.0f);
    auto rimIt = m.colors().find("_RimColor");
    if (rimIt != m.colors().end()) rim = rimIt->second;
    r.GetOverride(slot, "_RimColor", rim);
    vec4 color = r.EffectiveColor(slot);
    SphereInstance s;
    s.sphere = vec4(center, radius);
    s.color = color;
    s.rotation = vec4(q.x, q.y, q.z, q.w);
    // The spare fourth components carry whole numbers: the mode in emission.w and the pattern in
    // rim.w. RecordStill and DrawSpheres read them back by adding 0.5 and truncating.
    s.emission = vec4(vec3(emission) * strength, static_cast<float>(mode));
    // The rim's alpha acts as its strength and is multiplied in, which frees the fourth component.
    s.rim = vec4(vec3(rim) * rim.a, static_cast<float>(pattern));
    s.accent = AccentOf(m);
    // The same colour gives the same seed in every frame. DrawMesh uses the same formula, so a
    // body keeps its seed when it changes between impostor and mesh; alter both together. White
    // sums to 128.94 and gives 8.94.
    s.seed = std::fmod(glm::dot(vec3(color), vec3(12.9898f, 78.233f, 37.719f)), 10.0f);
    spheres_.push_back(s);
    return true;
}

// Writes down the numbers the picture depends on, for comparing one frame with another. Call after
// Collect. It appends to the record and returns true only for a scene of still spheres; on false
// the record is left as it was. It adds 63 floats, then 8 per light and 25 per sphere, so one
// light and two spheres make 121.
bool ScenePainter::RecordStill(const CameraView& view, std::vector<float>& record) const {
    // Such items are not written to the record, so two equal records could otherwise stand for
    // different pictures.
    if (!opaque_.empty() || !transparent_.empty() || !glows_.empty()) return false;
    for (const SphereInstance& s : spheres_) {
        const int mode = static_cast<int>(s.emission.w + 0.5f);
        const int pattern = static_cast<int>(s.rim.w + 0.5f);
        // The glowing surface, clouds and continents move with time.
        if (mode == 2 || (mode == 0 && (pattern == 4 || pattern == 7))) return false;
    }
    auto add = [&](const float* v, std::size_t n) { record.insert(record.end(), v, v + n); };
    add(glm::value_ptr(view.view), 16);
    add(glm::value_ptr(view.proj), 16);
    add(glm::value_ptr(view.viewProj), 16);
    add(glm::value_ptr(view.position), 3);
    add(glm::value_ptr(view.forward), 3);
    add(glm::value_ptr(view.up), 3);
    const float lens[] = {static_cast<float>(view.width),
                          static_cast<float>(view.height),
                          view.orthographic ? 1.0f : 0.0f,
                          view.tanHalfFov,
                          view.orthoSize,
                          static_cast<float>(lightCount_)};
    add(lens, std::size(lens));
    for (int i = 0; i < lightCount_; ++i) {
        add(glm::value_ptr(lightVec_[i]), 4);
        add(glm::value_ptr(lightColor_[i]), 4);
    }
    // Spheres are recorded in the order Collect found them, so a mere change of that order makes a
    // different record. A new field in SphereInstance that affects the picture has to be added
    // here too.
    for (const SphereInstance& s : spheres_) {
        for (const vec4* v : {&s.sphere, &s.color, &s.rotation, &s.emission, &s.rim, &s.accent})
            add(glm::value_ptr(*v), 4);
        record.push_back(s.seed);
    }
    return true;
}

// Relies on the depth state set by DrawOpaque. It sorts small keys instead of the instances,
// copies the instances in that order, uploads them once and draws each look with one instanced
// call.
void ScenePainter::DrawSpheres(const CameraView& view) {
    if (spheres_.empty()) return;
    // Grouped by look (one program each), groups and members back to front so soft edges
    // blend over what lies behind.
    sphereOrder_.clear();
    for (std::size_t i = 0; i < spheres_.size(); ++i) {
        const SphereInstance& s = spheres_[i];
        int mode = static_cast<int>(s.emission.w + 0.5f);
        // Modes 1 and 2 drop the pattern, as MeshProgram does, so spheres that differ only in it
        // share a program.
        int look = mode * 16 + (mode == 0 ? static_cast<int>(s.rim.w + 0.5f) : 0);
        sphereOrder_.push_back({look, view.Depth(vec3(s.sphere)), static_cast<int>(i)});
    }
    // Equal looks must end up side by side, because the loop below draws runs of them; within a
    // run the larger depth comes first.
    std::sort(sphereOrder_.begin(), sphereOrder_.end(), [](const SphereKey& a, const SphereKey& b) {
        return a.look != b.look ? a.look < b.look : a.depth > b.depth;
    });
    sphereSorted_.clear();
    for (const SphereKey& k : sphereOrder_)
        sphereSorted_.push_back(spheres_[static_cast<std::size_t>(k.index)]);
    glEnable(GL_BLEND);
    // This blend takes colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(sphereVao_);
    // glVertexAttribPointer takes whichever buffer is bound to GL_ARRAY_BUFFER, so this binding
    // has to last through the loop.
    glBindBuffer(GL_ARRAY_BUFFER, sphereInstances_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sphereSorted_.size() * sizeof(SphereInstance)),
                 sphereSorted_.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(SphereInstance);
    std::size_t start = 0;
    while (start < sphereOrder_.size()) {
        std::size_t end = start;
        while (end < sphereOrder_.size() && sphereOrder_[end].look == sphereOrder_[start].look)
            ++end;
        // A look whose program failed to build is skipped, and the loop still moves on to the next
        // group.
        if (ShaderProgram* p = SphereProgram(sphereOrder_[start].look, view)) {
            p->Use();
            // Point the instance attributes at this group's first member.
            const std::size_t base = start * sizeof(SphereInstance);
            auto at = [&](int loc, int n, std::size_t off) {
                glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(base + off));
            };
            at(1, 4, offsetof(SphereInstance, sphere));
            at(2, 4, offsetof(SphereInstance, color));
            at(3, 4, offsetof(SphereInstance, rotation));
            at(4, 4, offsetof(SphereInstance, emission));
            at(5, 4, offsetof(SphereInstance, rim));
            at(6, 1, offsetof(SphereInstance, seed));
            at(7, 4, offsetof(SphereInstance, accent));
            // This call starts at instance 0, hence the shifted pointers: a group at places 3 to 7
            // has a base of 3 * sizeof(SphereInstance) and draws 5 instances.
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(end - start));
        }
        start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Chooses by the sphere's radius in pixels, px. Scale 2 at 20 pixels per unit gives 20, which is
// below 22, so the low mesh is used; at 40 the high mesh is replaced by the middle one and the
// middle one stays. The result is never finer than the mesh passed in, and other meshes come back
// unchanged.
const Mesh* ScenePainter::PickLod(const Mesh* mesh, const mat4& model,
                                  const CameraView& view) const {
    if (mesh != sphere_.get() && mesh != sphereHigh_.get()) return mesh;
    vec3 center = vec3(model[3]);
    float scale = std::max(
        {glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
    float px = 0.5f * scale * view.PixelsPerUnit(center);
    if (px < 22.0f && sphereLow_) return sphereLow_.get();
    if (px < 60.0f && mesh == sphereHigh_.get() && sphere_) return sphere_.get();
    return mesh;
}

// Serves both passes: depth and blend state come from the caller. It sets winding and culling for
// its own mesh and does not restore them, so the callers reset both at the end.
void ScenePainter::DrawMesh(const Item& item, const CameraView& view) {
    const auto* r = static_cast<const MeshRenderer*>(item.object);
    const Mesh* mesh = r->mesh();
    const Material* m = r->materials[static_cast<std::size_t>(item.slot)].get();
    if (!mesh || !m) return;
    mat4 model = r->transform().localToWorldMatrix();
    mesh = PickLod(mesh, model, view);
    // Passing the frame also marks the mesh as used, which keeps MeshCache::Trim from freeing it.
    const MeshCache::GpuMesh* g = meshes_.Get(*mesh, view.frame);
    if (!g) return;
    int mode = ModeOf(*m);
    vec4 color = r->EffectiveColor(item.slot);
    vec4 emission;
    if (!r->GetOverride(item.slot, "_EmissionColor", emission)) emission = m->emissionColor;
    float strength = m->emissionStrength;
    r->GetOverride(item.slot, "_EmissionStrength", strength);
    float patternOverride = -1.0f;
    int pattern = r->GetOverride(item.slot, "_Pattern", patternOverride)
                      ? static_cast<int>(patternOverride)
                      : PatternOf(*m);
    vec4 rim(kRim, 1.0f);
    auto rimIt = m->colors().find("_RimColor");
    if (rimIt != m->colors().end()) rim = rimIt->second;
    r->GetOverride(item.slot, "_RimColor", rim);
    // Under uneven scale the model matrix would tilt normals off the surface; the inverse
    // transpose keeps them at right angles to it.
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    float det = glm::determinant(glm::mat3(model));
    // A mirrored object, such as one with scale -1, 1, 1, has a negative determinant and its
    // triangles turn the other way round. Without the swap, culling would remove the side that
    // faces the camera.
    glFrontFace(det < 0.0f ? GL_CW : GL_CCW);
    // Modes 3 and 4 are see-through, so their back faces can show and must not be culled.
    if (mode == 3 || mode == 4)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    unsigned tex = TextureFor(*m);
    ShaderProgram* prog = MeshProgram(mode, pattern, tex != 0, view);
    if (!prog) return;
    prog->Use();
    prog->Set("uModel", model);
    prog->Set("uNormalMat", normalMat);
    prog->Set("uColor", color);
    prog->Set("uEmission", vec3(emission) * strength);
    prog->Set("uRim", vec3(rim) * rim.a);
    prog->Set("uAccent", AccentOf(*m));
    prog->Set("uSeed", std::fmod(glm::dot(vec3(color), vec3(12.9898f, 78.233f, 37.719f)), 10.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawnMeshes_;
    triangles_ += g->indexCount / 3;
}

void ScenePainter::DrawOpaque(const CameraView& view) {
    // Near to far lets the depth test reject hidden pixels before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.depth < b.depth;
    });
    // Glows lie under the world like a halo in the sky: the body and anything in front of it
    // cover them, and their soft edges blend over the glow.
    if (!glows_.empty()) {
        // Depth is neither tested nor written, so the glows cannot hide the meshes drawn after
        // them.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        BeginFx(view);
        for (const Item& it : glows_)
            DrawGlow(it, view);
        // Has to come before the state changes below, because the queued quads are drawn with the
        // state in force at the flush.
        EndFx();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const Item& it : opaque_)
        DrawMesh(it, view);
    // Comes after the meshes so that soft edges have something to blend over, while depth is still
    // tested and written.
    DrawSpheres(view);
    // DrawMesh leaves both as its last mesh needed them.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Opens a batch unless one is already open, so effects that follow each other in a list share it.
// Calls to EndFx without an open batch do nothing, which lets callers use both freely.
void ScenePainter::BeginFx(const CameraView& view) {
    if (fxActive_) return;
    // A mesh drawn before may have left face culling on; effects face either way.
    glDisable(GL_CULL_FACE);
    fx_.Begin(view.viewProj);
    fxActive_ = true;
}

void ScenePainter::EndFx() {
    if (!fxActive_) return;
    fx_.Flush();
    fxActive_ = false;
}

// Walks the sorted list once, after DrawOpaque has filled the depth buffer. Effects gather in a
// batch, and whatever is drawn directly flushes it first; otherwise effects that belong behind a
// mesh would be drawn after it and cover it.
void ScenePainter::DrawTransparent(const CameraView& view) {
    // The sorting order outranks depth: order 1 at depth 50 is drawn after order 0 at depth 5. The
    // sort is stable, so full ties keep the order in which they were collected.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    auto blendState = [] {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Depth is tested but not written, so see-through surfaces do not cut pieces out of each
        // other.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
    };
    blendState();
    fxActive_ = false;
    for (const Item& it : transparent_) {
        switch (it.kind) {
            case Kind::MeshSlot:
                EndFx();
                DrawMesh(it, view);
                break;
            case Kind::Glow:
                BeginFx(view);
                DrawGlow(it, view);
                break;
            case Kind::Line:
                BeginFx(view);
                DrawLine(*static_cast<const LineRenderer*>(it.object), view);
                break;
            case Kind::Trail:
                BeginFx(view);
                DrawTrail(*static_cast<const TrailRenderer*>(it.object), view);
                break;
            case Kind::Particles:
                BeginFx(view);
                DrawParticles(*static_cast<const ParticleSystem*>(it.object), view);
                break;
            case Kind::External:
                EndFx();
                // The callback may change any GL state, so blendState runs again after it. A mesh
                // needs no such reset: of these settings DrawMesh touches only culling, which
                // BeginFx turns off.
                if (external_) external_(it.externalKind, const_cast<void*>(it.object), view);
                blendState();
                break;
        }
    }
    EndFx();
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Queues one quad that faces the camera, centred on the body's bounds. Size, strength and colours
// come from the material unless the renderer overrides them for this slot.
void ScenePainter::DrawGlow(const Item& item, const CameraView& view) {
    const auto* r = static_cast<const MeshRenderer*>(item.object);
    const Material* m = r->materials[static_cast<std::size_t>(item.slot)].get();
    if (!m) return;
    Bounds b = r->bounds();
    float radius = std::max({b.extents.x, b.extents.y, b.extents.z});
    float size = m->GetFloat("_GlowSize", 3.2f);
    r->GetOverride(item.slot, "_GlowSize", size);
    float strength = m->GetFloat("_Glow", 1.0f);
    r->GetOverride(item.slot, "_Glow", strength);
    vec4 e;
    if (!r->GetOverride(item.slot, "_EmissionColor", e)) e = m->emissionColor;
    // The glow takes the body's whole colour (surface plus emission), softly saturated.
    float emissionStrength = m->emissionStrength;
    r->GetOverride(item.slot, "_EmissionStrength", emissionStrength);
    vec3 hot = vec3(r->EffectiveColor(item.slot)) + vec3(e) * emissionStrength;
    float peak = std::max({hot.x, hot.y, hot.z, 1e-4f});
    // Dividing by the largest channel keeps the hue, and the curve brings the brightness towards 1
    // without clipping: a peak of 1 gives 0.80 and a peak of 3 gives 0.99. For black, the floor of
    // 1e-4 prevents a division by zero.
    vec3 c = hot / peak * (1.0f - std::exp(-peak * 1.6f));
    // h is half the side: a body with extent 1 and the default size of 3.2 gets a quad 6.4 units
    // wide.
    float h = radius * size;
    vec3 x = view.right * h, y = view.up * h, o = b.center;
    const vec3 corners[4] = {o - x - y, o - x + y, o + x + y, o + x - y};
    fx_.Quad(corners, vec4(c, std::min(strength, 2.0f)), FxKind::Glow, true);
}

// Draws a band of varying width that turns towards the camera. It projects the points to pixels,
// thins them out into kept_, then sends a pair of edge points for each kept step. The callbacks
// get an index below count, and width and color also the fraction t, so callers can go by either.
// Fewer than two points draw nothing.
template <class PointFn, class WidthFn, class ColorFn>
void ScenePainter::Ribbon(int count, bool loop, PointFn point, WidthFn width, ColorFn color,
                          bool additive, const CameraView& view) {
    if (count < 2) return;
    const int steps = loop ? count + 1 : count;
    // Steps along the line (the loop's closing step repeats the first point).
    auto stepPoint = [&](int s) { return point(s % count); };
    // t goes by index, not by length: a loop of 4 points has 5 steps at 0, 0.25, 0.5, 0.75 and 1,
    // and so has an open line of 5 points.
    auto stepT = [&](int s) {
        return loop ? static_cast<float>(s) / static_cast<float>(count)
                    : static_cast<float>(s) / static_cast<float>(count - 1);
    };
    // The software rasteriser pays per triangle, and a 361-point ring has far more points
    // than its curve needs on screen: keep a point only where leaving it out would bend the
    // ribbon by more than a quarter pixel.
    screenPoints_.resize(static_cast<std::size_t>(steps));
    bool projectable = true;
    for (int s = 0; s < steps; ++s) {
        vec4 c = view.viewProj * vec4(stepPoint(s), 1.0f);
        // A point at or behind the camera has no usable screen position. One such point switches
        // the thinning off for the whole ribbon, and every step is kept.
        if (c.w <= 1e-4f) projectable = false;
        float iw = 1.0f / std::max(c.w, 1e-4f);
        screenPoints_[static_cast<std::size_t>(s)] =
            vec2((c.x * iw * 0.5f + 0.5f) * static_cast<float>(view.width),
                 (c.y * iw * 0.5f + 0.5f) * static_cast<float>(view.height));
    }
    kept_.clear();
    kept_.push_back(0);
    for (int s = 1; s < steps; ++s) {
        // The last step always stays. That keeps s + 1 below within screenPoints_ and gives kept_
        // at least two entries, which the neighbour lookups further down need.
        if (s == steps - 1 || !projectable) {
            kept_.push_back(s);
            continue;
        }
        // Would a chord from the last kept point to s + 1 stay within a quarter pixel of
        // every point it skips?
        const vec2 a = screenPoints_[static_cast<std::size_t>(kept_.back())];
        const vec2 b = screenPoints_[static_cast<std::size_t>(s + 1)];
        const vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        bool straight = true;
        for (int k = kept_.back() + 1; k <= s && straight; ++k) {
            vec2 ap = screenPoints_[static_cast<std::size_t>(k)] - a;
            float cross = ab.x * ap.y - ab.y * ap.x;
            // cross divided by the chord's length is the point's distance from it, and 0.0625 is
            // 0.25 squared. On a chord of 10 pixels, a point 0.2 away gives 4 against 6.25 and may
            // be skipped; one 0.3 away gives 9, so step s is kept. A chord of almost no length has
            // no direction, so the distance to its start is used.
            straight = len2 > 1e-6f ? cross * cross <= 0.0625f * len2 : glm::dot(ap, ap) <= 0.0625f;
        }
        // Widths and colours change along the line too; long chords would hide that.
        if (!straight || s - kept_.back() >= 24) kept_.push_back(s);
    }
    const int n = static_cast<int>(kept_.size());
    for (int j = 0; j < n; ++j) {
        const int s = kept_[static_cast<std::size_t>(j)];
        const int i = s % count;
        vec3 p = stepPoint(s);
        // In a loop the first and last kept steps are the same point, so each takes its missing
        // neighbour from the other end; both then get the same tangent and the ends meet without a
        // notch. At the end of an open line the point itself serves as neighbour.
        vec3 prev = j > 0 ? stepPoint(kept_[static_cast<std::size_t>(j - 1)])
                          : (loop ? stepPoint(kept_[static_cast<std::size_t>(n - 2)]) : p);
        vec3 next = j + 1 < n ? stepPoint(kept_[static_cast<std::size_t>(j + 1)])
                              : (loop ? stepPoint(kept_[1]) : p);
        vec3 tangent = next - prev;
        // Neighbours that coincide give no direction, and the cross product below would be zero.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = view.right;
        vec3 toCam = view.orthographic ? -view.forward : view.position - p;
        vec3 side = glm::cross(tangent, toCam);
        float len = glm::length(side);
        // A line seen end-on also makes the cross product zero; view.up then avoids a division by
        // zero.
        side = len > 1e-9f ? side / len : view.up;
        float t = stepT(s);
        float ppu = view.PixelsPerUnit(p);
        float px = width(i, t) * ppu;
        // Lines thinner than a pixel stay one pixel wide and fade instead of breaking up.
        float shown = std::max(px, 1.0f);
        vec4 c = color(i, t);
        // A width of 0.01 at 40 pixels per unit is 0.4 pixels: it is drawn as one pixel with its
        // alpha times 0.4.
        c.a *= std::min(px, 1.0f);
        // Adds half a pixel on each side and turns pixels back into world units: 3 pixels shown at
        // 40 per unit give a half width of 0.05.
        float half = (shown + 1.0f) * 0.5f / std::max(ppu, 1e-6f);
        fx_.StripPair(p - side * half, p + side * half, t, c, additive);
    }
    fx_.EndStrip();
}

// Brings the points into world space, where Ribbon works, and lets width and colour follow the
// fraction t along the line.
void ScenePainter::DrawLine(const LineRenderer& line, const CameraView& view) {
    int n = line.positionCount();
    if (n < 2) return;
    const auto& pts = line.positions();
    linePoints_.resize(static_cast<std::size_t>(n));
    if (line.useWorldSpace) {
        std::copy(pts.begin(), pts.end(), linePoints_.begin());
    } else {
        mat4 m = line.transform().localToWorldMatrix();
        for (int i = 0; i < n; ++i)
            linePoints_[static_cast<std::size_t>(i)] =
                vec3(m * vec4(pts[static_cast<std::size_t>(i)], 1.0f));
    }
    // A closed loop whose last point repeats the first would draw a seam twice.
    int count = n;
    // A square given as 5 points, the fifth on the first, is passed on as 4, and Ribbon adds the
    // closing step itself.
    if (line.loop && count > 2 && Equal(linePoints_.front(), linePoints_.back())) --count;
    const Material* m = line.sharedMaterial().get();
    bool additive = m && ModeOf(*m) == 4;
    // Slot 0 is asked for only when there is a material; white leaves the line's own colours
    // unchanged.
    vec4 tint = m ? line.EffectiveColor(0) : vec4(1.0f);
    Ribbon(
        count, line.loop, [&](int i) { return linePoints_[static_cast<std::size_t>(i)]; },
        [&](int, float t) { return line.WidthAt(t); },
        [&](int, float t) { return line.ColorAt(t) * tint; }, additive, view);
}

// Width and colour follow the age of each point and ignore t. They are looked up by the original
// index, so they stay right when Ribbon skips points. The positions are used as world positions
// without a transform.
void ScenePainter::DrawTrail(const TrailRenderer& trail, const CameraView& view) {
    trail.GetPoints(trailPoints_);
    int n = static_cast<int>(trailPoints_.size());
    if (n < 2) return;
    const Material* m = trail.sharedMaterial().get();
    bool additive = m && ModeOf(*m) == 4;
    vec4 tint = m ? trail.EffectiveColor(0) : vec4(1.0f);
    Ribbon(
        n, false, [&](int i) { return trailPoints_[static_cast<std::size_t>(i)].position; },
        [&](int i, float) {
            return trail.WidthForAge(trailPoints_[static_cast<std::size_t>(i)].age);
        },
        [&](int i, float) {
            return trail.ColorForAge(trailPoints_[static_cast<std::size_t>(i)].age) * tint;
        },
        additive, view);
}

// Queues one quad per living particle in list order, with no sorting among them. Without a
// material the particles are additive, untinted and of the Particle kind. The caller must have
// opened the batch with BeginFx.
void ScenePainter::DrawParticles(const ParticleSystem& ps, const CameraView& view) {
    const auto& parts = ps.particles();
    const mat4 m = ps.simulationToWorld();
    const glm::mat3 m3(m);
    const float scale = ps.sizeScale();
    const Material* mat = ps.renderer.material.get();
    const bool additive = !mat || ModeOf(*mat) == 4;
    const vec4 tint = mat ? mat->color : vec4(1.0f);
    FxKind kind = FxKind::Particle;
    if (mat && mat->texture == "glow") kind = FxKind::Glow;
    if (mat && mat->texture == "solid") kind = FxKind::Solid;
    const ParticleRenderMode mode = ps.renderer.renderMode;
    for (const Particle& p : parts) {
        if (p.remainingLifetime <= 0.0f) continue;
        vec3 wp = vec3(m * vec4(p.position, 1.0f));
        float size = p.size * scale;
        if (size <= 0.0f) continue;
        vec4 c = p.color * tint;
        float ppu = view.PixelsPerUnit(wp);
        float px = size * ppu;
        // A particle under 2 pixels is drawn at 2 and faded instead: one of 0.5 pixels keeps a
        // quarter of its alpha. The new size also counts for the length of a stretched one.
        if (px < 2.0f) {
            c.a *= px / 2.0f;
            size = 2.0f / std::max(ppu, 1e-6f);
        }
        float h = size * 0.5f;
        vec3 corners[4];
        // A particle at rest has no direction to stretch along, and normalizing its velocity would
        // divide by zero, so it gets the plain quad below.
        if (mode == ParticleRenderMode::StretchedBillboard &&
            glm::dot(p.velocity, p.velocity) > 1e-8f) {
            // The 3x3 part turns and scales the velocity but leaves out the translation, which
            // must not affect a direction.
            vec3 dir = glm::normalize(m3 * p.velocity);
            vec3 toCam = view.orthographic ? -view.forward : glm::normalize(view.position - wp);
            vec3 side = glm::cross(dir, toCam);
            float sl = glm::length(side);
            // A particle flying straight at the camera gives no side direction, so the camera's
            // right is used.
            side = sl > 1e-6f ? side / sl * h : view.right * h;
            // The quad reaches further back than ahead: size 1 with a lengthScale of 2 puts the
            // tail 2 units behind the particle and the head 0.5 in front.
            vec3 tail = wp - dir * (size * ps.renderer.lengthScale);
            vec3 head = wp + dir * h;
            corners[0] = tail - side;
            corners[1] = head - side;
            corners[2] = head + side;
            corners[3] = tail + side;
        } else {
            vec3 r = view.right, u = view.up;
            if (mode == ParticleRenderMode::HorizontalBillboard) {
                // Lies flat in the world's X and Z plane, whatever way the camera looks.
                r = vec3(1, 0, 0);
                u = vec3(0, 0, 1);
            }
            if (p.rotation != 0.0f) {
                float a = p.rotation * Deg2Rad, cs = std::cos(a), sn = std::sin(a);
                // r2 is needed because u must still be turned with the old r. At 90 degrees r
                // becomes u, and u becomes -r.
                vec3 r2 = r * cs + u * sn;
                u = u * cs - r * sn;
                r = r2;
            }
            r *= h;
            u *= h;
            corners[0] = wp - r - u;
            corners[1] = wp - r + u;
            corners[2] = wp + r + u;
            corners[3] = wp + r - u;
        }
        fx_.Quad(corners, c, kind, additive);
    }
}

}  // namespace eng::gl
