/*
 * Holds triangle data with its change tracking, and generates the built-in shapes. A setter
 * replaces its array and raises version_; those that replace positions also recompute the bounds.
 * Each shape function fills local arrays and passes them to Build, which corrects the winding
 * before Set stores them. Get builds a named shape on first request and keeps it in a process-wide
 * cache, so everyone asking for that name shares one object.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/Log.h"

namespace eng {

namespace {
// Ids count up from 1. The atomic increment keeps them distinct even when meshes are created on
// several threads.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(NextMeshId()) {}
// The copy takes a fresh id and its version starts again at 1. With a shared id, the renderer
// could not tell the copy's data from the original's.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      positions_(o.positions_),
      normals_(o.normals_),
      uvs_(o.uvs_),
      colors_(o.colors_),
      indices_(o.indices_),
      bounds_(o.bounds_),
      id_(NextMeshId()) {}

void Mesh::Changed() {
    RecalculateBounds();
    ++version_;
}

// Edits through mutablePositions() or mutableColors() leave the bounds and version as they were
// until this runs.
void Mesh::MarkChanged() {
    Changed();
}

void Mesh::SetPositions(std::vector<vec3> p) {
    positions_ = std::move(p);
    Changed();
}
void Mesh::SetNormals(std::vector<vec3> n) {
    normals_ = std::move(n);
    ++version_;
}
void Mesh::SetUvs(std::vector<vec2> uv) {
    uvs_ = std::move(uv);
    ++version_;
}
void Mesh::SetColors(std::vector<vec4> c) {
    colors_ = std::move(c);
    ++version_;
}
// Positions must be stored first, since indices are checked against the current vertex count: with
// 4 vertices the highest valid index is 3.
void Mesh::SetIndices(std::vector<std::uint32_t> i) {
    // A triangle pointing past the vertices would read garbage on the graphics side.
    std::size_t whole = i.size() - i.size() % 3;
    // Leftover indices reject the list too: 7 indices give whole = 6, which differs from the size.
    bool bad = whole != i.size();
    for (std::size_t k = 0; k < whole && !bad; ++k)
        bad = i[k] >= positions_.size();
    // One bad index drops the whole list, not just its triangle, and leaves a mesh that has
    // vertices but no triangles.
    if (bad) {
        Log::Error("Mesh '" + name + "': triangle indices out of range, triangles dropped");
        i.clear();
    }
    indices_ = std::move(i);
    ++version_;
}

// The version rises by two or three here, so compare versions for difference, not for a step of
// one. Vertex colours are left as they were.
void Mesh::Set(std::vector<vec3> p, std::vector<vec3> n, std::vector<vec2> uv,
               std::vector<std::uint32_t> i) {
    positions_ = std::move(p);
    normals_ = std::move(n);
    uvs_ = std::move(uv);
    // Has to follow the positions, which it validates against, and precede RecalculateNormals,
    // which reads positions through these indices unchecked.
    SetIndices(std::move(i));
    // Any count mismatch triggers this, not just an empty list.
    if (normals_.size() != positions_.size()) RecalculateNormals();
    Changed();
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    Changed();
}

void Mesh::RecalculateNormals() {
    normals_.assign(positions_.size(), vec3(0.0f));
    // Writing t + 2 < size avoids the unsigned wrap that size - 2 would give on an empty list.
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        vec3 a = positions_[indices_[t]], b = positions_[indices_[t + 1]],
             c = positions_[indices_[t + 2]];
        // Front faces wind so that this cross product points inwards (see the header).
        vec3 n = -glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            normals_[indices_[t + k]] += n;
    }
    for (vec3& n : normals_) {
        float len = glm::length(n);
        // A vertex in no triangle, or whose contributions cancel out, gets straight up instead of
        // a division by zero.
        n = len > 1e-12f ? n / len : vec3(0, 1, 0);
    }
    ++version_;
}

// Leaves version_ alone; Changed raises it after calling this.
void Mesh::RecalculateBounds() {
    if (positions_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Seeded from a real vertex, so a mesh far from the origin does not get a box stretched to
    // reach it.
    vec3 lo = positions_[0], hi = positions_[0];
    for (const vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// --- shapes --------------------------------------------------------------------------------
namespace {

// Adds the quad (a, b, c, d) given counter-clockwise as seen from its front.
void PushQuad(std::vector<std::uint32_t>& idx, std::uint32_t a, std::uint32_t b, std::uint32_t c,
              std::uint32_t d) {
    // Splits the quad along the diagonal from a to c.
    idx.insert(idx.end(), {a, b, c, a, c, d});
}

// Front faces seen from the normal's side are counter-clockwise on screen, which in this
// left-handed world means cross(b - a, c - a) opposes the normal. Fix any triangle that a
// generator built the other way round.
void OrientTriangles(const std::vector<vec3>& p, const std::vector<vec3>& n,
                     std::vector<std::uint32_t>& idx) {
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
        vec3 face = glm::cross(b - a, c - a);
        vec3 avg = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
        // Swapping two corners reverses the winding. Only the sign matters, so neither vector is
        // normalised. Quad's first triangle has face (0, 0, 1) and summed normals (0, 0, -3),
        // giving -3, so it stays; Disc's triangles start with face along +y, the same way as their
        // normals, and are swapped.
        if (glm::dot(face, avg) > 0.0f) std::swap(idx[t + 1], idx[t + 2]);
    }
}

std::shared_ptr<Mesh> Build(std::string name, std::vector<vec3> p, std::vector<vec3> n,
                            std::vector<vec2> uv, std::vector<std::uint32_t> idx) {
    // Needs one normal per vertex already, because the winding is judged from them, and must run
    // before the arrays are moved away.
    OrientTriangles(p, n, idx);
    auto m = std::make_shared<Mesh>(std::move(name));
    m->Set(std::move(p), std::move(n), std::move(uv), std::move(idx));
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    segments = std::max(3, segments);
    // At least two rings keep the top and bottom pole rows distinct; with one, the same row would
    // have to be both.
    rings = std::max(2, rings);
    std::vector<vec3> p, n;
    std::vector<vec2> uv;
    std::vector<std::uint32_t> idx;
    const int cols = segments + 1;  // the seam column is doubled for the texture
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float theta = v * kPi;  // from the top pole
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.0f * kPi;
            vec3 dir(std::sin(theta) * std::sin(phi), std::cos(theta),
                     std::sin(theta) * std::cos(phi));
            // Sine and cosine of a rounded pi are not exact, so the poles are set outright and all
            // vertices of a pole row coincide.
            if (r == 0) dir = vec3(0, 1, 0);
            if (r == rings) dir = vec3(0, -1, 0);
            p.push_back(dir * 0.5f);
            n.push_back(dir);
            uv.emplace_back(u, 1.0f - v);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Corners a and b lie on row r, d and c below them on the next. Sphere(12, 9) has cols
            // = 13, so r = 1, s = 0 gives a = 13, b = 14, c = 27, d = 26.
            auto a = static_cast<std::uint32_t>(r * cols + s);
            auto b = static_cast<std::uint32_t>(r * cols + s + 1);
            auto c = static_cast<std::uint32_t>((r + 1) * cols + s + 1);
            auto d = static_cast<std::uint32_t>((r + 1) * cols + s);
            // The pole rows would give zero-area triangles: one triangle each there.
            if (r == 0)
                idx.insert(idx.end(), {a, c, d});
            else if (r == rings - 1)
                idx.insert(idx.end(), {a, b, d});
            else
                PushQuad(idx, a, b, c, d);
        }
    }
    return Build("sphere", std::move(p), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Quad() {
    std::vector<vec3> p = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    std::vector<vec3> n(4, vec3(0, 0, -1));
    std::vector<vec2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::uint32_t> idx;
    PushQuad(idx, 0, 1, 2, 3);
    return Build("quad", std::move(p), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Cube() {
    std::vector<vec3> p, n;
    std::vector<vec2> uv;
    std::vector<std::uint32_t> idx;
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& f : normals) {
        // Two axes spanning the face.
        vec3 a = std::fabs(f.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
        // The first axis switches to x on the y faces because this cross product would be zero if
        // a were parallel to f. For f = +x, a is +y and b is +z.
        vec3 b = glm::cross(f, a);
        // Each face gets its own four vertices, 24 in all, so that normals stay flat and every
        // face has the full texture range.
        auto base = static_cast<std::uint32_t>(p.size());
        const vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const vec2& c : corners) {
            p.push_back(0.5f * (f + a * c.x + b * c.y));
            n.push_back(f);
            uv.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
        PushQuad(idx, base, base + 1, base + 2, base + 3);
    }
    return Build("cube", std::move(p), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Disc(int segments) {
    segments = std::max(3, segments);
    std::vector<vec3> p = {vec3(0)};
    std::vector<vec3> n = {vec3(0, 1, 0)};
    std::vector<vec2> uv = {vec2(0.5f)};
    std::vector<std::uint32_t> idx;
    // Runs one past the last segment, repeating the first rim point, so the fan needs no
    // wrap-around: Disc(32) has 34 vertices and ends with triangle (0, 32, 33) before orientation.
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        p.emplace_back(std::sin(a) * 0.5f, 0, std::cos(a) * 0.5f);
        n.emplace_back(0, 1, 0);
        uv.emplace_back(0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f);
    }
    for (int s = 0; s < segments; ++s)
        idx.insert(idx.end(),
                   {0u, static_cast<std::uint32_t>(s + 1), static_cast<std::uint32_t>(s + 2)});
    return Build("disc", std::move(p), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Ring(float inner, float outer, int segments) {
    segments = std::max(3, segments);
    // Limits inner to between zero and outer; an inner radius above outer gives a ring of no
    // width.
    inner = std::max(0.0f, std::min(inner, outer));
    std::vector<vec3> p, n;
    std::vector<vec2> uv;
    std::vector<std::uint32_t> idx;
    // Two sheets (up and down) so the ring shows from both sides without turning culling off.
    for (int side = 0; side < 2; ++side) {
        vec3 up = side == 0 ? vec3(0, 1, 0) : vec3(0, -1, 0);
        auto base = static_cast<std::uint32_t>(p.size());
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = 2.0f * kPi * u;
            vec3 dir(std::sin(a), 0, std::cos(a));
            p.push_back(dir * inner);
            p.push_back(dir * outer);
            n.push_back(up);
            n.push_back(up);
            uv.emplace_back(u, 0);
            uv.emplace_back(u, 1);
        }
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i0 = base + static_cast<std::uint32_t>(2 * s);
            // Vertices alternate inner, outer, so i0 and i0 + 1 share an angle and i0 + 2 and i0 +
            // 3 are the next one. Both sheets use the same order; Build turns the triangles that
            // disagree with their sheet's normal.
            PushQuad(idx, i0, i0 + 1, i0 + 3, i0 + 2);
        }
    }
    return Build("ring", std::move(p), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    segments = std::max(3, segments);
    std::vector<vec3> p, n;
    std::vector<vec2> uv;
    std::vector<std::uint32_t> idx;
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(segments);
        float a = 2.0f * kPi * u;
        vec3 dir(std::sin(a), 0, std::cos(a));
        p.push_back(dir * 0.5f + vec3(0, -0.5f, 0));
        p.push_back(dir * 0.5f + vec3(0, 0.5f, 0));
        n.push_back(dir);
        n.push_back(dir);
        uv.emplace_back(u, 0);
        uv.emplace_back(u, 1);
    }
    // Joins the bottom and top pairs around the side. The doubled seam pair lets the texture run
    // from 0 to 1 without wrapping back.
    for (int s = 0; s < segments; ++s) {
        auto i0 = static_cast<std::uint32_t>(2 * s);
        PushQuad(idx, i0, i0 + 1, i0 + 3, i0 + 2);
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? 0.5f : -0.5f;
        vec3 up(0, cap == 0 ? 1.0f : -1.0f, 0);
        // The caps repeat the rim positions because their normals point along y while the side's
        // point outwards. Rim vertices follow the centre directly, starting at centre + 1.
        // Cylinder(24) has 50 side vertices and 26 per cap, 102 in all.
        auto centre = static_cast<std::uint32_t>(p.size());
        p.emplace_back(0, y, 0);
        n.push_back(up);
        uv.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            p.emplace_back(std::sin(a) * 0.5f, y, std::cos(a) * 0.5f);
            n.push_back(up);
            uv.emplace_back(0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f);
        }
        for (int s = 0; s < segments; ++s)
            idx.insert(idx.end(), {centre, centre + 1 + static_cast<std::uint32_t>(s),
                                   centre + 2 + static_cast<std::uint32_t>(s)});
    }
    return Build("cylinder", std::move(p), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Get(std::string_view cachedName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    // Held while building too, so two threads asking for the same new name cannot each make their
    // own mesh.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(cachedName);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (cachedName == "sphere-low")
        m = Sphere(12, 9);  // 192 triangles
    else if (cachedName == "sphere")
        m = Sphere(20, 13);  // 480 triangles
    else if (cachedName == "sphere-high")
        m = Sphere(32, 16);  // 960 triangles
    else if (cachedName == "quad")
        m = Quad();
    else if (cachedName == "cube")
        m = Cube();
    else if (cachedName == "disc")
        m = Disc(32);
    else if (cachedName == "ring")
        m = Ring(0.4f, 0.5f, 64);
    else if (cachedName == "cylinder")
        m = Cylinder(24);
    // Unknown names are not cached, so each request for one logs again.
    if (!m) {
        Log::Warning("Unknown mesh: " + std::string(cachedName));
        return nullptr;
    }
    // Replaces the generator's name, which is "sphere" for all three sphere sizes. The cached mesh
    // is shared, so editing it shows for every holder; copy it first for a private variation.
    m->name = std::string(cachedName);
    cache.emplace(std::string(cachedName), m);
    return m;
}

}  // namespace eng
