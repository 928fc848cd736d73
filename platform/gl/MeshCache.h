#pragma once
// GPU copies of the engine's meshes, keyed by Mesh::id() and uploaded again when the version
// changes. Meshes not drawn for a while are freed.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {
class Mesh;
}

namespace eng::gl {

class MeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
    };

    // The uploaded mesh (uploading it when new or changed); null for an empty mesh.
    const GpuMesh* Get(const Mesh& mesh, std::int64_t frame);
    // Frees meshes unused for `frames` frames.
    void Trim(std::int64_t frame, std::int64_t frames = 600);
    void Release();
    std::size_t size() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& g);
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::vector<float> scratch_;
};

}  // namespace eng::gl
