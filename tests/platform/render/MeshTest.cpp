/*
 * Checks the built-in shapes, the shared meshes looked up by name, and how a Mesh keeps its
 * bounds, version and triangles in step with edits. ExpectWellFormed holds the geometry rules that
 * the generated and the named meshes must both meet. The remaining tests edit small meshes by
 * hand, and those that expect a message clear the shared Log first.
 */
#include "platform/render/Mesh.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace eng {
namespace {

// The shape is built through a function, so a case only makes its mesh once its trace name is in
// place.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    int vertices;
    int triangles;
};

// Checks one normal and uv per vertex, unit normals, indices in range, and triangles with area
// that face outwards. A failed ASSERT leaves only this helper; the calling test carries on with
// its next shape.
void ExpectWellFormed(const Mesh& m) {
    ASSERT_EQ(m.normals().size(), m.positions().size());
    ASSERT_EQ(m.uvs().size(), m.positions().size());
    ASSERT_EQ(m.indices().size() % 3, 0u);
    for (const vec3& n : m.normals())
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::uint32_t i : m.indices())
        ASSERT_LT(i, m.positions().size());
    const auto& p = m.positions();
    const auto& idx = m.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
        vec3 face = glm::cross(b - a, c - a);
        // Checked before the winding, because a triangle without area has a zero cross product and
        // so no direction to compare.
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
        // Front faces wind so that this cross product opposes the normal (see Mesh.h).
        vec3 normal = m.normals()[idx[t]] + m.normals()[idx[t + 1]] + m.normals()[idx[t + 2]];
        ASSERT_LT(glm::dot(face, normal), 0.0f) << "triangle " << t / 3 << " faces the wrong way";
    }
}

TEST(Mesh, ShapesHaveTheirCountsUnitNormalsAndOutwardFaces) {
    // A sphere of 12 by 9 has (12 + 1) * (9 + 1) = 130 vertices. Its triangles are 2 * 12 * (9 -
    // 1) = 192 rather than 216, since the rows at the poles give one triangle per segment instead
    // of two.
    const ShapeCase cases[] = {
        {"sphere 12x9", [] { return Mesh::Sphere(12, 9); }, 13 * 10, 2 * 12 * 8},
        {"sphere 3x2", [] { return Mesh::Sphere(3, 2); }, 4 * 3, 2 * 3 * 1},
        {"quad", [] { return Mesh::Quad(); }, 4, 2},
        {"cube", [] { return Mesh::Cube(); }, 24, 12},
        {"disc", [] { return Mesh::Disc(16); }, 18, 16},
        {"ring", [] { return Mesh::Ring(0.4f, 0.5f, 20); }, 2 * 2 * 21, 2 * 2 * 20},
        {"cylinder", [] { return Mesh::Cylinder(10); }, 2 * 11 + 2 * 12, 2 * 10 + 2 * 10},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(m->triangleCount(), c.triangles);
        ExpectWellFormed(*m);
    }
}

TEST(Mesh, SphereVerticesLieOnItsRadiusWithRadialNormals) {
    auto m = Mesh::Sphere(16, 12);
    for (int i = 0; i < m->vertexCount(); ++i) {
        vec3 p = m->positions()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);
        EXPECT_GT(glm::dot(glm::normalize(p), m->normals()[static_cast<std::size_t>(i)]), 0.999f);
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(m->bounds().extents[k], 0.5f, 1e-4f);
}

TEST(Mesh, NamedMeshesAreSharedAndKeepToTheirBudgets) {
    struct Budget {
        const char* name;
        int minTris;
        int maxTris;
    };
    const Budget budgets[] = {
        {"sphere-low", 150, 250}, {"sphere", 400, 600},  {"sphere-high", 850, 1100},
        {"quad", 2, 2},           {"cube", 12, 12},      {"disc", 8, 128},
        {"ring", 8, 512},         {"cylinder", 12, 256},
    };
    for (const Budget& b : budgets) {
        SCOPED_TRACE(b.name);
        auto m = Mesh::Get(b.name);
        ASSERT_NE(m, nullptr);
        // Asking twice must give the very same object, not an equal one.
        EXPECT_EQ(m, Mesh::Get(b.name));
        EXPECT_GE(m->triangleCount(), b.minTris);
        EXPECT_LE(m->triangleCount(), b.maxTris);
        ExpectWellFormed(*m);
    }
    Log::Clear();
    EXPECT_EQ(Mesh::Get("teapot"), nullptr);
    EXPECT_TRUE(Log::Contains("Unknown mesh: teapot"));
}

TEST(Mesh, ChangesRaiseTheVersionAndCopiesAreSeparate) {
    auto m = Mesh::Quad();
    auto v = m->version();
    m->SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    EXPECT_GT(m->version(), v);
    EXPECT_TRUE(Equal(m->bounds().max(), vec3(2, 2, 0)));
    v = m->version();
    m->mutablePositions()[0] = vec3(-1, 0, 0);
    // Writing through mutablePositions is followed by MarkChanged; the version and the bounds are
    // checked only after both.
    m->MarkChanged();
    EXPECT_GT(m->version(), v);
    EXPECT_TRUE(Equal(m->bounds().min(), vec3(-1, 0, 0)));

    Mesh copy(*m);
    // A copy holds equal data under an id of its own, so the two can be told apart.
    EXPECT_NE(copy.id(), m->id());
    EXPECT_EQ(copy.positions(), m->positions());
}

TEST(Mesh, TrianglesPointingPastTheVerticesAreRefused) {
    Log::Clear();
    Mesh m("bad");
    m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Index 5 has no vertex among the three, and one bad index drops the whole list, not just its
    // triangle.
    m.SetIndices({0, 1, 5});
    EXPECT_EQ(m.triangleCount(), 0);
    EXPECT_TRUE(Log::Contains("Mesh 'bad': triangle indices out of range, triangles dropped"));
    // Here b - a = (0, 1, 0) and c - a = (1, 0, 0), whose cross product is (0, 0, -1). The normal
    // is the opposite of that.
    m.SetIndices({0, 2, 1});
    m.RecalculateNormals();
    EXPECT_EQ(m.triangleCount(), 1);
    // Winding (0, 2, 1) faces +z by this world's rule.
    EXPECT_TRUE(Equal(m.normals()[0], vec3(0, 0, 1)));
}

}  // namespace
}  // namespace eng
