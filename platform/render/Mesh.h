#pragma once
// Triangle mesh shared between renderers (std::shared_ptr<Mesh>). The renderer keeps its own
// copy on the graphics side, keyed by id(), and uploads again whenever version() changes.
//
// Winding: in this left-handed world (x right, y up, z forward) a front face (a, b, c) has
// cross(b - a, c - a) pointing away from its normal; after the camera's z flip it appears
// counter-clockwise on screen, the usual front face of OpenGL.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/render/Bounds.h"

namespace eng {

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<vec3>& positions() const { return positions_; }
    const std::vector<vec3>& normals() const { return normals_; }
    const std::vector<vec2>& uvs() const { return uvs_; }
    // Optional per-vertex colours (empty = white).
    const std::vector<vec4>& colors() const { return colors_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    void SetPositions(std::vector<vec3> p);
    void SetNormals(std::vector<vec3> n);
    void SetUvs(std::vector<vec2> uv);
    void SetColors(std::vector<vec4> c);
    // Three indices per triangle.
    void SetIndices(std::vector<std::uint32_t> i);
    // Everything at once (normals computed when empty).
    void Set(std::vector<vec3> p, std::vector<vec3> n, std::vector<vec2> uv,
             std::vector<std::uint32_t> i);
    void Clear();
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // Call after changing data in place through the mutable accessors.
    void MarkChanged();
    std::vector<vec3>& mutablePositions() { return positions_; }
    std::vector<vec4>& mutableColors() { return colors_; }

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    // Unique for the lifetime of the process; copies get their own.
    std::uint64_t id() const { return id_; }
    // Grows on every change.
    std::uint64_t version() const { return version_; }

    // Shapes, all centred on the origin and fitting a unit box unless said otherwise.
    // UV sphere of radius 0.5: segments around, rings from pole to pole (2 x segments x
    // (rings - 1) triangles).
    static std::shared_ptr<Mesh> Sphere(int segments, int rings);
    // 1 x 1 in the xy plane, facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Cube();
    // Radius 0.5 in the xz plane, facing +y.
    static std::shared_ptr<Mesh> Disc(int segments);
    // Flat ring between the two radii in the xz plane, facing +y, drawn from both sides.
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments);
    // Radius 0.5, height 1 along y, with caps.
    static std::shared_ptr<Mesh> Cylinder(int segments);

    // Shared meshes by name: "sphere-low" (~200 triangles), "sphere" (~500), "sphere-high"
    // (~1000), "quad", "cube", "disc", "ring", "cylinder". Null (and a log line) for an unknown
    // name. The same name always returns the same mesh.
    static std::shared_ptr<Mesh> Get(std::string_view cachedName);

private:
    void Changed();
    std::vector<vec3> positions_;
    std::vector<vec3> normals_;
    std::vector<vec2> uvs_;
    std::vector<vec4> colors_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace eng
