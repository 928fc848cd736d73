/*
 * Turns a mesh's separate position, normal, uv and colour lists into one interleaved vertex buffer
 * and an index buffer behind a vertex array. Get is the way in: it uploads when needed and stamps
 * the entry with the caller's frame number, which Trim later compares with the current one. All of
 * this needs the GL context that made the objects to be current.
 */
#include "platform/gl/MeshCache.h"

#include "platform/gl/GlApi.h"

#include "platform/render/Mesh.h"

namespace eng::gl {

namespace {
constexpr int kFloats = 12;  // position 3, normal 3, uv 2, colour 4
}

const MeshCache::GpuMesh* MeshCache::Get(const Mesh& mesh, std::int64_t frame) {
    if (mesh.indices().empty() || mesh.positions().empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.id()];
    // An entry just made by operator[] has vao 0, so it is uploaded even if its version happens to
    // equal the mesh's.
    if (g.version != mesh.version() || !g.vao) Upload(mesh, g);
    g.lastUsed = frame;
    // The count is zero when Upload dropped every triangle; the entry stays, so the next call does
    // not upload again.
    return g.indexCount > 0 ? &g : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& g) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const auto& p = mesh.positions();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uvs();
    const auto& c = mesh.colors();
    scratch_.resize(p.size() * kFloats);
    for (std::size_t i = 0; i < p.size(); ++i) {
        float* o = &scratch_[i * kFloats];
        // Shorter lists are padded: a missing normal points up, a missing uv is 0,0 and a missing
        // colour is white.
        vec3 nn = i < n.size() ? n[i] : vec3(0, 1, 0);
        vec2 t = i < uv.size() ? uv[i] : vec2(0.0f);
        vec4 col = i < c.size() ? c[i] : vec4(1.0f);
        o[0] = p[i].x, o[1] = p[i].y, o[2] = p[i].z;
        o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
        o[6] = t.x, o[7] = t.y;
        o[8] = col.r, o[9] = col.g, o[10] = col.b, o[11] = col.a;
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> idx;
    const auto& src = mesh.indices();
    idx.reserve(src.size());
    for (std::size_t t = 0; t + 2 < src.size(); t += 3)
        if (src[t] < p.size() && src[t + 1] < p.size() && src[t + 2] < p.size())
            idx.insert(idx.end(), {src[t], src[t + 1], src[t + 2]});
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so this must come after
    // glBindVertexArray for a later draw to find the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    auto attr = [&](int loc, int count, int offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(
            loc, count, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    };
    attr(0, 3, 0);
    attr(1, 3, 3);
    attr(2, 2, 6);
    // Colour starts at float 8, so 32 bytes into the 48-byte vertex.
    attr(3, 4, 8);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(idx.size());
    g.version = mesh.version();
}

void MeshCache::Trim(std::int64_t frame, std::int64_t frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsed > frames) {
            GpuMesh& g = it->second;
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Release() {
    for (auto& [id, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    meshes_.clear();
}

}  // namespace eng::gl
