/*
 * Keeps a copy of each drawn mesh in OpenGL buffers and refreshes it when the mesh changes. Get
 * looks up the entry by mesh address and calls Upload only if the entry is new, belongs to another
 * mesh or has an old version. Upload packs the vertices and joins the submeshes' indices into one
 * buffer. Sweep drops the entries of meshes that no longer exist. Everything but a Get that finds
 * a current entry may call OpenGL, so the context that made the buffers must be current, also on
 * destruction.
 */
#include "engine/render/GpuMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/geom/Mesh.h"

namespace engine {

namespace {
// Interleaved vertex as the shaders read it (locations 0-3).
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};
}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, e] : entries_) Free(e);
}

const GpuMeshCache::Entry& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = entries_[mesh.get()];
    // A freed mesh's address can be reused by a new one: compare the owner, not just the key.
    auto held = e.mesh.lock();
    // The mesh must not be null, since its version is read even for a new entry.
    if (held != mesh || e.version != mesh->version() || e.vao == 0) {
        e.mesh = mesh;
        e.version = mesh->version();
        Upload(*mesh, e);
        ++uploads_;
    }
    return e;
}

void GpuMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            // Free comes first, because erasing the entry loses the buffer names; erase returns
            // the next valid iterator.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Upload(const Mesh& mesh, Entry& e) {
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<Vertex> verts(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) {
        Vertex& v = verts[i];
        v.position[0] = pos[i].x;
        v.position[1] = pos[i].y;
        v.position[2] = pos[i].z;
        // Meshes without normals are lit as if facing the light; the shader keeps a zero normal so.
        Vector3 n = i < nrm.size() ? nrm[i] : Vector3(0.f);
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0.f);
        v.uv[0] = t.x;
        v.uv[1] = t.y;
        Color c = i < col.size() ? col[i] : Color::white();
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    std::vector<std::uint32_t> indices;
    e.firstIndex.clear();
    e.indexCount.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // Counted in indices, not bytes: submeshes of 6 and 3 indices get first indices 0 and 6.
        e.firstIndex.push_back(static_cast<std::uint32_t>(indices.size()));
        e.indexCount.push_back(static_cast<std::uint32_t>(tris.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
    }

    // A changed mesh keeps its buffer names; glBufferData below replaces their contents.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        // The offset is in bytes from the start of the bound GL_ARRAY_BUFFER.
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
}

void GpuMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    // Zeroed names make a second Free harmless.
    e.vao = e.vbo = e.ibo = 0;
}

}  // namespace engine
