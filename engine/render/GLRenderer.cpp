/*
 * Draws one whole frame with OpenGL, into a window or an offscreen framebuffer, and can read the
 * result back as a bitmap. OnRender draws, writes a requested screenshot and then swaps, while
 * Draw and CaptureNow draw without swapping. A frame finds the view, clears, builds the draw list
 * and gathers the lights, then draws meshes, particles, outlines, debug lines and UI in that
 * order, because the later passes test against depth or lie over what came before. The passes
 * share one GL context and its state, so each sets what it needs and hands back the depth, cull
 * and blend settings the next relies on. An Attach call must succeed before anything is drawn.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/Outline.h"
#include "engine/geom/Renderer.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Light.h"
#include "engine/render/MeshShaders.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/RenderList.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/ViewFinder.h"
#include "engine/render/Window.h"

namespace engine {

static_assert(shaders::kMaxLocalLights == LightSet::kMaxLocalLights, "the shader holds every light gathered");

// Owns the GL objects and caches behind GLRenderer. A GL name of 0 here means the object was not
// made, which for fbo also selects the window's own framebuffer.
struct GLRenderer::Impl {
    Window* window = nullptr;
    bool ready = false;

    // Offscreen target.
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    // Used when there is no window; otherwise TargetSize asks the window each time, so a resize is
    // followed without being told.
    Vector2Int offscreenSize{0};

    // One build of the mesh shader for each mix of texture, lighting, gloss and the number of
    // point and spot lights that reach a mesh; made when first needed.
    struct MeshProgram {
        ShaderProgram program;
        bool failed = false;
        // Locations are looked up once when the build is made, so DrawMeshes does no name lookups
        // per item. They start at -1, the location glUniform calls ignore.
        int uModel = -1, uViewProjection = -1, uNormalMatrix = -1, uColor = -1, uEmission = -1, uSmoothness = -1;
        int uTexture = -1, uViewPosition = -1, uSunDirection = -1, uSunColor = -1, uAmbient = -1;
        int uLocalPosition = -1, uLocalColor = -1, uLocalRange = -1, uLocalDirection = -1, uLocalCos = -1,
            uLocalSpot = -1;
        /// The frame whose view and sun it holds, and the lights it holds (indices into the frame's).
        std::uint64_t frame = 0;
        // -1 means no lights are held, which makes the next UploadLights with a light to send go
        // through.
        int lightCount = -1;
        int lights[shaders::kMaxLocalLights] = {};
    };
    // Light counts run from 0 to the maximum inclusive, hence one more than the maximum.
    static constexpr int kLightCounts = shaders::kMaxLocalLights + 1;
    // Indexed by texture, unlit, gloss and light count, in that order of weight; see MeshVariant.
    // A null slot has not been tried yet, while a slot marked failed has been tried and is not
    // compiled again.
    std::unique_ptr<MeshProgram> meshPrograms[2 * 2 * 2 * kLightCounts];
    std::uint64_t frameNumber = 0;
    SceneLighting lighting;
    ShaderProgram outline;
    ShaderProgram lines;
    GLuint lineVao = 0, lineVbo = 0;
    ShaderProgram particleDots;
    GLuint particleVao = 0, particleVbo = 0;
    ParticleBatch particles;
    GpuMeshCache meshes;
    TextureCache textures;
    RenderList list;
    RenderView view;
    Stats stats;
    std::unique_ptr<UiRenderer> ui;
    // Empty when no screenshot is waiting.
    std::string screenshotPath;
    bool profiling = false;
    GLuint fragmentQuery = 0;
    bool counting = false;

    // Profiling: counts the fragments shaded from now until EndCount.
    void BeginCount() {
        // One query object serves every stretch, so each BeginCount must be closed by EndCount
        // before the next. The query counts samples that pass the depth and stencil tests, not
        // those rejected by them.
        if (!profiling) return;
        if (!fragmentQuery) glGenQueries(1, &fragmentQuery);
        glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
        counting = true;
    }
    void EndCount(long& into) {
        // Tests counting rather than profiling, so it ends a query only if one was begun. Asking
        // for the result waits for the GPU, a stall that is paid only while profiling.
        if (!counting) return;
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint n = 0;
        glGetQueryObjectuiv(fragmentQuery, GL_QUERY_RESULT, &n);
        into += static_cast<long>(n);
        counting = false;
    }
    std::chrono::steady_clock::time_point markAt;

    // Profiling: the time since the last mark, once the GPU has finished, goes to `slot`.
    void Mark(double& slot) {
        // glFinish makes the CPU clock include the GPU's work; without it the time would mostly be
        // that of queueing commands. The slot is added to, so a pass split into several stretches
        // sums up. Draw sets the first mark.
        if (!profiling) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        slot += std::chrono::duration<double, std::milli>(now - markAt).count();
        markAt = now;
    }

    ~Impl() {
        // The UI goes first because it was built with a reference to the texture cache, which is a
        // member and outlives this body. The deletions are GL calls, so the context must still be
        // current here.
        ui.reset();
        if (fragmentQuery) glDeleteQueries(1, &fragmentQuery);
        if (lineVbo) glDeleteBuffers(1, &lineVbo);
        if (lineVao) glDeleteVertexArrays(1, &lineVao);
        if (particleVbo) glDeleteBuffers(1, &particleVbo);
        if (particleVao) glDeleteVertexArrays(1, &particleVao);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    }

    // Builds what every frame needs and sets ready last, so a failure at any step leaves the
    // renderer refusing to draw. The mesh builds are dropped first, so a second call compiles them
    // afresh.
    bool Init() {
        for (auto& p : meshPrograms) p.reset();
        // The plainest build, to know the shader compiles here at all.
        if (!MeshVariant(false, false, false, 0)) return false;
        if (!outline.Build("Outline", shaders::kOutlineVertex, shaders::kOutlineFragment)) return false;
        if (!lines.Build("DebugLines", shaders::kLineVertex, shaders::kLineFragment)) return false;
        if (!particleDots.Build("Particles", shaders::kParticleVertex, shaders::kParticleFragment)) return false;
        ui = std::make_unique<UiRenderer>(textures);
        if (!ui->Init()) return false;
        ready = true;
        return true;
    }

    Vector2Int TargetSize() const { return window ? window->drawableSize() : offscreenSize; }

    void BindTarget() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        Vector2Int s = TargetSize();
        glViewport(0, 0, s.x, s.y);
    }

    // Returns the build for this mix, compiling it on first use, or null if it does not compile.
    // Callers skip the item on null. The light count must lie between 0 and kMaxLocalLights, or
    // the index leaves its block.
    MeshProgram* MeshVariant(bool textured, bool unlit, bool smooth, int lights) {
        // Unlit builds ignore gloss and lights, so they all fold into one slot per texture choice
        // instead of compiling duplicates.
        if (unlit) smooth = false, lights = 0;
        // Each flag doubles the index and the light count fills the last block. Textured, lit,
        // glossy with 3 lights gives ((1 * 2 + 0) * 2 + 1) * kLightCounts + 3, that is 5 *
        // kLightCounts + 3.
        auto& slot = meshPrograms[((textured * 2 + unlit) * 2 + smooth) * kLightCounts + lights];
        if (!slot) {
            slot = std::make_unique<MeshProgram>();
            MeshProgram& p = *slot;
            const shaders::MeshSources src = shaders::MeshBuild(textured, unlit, smooth, lights);
            if (!p.program.Build("Lit", src.vertex.c_str(), src.fragment.c_str())) {
                // The slot stays in place with its mark, so later frames get null from the last
                // line without compiling again.
                p.failed = true;
                return nullptr;
            }
            ShaderProgram& g = p.program;
            p.uModel = g.Uniform("uModel");
            p.uViewProjection = g.Uniform("uViewProjection");
            p.uNormalMatrix = g.Uniform("uNormalMatrix");
            p.uColor = g.Uniform("uColor");
            p.uEmission = g.Uniform("uEmission");
            p.uSmoothness = g.Uniform("uSmoothness");
            p.uTexture = g.Uniform("uTexture");
            p.uViewPosition = g.Uniform("uViewPosition");
            p.uSunDirection = g.Uniform("uSunDirection");
            p.uSunColor = g.Uniform("uSunColor");
            p.uAmbient = g.Uniform("uAmbient");
            p.uLocalPosition = g.Uniform("uLocalPosition");
            p.uLocalColor = g.Uniform("uLocalColor");
            p.uLocalRange = g.Uniform("uLocalRange");
            p.uLocalDirection = g.Uniform("uLocalDirection");
            p.uLocalCos = g.Uniform("uLocalCosHalfAngle");
            p.uLocalSpot = g.Uniform("uLocalSpot");
        }
        return slot->failed ? nullptr : slot.get();
    }

    // The frame's lights, as the shader's arrays take them.
    struct LightArrays {
        // Parallel arrays: index i in each is the same light as lighting.locals[i], and the
        // indices from LightsReaching point into both.
        std::vector<Vector3> position, color, direction;
        std::vector<float> range, cosHalfAngle;
        std::vector<int> spot;
    } lightArrays;

    // Takes the frame's lights and splits them into the arrays UploadLights reads. It must run
    // before DrawMeshes, which tests and uploads from what is stored here.
    void SetLighting(const SceneLighting& l) {
        lighting = l;
        const int n = std::min(static_cast<int>(l.locals.size()), shaders::kMaxLocalLights);
        // Cutting the list to the shader's maximum is what lets LightsReaching write into a fixed
        // array of that size without a bounds check. Lights beyond the maximum are dropped from
        // the end.
        lighting.locals.resize(static_cast<std::size_t>(n));
        LightArrays& a = lightArrays;
        // Empties the arrays left from the previous frame, so the indices start again from 0.
        a = {};
        for (const auto& L : lighting.locals) {
            a.position.push_back(L.position);
            a.color.push_back(L.color);
            a.direction.push_back(L.direction);
            a.range.push_back(L.range);
            a.cosHalfAngle.push_back(L.cosHalfAngle);
            a.spot.push_back(L.spot ? 1 : 0);
        }
    }

    // The frame's lights that reach into `box`, in the frame's order: a light adds nothing past its
    // range, so leaving the others out changes no pixel.
    int LightsReaching(const Bounds& box, int* out) const {
        // Writes the indices to `out`, which must have room for kMaxLocalLights, and returns how
        // many. That count also picks the shader build, so a mesh pays just for the lights that
        // touch it.
        int n = 0;
        for (int i = 0; i < static_cast<int>(lighting.locals.size()); ++i) {
            const auto& L = lighting.locals[static_cast<std::size_t>(i)];
            // Clamping the light's position to the box gives the box's nearest point to it; a
            // light inside the box gets its own position and distance 0.
            const Vector3 nearest = glm::clamp(L.position, box.center - box.extents, box.center + box.extents);
            // A little slack keeps rounding from dropping a light at the very edge of its range: a
            // range of 5 is tested as 5.006. Squares are compared to save a root.
            const float reach = L.range * 1.001f + 1e-3f;
            if (Vec3::SqrMagnitude(nearest - L.position) > reach * reach) continue;
            if (L.spot && !ConeMayReach(L, box)) continue;
            out[n++] = i;
        }
        return n;
    }

    // A spot adds nothing outside its cone (the shader's fade is 0 at and past the cone's edge):
    // false when the sphere around `box` lies wholly outside it.
    static bool ConeMayReach(const SceneLighting::Local& L, const Bounds& box) {
        // Radius of the sphere around the box, with the same kind of slack. The sphere is larger
        // than the box, so the test may keep a light that misses the box.
        const float r = glm::length(box.extents) * 1.001f + 1e-3f;
        const Vector3 v = box.center - L.position;
        const float len = glm::length(v);
        // The light lies within the sphere. This also takes the case of a zero distance, where no
        // direction to the centre exists.
        if (len <= r) return true;
        const float cosA = std::clamp(L.cosHalfAngle, -1.f, 1.f), sinA = std::sqrt(1.f - cosA * cosA);
        // Splits the way to the centre into a part along the axis and a part away from it, which
        // turns the cone into a flat angle problem. The light's direction must have length 1. The
        // max keeps rounding from putting a negative number under the root.
        const float along = glm::dot(v, L.direction);
        const float across = std::sqrt(std::max(len * len - along * along, 0.f));
        // Inside the cone's angle: reached.
        if (along >= len * cosA) return true;
        // Past a right angle from the cone's side the apex is the nearest point of the cone.
        if (along * cosA + across * sinA < 0.f) return false;  // len > r already
        // Distance from the centre to the cone's side.
        return across * cosA - along * sinA <= r;
    }

    // Uploads the lights `which` unless the program holds them already.
    void UploadLights(MeshProgram& p, const int* which, int n) {
        // The program must be in use, as glUniform writes to the current one. Indices mean the
        // same lights only within one frame, so DrawMeshes resets lightCount when a build is first
        // used in a new frame.
        if (n == 0 || (p.lightCount == n && std::equal(which, which + n, p.lights))) return;
        p.lightCount = n;
        std::copy(which, which + n, p.lights);
        Vector3 pos[shaders::kMaxLocalLights], col[shaders::kMaxLocalLights], dir[shaders::kMaxLocalLights];
        float range[shaders::kMaxLocalLights], cosHalf[shaders::kMaxLocalLights];
        int spot[shaders::kMaxLocalLights];
        const LightArrays& a = lightArrays;
        // Packs the chosen lights next to each other, since the shader's arrays run from 0 to n -
        // 1 while the indices may have gaps: lights 0, 3 and 4 go to places 0, 1 and 2.
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(which[k]);
            pos[k] = a.position[i];
            col[k] = a.color[i];
            dir[k] = a.direction[i];
            range[k] = a.range[i];
            cosHalf[k] = a.cosHalfAngle[i];
            spot[k] = a.spot[i];
        }
        glUniform3fv(p.uLocalPosition, n, &pos[0].x);
        glUniform3fv(p.uLocalColor, n, &col[0].x);
        glUniform3fv(p.uLocalDirection, n, &dir[0].x);
        glUniform1fv(p.uLocalRange, n, range);
        glUniform1fv(p.uLocalCos, n, cosHalf);
        glUniform1iv(p.uLocalSpot, n, spot);
    }

    // Sets the transform by uniform name for passes that keep no locations of their own. The
    // program must already be in use.
    static void SetMatrices(ShaderProgram& p, const Matrix4x4& model, const Matrix4x4& viewProjection) {
        // The inverse transpose keeps normals at right angles to the surface under uneven scale:
        // stretching x by 2 halves the x part of a normal instead of doubling it.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, &model[0][0]);
        glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
        // A mirrored object turns its triangles over.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0.f ? GL_CCW : GL_CW);
    }

    // The vertex array bound by DrawSubMesh (0: none known), so runs of one mesh bind it once.
    unsigned boundVao = 0;

    void DrawSubMesh(const std::shared_ptr<const Mesh>& m, int subMesh) {
        // The upload count is read before Get, which may upload the mesh, so that the comparison
        // below can tell whether it did.
        const std::size_t uploads = meshes.uploads();
        const GpuMeshCache::Entry& e = meshes.Get(m);
        // An upload binds and unbinds vertex arrays of its own.
        if (meshes.uploads() != uploads) boundVao = 0;
        // A sub-mesh the uploaded mesh does not have is skipped without being counted in the
        // stats.
        if (subMesh < 0 || subMesh >= static_cast<int>(e.indexCount.size())) return;
        if (e.vao != boundVao) {
            glBindVertexArray(e.vao);
            boundVao = e.vao;
        }
        ++stats.drawCalls;
        stats.triangles += e.indexCount[static_cast<std::size_t>(subMesh)] / 3;
        // The last argument is an offset in bytes into the bound index buffer, not a pointer: a
        // first index of 36 with 4-byte indices becomes 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(e.indexCount[static_cast<std::size_t>(subMesh)]),
                       GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(e.firstIndex[static_cast<std::size_t>(subMesh)]) *
                                                     sizeof(std::uint32_t)));
    }

    void DrawMeshes() {
        // Raised before the first draw, so the number is at least 1. A new build holds frame 0 and
        // is therefore sure to receive the view and sun on its first use.
        ++frameNumber;
        const Matrix4x4 vp = view.viewProjection();
        glActiveTexture(GL_TEXTURE0);
        bool blending = false;
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // Clockwise triangles face the viewer. GL is set to match the local copy here because an
        // earlier frame or pass may have left the other winding.
        glFrontFace(GL_CW);
        GLenum frontFace = GL_CW;
        MeshProgram* current = nullptr;
        GLuint boundTexture = 0;
        glBindTexture(GL_TEXTURE_2D, 0);
        boundVao = 0;
        BeginCount();
        int lights[shaders::kMaxLocalLights];
        // Draws in list order and changes state only when an item differs from the one before, so
        // long runs of like items are cheap.
        for (const DrawItem& item : list.items()) {
            const TextureCache::Texture* tex = item.texture.empty() ? nullptr : &textures.Get(item.texture);
            const bool textured = tex && tex->id;
            const bool smooth = item.smoothness > 0.f;
            const int lightCount = item.unlit ? 0 : LightsReaching(item.worldBounds, lights);
            MeshProgram* p = MeshVariant(textured, item.unlit, smooth, lightCount);
            if (!p) continue;
            if (item.transparent != blending) {
                blending = item.transparent;
                // The flag has already flipped, so it names the stretch that begins; the count and
                // time of the stretch just ended go to the opposite slot.
                EndCount(blending ? stats.opaqueFragments : stats.transparentFragments);
                Mark(blending ? stats.ms.opaque : stats.ms.transparent);
                BeginCount();
                if (blending) {
                    glEnable(GL_BLEND);
                    // Colour is weighted by source alpha, but alpha itself adds up as coverage. A
                    // source of 0.5 over an alpha of 1 gives 0.5 + 0.5 * 1 = 1, where the colour
                    // factors would give 0.25 + 0.5 = 0.75.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    // Transparent surfaces still test against depth but do not write it, so one
                    // does not hide another, or a particle, drawn behind it later.
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
            if (p != current) {
                current = p;
                p->program.Use();
                // What holds for the whole frame, once per build.
                if (p->frame != frameNumber) {
                    p->frame = frameNumber;
                    glUniformMatrix4fv(p->uViewProjection, 1, GL_FALSE, &vp[0][0]);
                    glUniform1i(p->uTexture, 0);
                    glUniform3fv(p->uViewPosition, 1, &view.position.x);
                    glUniform3fv(p->uSunDirection, 1, &lighting.sunDirection.x);
                    glUniform3fv(p->uSunColor, 1, &lighting.sunColor.x);
                    glUniform3fv(p->uAmbient, 1, &lighting.ambient.x);
                    // Forgets the held lights, because the same indices may name other lights in
                    // this frame.
                    p->lightCount = -1;
                }
            }
            UploadLights(*p, lights, lightCount);
            glUniformMatrix4fv(p->uModel, 1, GL_FALSE, &item.model[0][0]);
            if (!item.unlit) {
                const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
                glUniformMatrix3fv(p->uNormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
            }
            // A mirrored object turns its triangles over.
            const GLenum face = glm::determinant(glm::mat3(item.model)) < 0.f ? GL_CCW : GL_CW;
            if (face != frontFace) {
                glFrontFace(face);
                frontFace = face;
            }
            Color c = item.color;
            // Opaque items write full alpha whatever their material colour says, since they are
            // not blended.
            if (!item.transparent) c.a = 1.f;
            glUniform4f(p->uColor, c.r, c.g, c.b, c.a);
            glUniform3f(p->uEmission, item.emission.r, item.emission.g, item.emission.b);
            if (smooth) glUniform1f(p->uSmoothness, item.smoothness);
            const GLuint texture = textured ? tex->id : 0;
            if (texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                boundTexture = texture;
            }
            DrawSubMesh(item.mesh, item.subMesh);
            ++(item.transparent ? stats.transparentDraws : stats.meshDraws);
        }
        // Here the flag names the stretch that just ended, so the slots are the other way round
        // from the change inside the loop. An empty list ends the opaque stretch.
        EndCount(blending ? stats.transparentFragments : stats.opaqueFragments);
        Mark(blending ? stats.ms.transparent : stats.ms.opaque);
        glBindVertexArray(0);
        boundVao = 0;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // A rim around each outlined object: its meshes mark their own area in the stencil, then
    // copies shifted by the width all round draw in the outline colour outside the mark.
    void DrawOutlines(World& world) {
        // Runs after the meshes, since the visible and hidden modes compare the rim with the depth
        // they left. Each outlined object costs one marking pass and one pass per offset.
        auto outlines = world.FindObjectsOfType<Outline>();
        if (outlines.empty()) return;
        boundVao = 0;
        const Matrix4x4 vp = view.viewProjection();
        const Vector2Int size = TargetSize();
        glEnable(GL_STENCIL_TEST);
        // Once round at the full width and once at half of it, so thin parts leave no gaps.
        std::vector<Vector2> offsets;
        for (float ring : {1.f, 0.5f})
            for (int i = 0; i < 8; ++i) {
                // The outer ring steps by 45 degrees; the half-width ring is turned by 22.5
                // degrees so its copies fall between those of the outer one.
                float a = Mathf::PI * 0.25f * static_cast<float>(i) + (ring < 1.f ? Mathf::PI / 8.f : 0.f);
                offsets.emplace_back(std::cos(a) * ring, std::sin(a) * ring);
            }
        for (Outline* o : outlines) {
            if (!o->visible() || o->width <= 0.f || o->color.a <= 0.f) continue;
            std::vector<std::pair<Matrix4x4, std::shared_ptr<Mesh>>> parts;
            for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
                auto* f = r->GetComponent<MeshFilter>();
                // Leaves out inactive renderers and empty meshes. The shared pointers keep the
                // meshes alive through all the passes below.
                if (r->isActiveAndEnabled() && f && f->sharedMesh() && f->sharedMesh()->vertexCount() > 0)
                    parts.emplace_back(r->transform().localToWorldMatrix(), f->sharedMesh());
            }
            if (parts.empty()) continue;
            ++stats.outlines;
            // Cleared for each object, so the mark of one does not cut holes in the rim of the
            // next.
            glClear(GL_STENCIL_BUFFER_BIT);
            outline.Use();
            // Device coordinates span 2 units across the target, so one pixel of an 800-pixel
            // width is 2 / 800 = 0.0025. The max avoids dividing by zero for an empty window.
            glUniform2f(outline.Uniform("uPixelSize"), 2.f / static_cast<float>(std::max(size.x, 1)),
                        2.f / static_cast<float>(std::max(size.y, 1)));
            auto drawParts = [&](const Vector2& offset) {
                glUniform2f(outline.Uniform("uOffset"), offset.x, offset.y);
                for (const auto& [model, m] : parts) {
                    SetMatrices(outline, model, vp);
                    for (int s = 0; s < m->subMeshCount(); ++s) DrawSubMesh(m, s);
                }
            };
            // The object's own area.
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            // Writes 1 wherever the object covers the screen. With depth testing off this includes
            // parts hidden behind other things, so the rim stays outside the full silhouette in
            // every mode.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            drawParts(Vector2(0.f));
            // The rim outside it; each pixel once (it marks 2 when drawn), so blending stays even.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilFunc(GL_EQUAL, 0, 0xFF);
            // A drawn rim pixel rises from 0, so the equality test rejects later copies there. A
            // pixel that fails the depth test keeps its 0 and stays open to another copy.
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            if (o->mode == Outline::Mode::OutlineAll) {
                glDisable(GL_DEPTH_TEST);
            } else {
                glEnable(GL_DEPTH_TEST);
                // GL_LEQUAL keeps the rim where nothing nearer was drawn; GL_GREATER keeps just
                // the part that lies behind something.
                glDepthFunc(o->mode == Outline::Mode::OutlineVisible ? GL_LEQUAL : GL_GREATER);
            }
            if (o->color.a < 1.f) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            glUniform4f(outline.Uniform("uColor"), o->color.r, o->color.g, o->color.b, o->color.a);
            for (const Vector2& off : offsets) drawParts(off * o->width);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
        boundVao = 0;
        glDisable(GL_STENCIL_TEST);
        // Hands back the depth and cull settings Draw made before the passes, as they are not set
        // again for each one.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
    }

    // After the meshes, blended and tested against their depth without writing it.
    void DrawParticles(const RendererSet* renderers) {
        // Particles are rebuilt for the current view each frame. The count goes into the stats
        // before the early return, so an empty frame reports it too.
        particles.Build(renderers, view);
        const auto& vertices = particles.vertices();
        stats.particles = particles.particleCount();
        if (vertices.empty()) return;
        using Vertex = ParticleBatch::Vertex;
        // The layout is recorded in the vertex array once. The buffer must be bound before the
        // attribute calls, because each of them remembers the buffer bound at that moment.
        if (!particleVao) {
            glGenVertexArrays(1, &particleVao);
            glGenBuffers(1, &particleVbo);
            glBindVertexArray(particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, corner)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, color)));
        }
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        // Replaces the buffer's whole storage each frame, so its size follows the number of
        // vertices and the vertex array stays valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        particleDots.Use();
        const Matrix4x4 vp = view.viewProjection();
        glUniformMatrix4fv(particleDots.Uniform("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
        // Both sides of each triangle are drawn, so its winding does not matter.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glBindVertexArray(0);
    }

    // Debug shapes over everything, so outlines inside solid meshes still show.
    void DrawDebugLines(const DebugDraw& draw) {
        // Turns each line into two vertices of 7 floats and draws them in one call. The buffer is
        // made at the first line ever drawn, so a run without debug shapes creates none.
        if (draw.lines().empty()) return;
        struct Vertex {
            float x, y, z, r, g, b, a;
        };
        std::vector<Vertex> vertices;
        vertices.reserve(draw.lines().size() * 2);
        for (const DebugDraw::Line& l : draw.lines()) {
            vertices.push_back({l.a.x, l.a.y, l.a.z, l.color.r, l.color.g, l.color.b, l.color.a});
            vertices.push_back({l.b.x, l.b.y, l.b.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
        if (!lineVao) {
            glGenVertexArrays(1, &lineVao);
            glGenBuffers(1, &lineVbo);
            glBindVertexArray(lineVao);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glEnableVertexAttribArray(1);
            // The colour follows the 3 position floats, 12 bytes into each 28-byte vertex.
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
        }
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        lines.Use();
        const Matrix4x4 vp = view.viewProjection();
        glUniformMatrix4fv(lines.Uniform("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glBindVertexArray(0);
    }

    // Text at world points, placed on the screen; points behind the camera are left out.
    void AddDebugTexts(const DebugDraw& draw, Vector2Int size) {
        // Needs the view of this frame and is called between the UI's Begin and End, so the text
        // joins the overlay.
        const Matrix4x4 vp = view.viewProjection();
        for (const DebugDraw::Text& t : draw.texts()) {
            Vector4 clip = vp * Vector4(t.at, 1.f);
            // Points at or behind the camera have a w of 0 or less; projecting them would divide
            // by zero or mirror them onto the screen.
            if (clip.w <= 1e-4f) continue;
            Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
            // Maps -1..1 to pixels and flips y, so 0 is the top. On an 800 by 600 target the point
            // (0.5, 0.5) lands at x = 0.75 * 800 = 600 and y = 0.25 * 600 = 150.
            Vector2 px((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x),
                       (0.5f - ndc.y * 0.5f) * static_cast<float>(size.y));
            ui->AddOverlayText(px, t.text, t.color);
        }
    }

    // Draws the frame without showing it; OnRender swaps afterwards. Does nothing until Init has
    // succeeded, and then the stats keep their old values.
    void Draw() {
        if (!ready) return;
        World* world = World::TryCurrent();
        stats = {};
        markAt = std::chrono::steady_clock::now();
        BindTarget();
        const Vector2Int size = TargetSize();
        // Found before the clear, which takes its colour from the view. Every later pass uses this
        // same view.
        view = FindView(size);
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.f);
        glClearDepth(1.0);
        glClearStencil(0);
        // glClear obeys the write masks, so a mask left off by earlier drawing would keep old
        // depth or colour in the picture.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        Mark(stats.ms.clear);
        // Without a world the target is still cleared, so the screen shows the clear colour rather
        // than an old frame.
        if (!world) return;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_SCISSOR_TEST);

        const Matrix4x4 viewProjection = view.viewProjection();
        list.Build(world->FindSystem<RendererSet>(), view.position, view.cullingMask, &viewProjection);
        stats.culled = list.culled();
        // Must come before DrawMeshes, which picks shader builds by the lights stored here.
        SetLighting(SceneLighting::Gather(world->FindSystem<LightSet>(), view.position));
        DrawMeshes();
        DrawParticles(world->FindSystem<RendererSet>());
        Mark(stats.ms.particles);
        DrawOutlines(*world);
        const DebugDraw* debug = world->FindSystem<DebugDraw>();
        if (debug && debug->enabled()) DrawDebugLines(*debug);
        Mark(stats.ms.outlines);
        // The UI is drawn without culling and with GL's default winding, unlike the meshes.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        ui->Begin(*world, Vector2(size));
        if (debug && debug->enabled()) AddDebugTexts(*debug, size);
        ui->DrawWorldCanvases(view);
        Mark(stats.ms.worldUi);
        // Restores the framebuffer and the full viewport for the overlay, whatever the world
        // canvases left bound.
        BindTarget();
        ui->End();
        Mark(stats.ms.overlayUi);
        stats.uiElements = ui->drawn();
        stats.uiDrawCalls = ui->drawCalls();
        // The UI counts its own calls, so they are added once it has finished.
        stats.drawCalls += stats.uiDrawCalls;
        meshes.Sweep();
    }

    // Reads the target back in RGBA. For a window this is the back buffer, whose content is
    // undefined after a swap, so it must be called between drawing and swapping. An empty target
    // gives an empty bitmap.
    Bitmap Read() const {
        const Vector2Int s = TargetSize();
        if (s.x <= 0 || s.y <= 0) return {};
        std::vector<std::uint8_t> px(static_cast<std::size_t>(s.x) * s.y * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadBuffer(fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // A screenshot is of an opaque screen, whatever blending left in the alpha channel.
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        // GL returns the bottom row first, so the bitmap is built from rows in that order.
        return Bitmap::FromBottomUp(s.x, s.y, px.data());
    }
};

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {}
GLRenderer::~GLRenderer() = default;

// Keeps a pointer to the window, which must outlive the renderer's use of it. A GL context must be
// current already, because Init compiles shaders.
bool GLRenderer::Attach(Window& window) {
    impl_->window = &window;
    return impl_->Init();
}

bool GLRenderer::AttachOffscreen(Vector2Int size) {
    Impl& m = *impl_;
    // Each side is at least 1, so a size of (0, 480) becomes (1, 480) and the storage is not
    // empty.
    m.offscreenSize = glm::max(size, Vector2Int(1));
    glGenFramebuffers(1, &m.fbo);
    glGenRenderbuffers(1, &m.colorBuffer);
    glGenRenderbuffers(1, &m.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m.colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m.offscreenSize.x, m.offscreenSize.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depthBuffer);
    // Depth and stencil share one buffer; DrawOutlines cannot keep its rims outside the objects
    // without the stencil bits.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m.offscreenSize.x, m.offscreenSize.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.depthBuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // On failure Init is not run, so ready stays false and nothing is drawn. The buffers already
    // made are freed by the destructor.
    if (!complete) {
        Debug::LogError("The offscreen picture could not be made");
        return false;
    }
    return m.Init();
}

bool GLRenderer::attached() const { return impl_->ready; }

void GLRenderer::OnRender() {
    Impl& m = *impl_;
    if (!m.ready) return;
    m.Draw();
    // Written before the swap, while the back buffer still holds the frame. The path is cleared
    // whether or not the file could be written, so a request is tried once and not on every frame
    // after.
    if (!m.screenshotPath.empty()) {
        WritePng(m.screenshotPath, m.Read());
        m.screenshotPath.clear();
    }
    if (m.window) m.window->Swap();
}

void GLRenderer::Draw() { impl_->Draw(); }

Bitmap GLRenderer::ReadPixels() const { return impl_->ready ? impl_->Read() : Bitmap{}; }

// Takes effect at the next OnRender. A second request before then replaces the first, and an empty
// path cancels it.
void GLRenderer::RequestScreenshot(std::string path) { impl_->screenshotPath = std::move(path); }

bool GLRenderer::screenshotPending() const { return !impl_->screenshotPath.empty(); }

// Draws a fresh frame and writes it at once, without swapping. A screenshot waiting for OnRender
// is left as it is.
bool GLRenderer::CaptureNow(const std::string& path) {
    if (!impl_->ready) {
        Debug::LogError("Screenshot " + path + " not written: the renderer has no window");
        return false;
    }
    impl_->Draw();
    return WritePng(path, impl_->Read());
}

Vector2Int GLRenderer::targetSize() const { return impl_->TargetSize(); }
const RenderView& GLRenderer::lastView() const { return impl_->view; }
const GLRenderer::Stats& GLRenderer::stats() const { return impl_->stats; }
// Takes effect from the next frame. Profiling waits for the GPU after each pass, so a profiled
// frame takes longer as a whole than a normal one.
void GLRenderer::SetProfiling(bool on) { impl_->profiling = on; }

}  // namespace engine
