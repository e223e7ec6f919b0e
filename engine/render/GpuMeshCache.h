#pragma once
// Vertex and index buffers of the meshes drawn, uploaded on first use and again whenever a
// mesh's version changes; buffers of meshes that no longer exist are freed each frame.
// Needs a current GL context.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;

class GpuMeshCache {
public:
    /// One uploaded mesh: a vertex array and where each sub-mesh's indices start.
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::vector<std::uint32_t> firstIndex;  // per sub-mesh
        std::vector<std::uint32_t> indexCount;  // per sub-mesh
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The buffers of `mesh`, uploading it when new or changed.
    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    /// Frees the buffers of meshes that are gone.
    void Sweep();
    std::size_t size() const { return entries_.size(); }
    /// Uploads made so far (each binds vertex arrays of its own).
    std::size_t uploads() const { return uploads_; }

private:
    static void Upload(const Mesh& mesh, Entry& e);
    static void Free(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
    std::size_t uploads_ = 0;
};

}  // namespace engine
