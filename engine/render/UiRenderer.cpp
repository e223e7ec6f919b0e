/*
 * Takes one snapshot of the UI elements per frame and draws it in two passes: canvases placed in
 * the scene go through this class's own shader and buffers, overlay elements through ImGui's
 * backend. Init must succeed before the first frame, and then Begin, DrawWorldCanvases and End run
 * in that order. Begin fills items_ and opens the ImGui frame, whose fonts and shared draw data
 * both passes use, and End closes it. The same painter serves both passes, given a UiSpace that
 * tells it where elements land. The counters restart in Begin and grow in both passes, so they are
 * complete only after End.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderView.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uCanvasToClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uCanvasToClip * vec4(aPosition, 0.0, 1.0);
}
)";
constexpr const char* kWorldFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// ImGui carries textures as opaque pointers, so a GL name is widened to pointer size on the way in
// and narrowed again when RenderDrawList binds it.
ImTextureID ToTextureId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)); }
GLuint FromTextureId(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id)); }
}  // namespace

// The painter asks for sprites through a callback that holds this object's address, so the
// renderer must stay where it was constructed. fonts_ is declared before painter_ and therefore
// already exists when it is passed.
UiRenderer::UiRenderer(TextureCache& textures)
    : textures_(textures), painter_(fonts_, [this](const std::string& n, bool g) { return Sprite(n, g); }) {}

UiRenderer::~UiRenderer() {
    // Also cleans up after an Init that stopped halfway: each step is taken only for what was
    // created. The backend finds its data through the current ImGui context, so that context is
    // selected first and destroyed last. The GL context must still be current here.
    if (context_) {
        ImGui::SetCurrentContext(context_);
        if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(context_);
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiRenderer::Init() {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Our rectangles are exact; anti-aliased fringes would only blur their edges.
    ImGui::GetStyle().AntiAliasedFill = false;
    ImGui::GetStyle().AntiAliasedLines = false;
    glBackend_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!glBackend_) {
        Debug::LogError("The UI could not start: Dear ImGui's OpenGL3 backend failed");
        return false;
    }
    // A failure here leaves the ImGui context and backend running; the destructor releases them.
    if (!worldShader_.Build("UI world", kWorldVertex, kWorldFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object remembers the index buffer binding, so this must come after vao_ is
    // bound. The attribute pointers below likewise remember vbo_, which lets RenderDrawList refill
    // the buffers without describing the layout again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    // Colours are four packed bytes; GL_TRUE scales them to 0..1, so 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

SpriteTexture UiRenderer::Sprite(const std::string& name, bool gray) {
    const TextureCache::Texture& t = textures_.Sprite(name, gray);
    // A texture id of 0 means there is no sprite, and the painter then gets an empty
    // SpriteTexture.
    if (!t.id) return {};
    return {ToTextureId(t.id), Vector2(t.size)};
}

void UiRenderer::Begin(World& world, Vector2 size) {
    (void)world;
    ImGui::SetCurrentContext(context_);
    size_ = size;
    drawn_ = 0;
    drawCalls_ = 0;
    items_.clear();
    // Without a UISystem the list stays empty, but the ImGui frame still opens so that End has one
    // to close.
    if (UISystem* ui = UISystem::Find()) items_ = ui->BuildDrawList();
    // The atlas must be rebuilt before ImGui::NewFrame, which locks it for the frame. The texture
    // is replaced as well, since the GPU copy would still hold the old glyphs at their old places.
    if (fonts_.Note(items_) || fonts_.needsBuild()) {
        ImGuiIO& io = ImGui::GetIO();
        fonts_.Build(*io.Fonts);
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // UI coordinates are drawable pixels, whatever the window's size in points.
    io.DisplaySize = ImVec2(size.x, size.y);
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    io.DeltaTime = 1.f / 60.f;  // nothing in ImGui animates here
    ImGui::NewFrame();
}

void UiRenderer::DrawWorldCanvases(const RenderView& view) {
    // Group the world-space elements by their root canvas, in draw order.
    std::vector<const Canvas*> roots;
    // The map is ordered by address, so roots separately keeps the order in which canvases first
    // appear. The stored pointers lead into items_, which must not change during this pass.
    std::map<const Canvas*, std::vector<const UIDrawItem*>> byRoot;
    for (const UIDrawItem& item : items_) {
        if (!item.worldSpace || !item.canvas) continue;
        const Canvas* root = item.canvas->rootCanvas();
        if (!byRoot.count(root)) roots.push_back(root);
        byRoot[root].push_back(&item);
    }
    if (roots.empty()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Elements are tested against the scene but write no depth, so their transparent pixels cannot
    // hide what is drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give only 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A board's canvas lies on its surface: pull it towards the viewer so it wins the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);

    const Matrix4x4 vp = view.viewProjection();
    for (const Canvas* root : roots) {
        const RectTransform& rt = root->rectTransform();
        const auto c = rt.GetWorldCorners();
        const Vector2 sz = rt.rect().size();
        // An empty rectangle would divide by zero just below.
        if (sz.x <= 0.f || sz.y <= 0.f) continue;
        // World vectors for one canvas unit along the width and up the height. A canvas 200 units
        // wide that spans 2 world units has an ex of length 0.01 and an exx of 0.0001.
        const Vector3 ex = (c[3] - c[0]) / sz.x, ey = (c[1] - c[0]) / sz.y;
        const float exx = glm::dot(ex, ex), eyy = glm::dot(ey, ey);
        // A canvas scaled to nothing has no direction to project on, and space.map divides by
        // these squares.
        if (exx <= 0.f || eyy <= 0.f) continue;
        // Canvas draw-list coordinates: UI units from the top-left corner, y down.
        Matrix4x4 canvasToWorld(1.f);
        canvasToWorld[0] = Vector4(ex, 0.f);
        // The y column is negated and the origin moved to the top edge because draw lists count y
        // downwards, while ey points up from c[0].
        canvasToWorld[1] = Vector4(-ey, 0.f);
        canvasToWorld[2] = Vector4(glm::cross(ex, ey), 0.f);
        canvasToWorld[3] = Vector4(c[0] + ey * sz.y, 1.f);

        UiSpace space;
        const Vector3 origin = c[0];
        // The inverse of canvasToWorld for points on the canvas. With ex of length 0.01, a point 1
        // world unit along the width gives 0.01 / 0.0001 = 100 units. In y, the bottom edge maps
        // to sz.y and the top edge to 0.
        space.map = [=](const Vector3& p) {
            Vector3 d = p - origin;
            return ImVec2(glm::dot(d, ex) / exx, sz.y - glm::dot(d, ey) / eyy);
        };
        // Pixels per canvas unit on screen, for sharp text at the board's distance.
        Vector4 a = vp * Vector4(origin, 1.f), b = vp * Vector4(c[3], 1.f);
        // A corner at or behind the camera has no usable projection, so the scale then keeps
        // UiSpace's initial value. Otherwise clip space, 2 wide, is scaled by half the target
        // size: a 200 unit edge covering 400 pixels gives 2 pixels per unit. The floor of 0.01
        // keeps the scale above zero for edge-on canvases.
        if (a.w > 1e-4f && b.w > 1e-4f) {
            Vector2 pa = Vector2(a) / a.w * size_ * 0.5f, pb = Vector2(b) / b.w * size_ * 0.5f;
            space.screenPixelsPerUnit = std::max(glm::length(pb - pa) / sz.x, 0.01f);
        }

        // Elements under a mask are cut to its box on the screen: runs of elements with the same
        // box go into one list drawn with that scissor.
        const auto& items = byRoot[root];
        // Only neighbours are joined, because regrouping would change which element covers which.
        // Clip boxes A A B A give three lists, not two.
        for (std::size_t begin = 0; begin < items.size();) {
            std::size_t end = begin + 1;
            auto sameClip = [](const UIDrawItem* x, const UIDrawItem* y) {
                return x->clipped == y->clipped && (!x->clipped || x->clipRect == y->clipRect);
            };
            while (end < items.size() && sameClip(items[begin], items[end])) ++end;
            ImDrawList list(ImGui::GetDrawListSharedData());
            list._ResetForNewFrame();
            // The reset loads the shared default flags, so they are cleared after it; this turns
            // anti-aliasing off for the list.
            list.Flags = ImDrawListFlags_None;
            // The box is practically endless so that ImGui drops nothing itself. RenderDrawList
            // ignores the clip boxes in the commands, and the scissor does the cutting.
            list.PushClipRect(ImVec2(-1e7f, -1e7f), ImVec2(1e7f, 1e7f));
            list.PushTextureID(ImGui::GetIO().Fonts->TexID);
            for (std::size_t i = begin; i < end; ++i) {
                painter_.Paint(*items[i], list, space);
                ++drawn_;
            }
            const UIDrawItem& first = *items[begin];
            if (first.clipped) {
                // Screen pixels with y up are OpenGL's window coordinates.
                const Rect& r = first.clipRect;
                glEnable(GL_SCISSOR_TEST);
                // Rounded outwards so that partly covered pixels stay: 10.4 to 20.2 starts at 10
                // and is 21 - 10 = 11 wide.
                glScissor(static_cast<GLint>(std::floor(r.xMin())), static_cast<GLint>(std::floor(r.yMin())),
                          static_cast<GLsizei>(std::ceil(r.xMax()) - std::floor(r.xMin())),
                          static_cast<GLsizei>(std::ceil(r.yMax()) - std::floor(r.yMin())));
            }
            RenderDrawList(list, vp * canvasToWorld);
            // Switched off after each list so that an unclipped run that follows is not cut to
            // this box.
            glDisable(GL_SCISSOR_TEST);
            begin = end;
        }
    }
    // Offset, blending and depth writes are reset for later passes; the depth test stays on and
    // face culling stays off.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiRenderer::RenderDrawList(const ImDrawList& list, const Matrix4x4& canvasToClip) {
    if (list.VtxBuffer.empty()) return;
    worldShader_.Use();
    // The matrix is stored by columns, as OpenGL expects, so it is not transposed. The shader must
    // be in use before its uniforms are set.
    glUniformMatrix4fv(worldShader_.Uniform("uCanvasToClip"), 1, GL_FALSE, &canvasToClip[0][0]);
    glUniform1i(worldShader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    // ImGui can be built with 16 or 32 bit indices, and the type must match what was uploaded.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
        glBindTexture(GL_TEXTURE_2D, FromTextureId(cmd.GetTexID()));
        // IdxOffset counts indices but OpenGL wants bytes: with 2-byte indices, offset 6 becomes
        // 12. VtxOffset is passed as the base vertex, which is added to each index.
        const auto offset = static_cast<std::size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx);
        ++drawCalls_;
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                                 reinterpret_cast<const void*>(offset), static_cast<GLint>(cmd.VtxOffset));
    }
    glBindVertexArray(0);
}

void UiRenderer::AddOverlayText(Vector2 pixel, std::string text, const Color& color) {
    // Only queued here; End draws the texts and empties the queue, so a text must be added again
    // for every frame that shows it.
    overlayTexts_.push_back({pixel, std::move(text), color});
}

void UiRenderer::End() {
    // ImGui draws the background list first and the foreground list last, which puts the queued
    // texts above the overlay canvases.
    ImDrawList& bg = *ImGui::GetBackgroundDrawList();
    const UiSpace overlay = UiSpace::Overlay(size_.y);
    for (const UIDrawItem& item : items_) {
        if (item.worldSpace) continue;
        painter_.Paint(item, bg, overlay);
        ++drawn_;
    }
    ImDrawList& fg = *ImGui::GetForegroundDrawList();
    for (const OverlayText& t : overlayTexts_)
        fg.AddText(ImVec2(t.pixel.x, t.pixel.y), ImGui::ColorConvertFloat4ToU32(ImVec4(t.color.r, t.color.g, t.color.b, t.color.a)),
                   t.text.c_str());
    overlayTexts_.clear();
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    // Counts the commands that hold triangles, by the same test RenderDrawList uses, since the
    // backend issues these draws itself.
    for (int i = 0; data && i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            if (cmd.ElemCount > 0 && !cmd.UserCallback) ++drawCalls_;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
