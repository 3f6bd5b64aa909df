#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/gl/GlHandle.h"
#include "engine/platform/gl/GlProgram.h"
#include "engine/platform/gl/GlTextCache.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiVertex.h"

namespace engine {

class Camera;
class Canvas;
class Image;
class Mesh;
class MeshRenderer;
class Sprite;
class Text;

// Draws the frame with OpenGL 3.3 core or OpenGL ES 3.0, in the render phase of the tick:
//   1. the 3-D scene through Camera::main(): opaque meshes with depth, Lambert shading from
//      Light::main() plus its ambient, colour x texture; then translucent meshes (colour alpha
//      below 1) from far to near;
//   2. particles as camera-facing soft dots, or their system's sprite, blended, behind nearer
//      geometry;
//   3. the root canvases from the lowest sortingOrder up (UiDrawList), so the top-most canvas,
//      such as the fade overlay, lands last.
// Vertex buffers, GPU copies of meshes and sprites and text textures are kept and reused; ones
// unused for a few seconds are freed. Steady play allocates nothing per frame.
//
// Needs the GL context current from construction to destruction.
class GlRenderer final : public Subsystem {
public:
    struct FrameStats {
        int meshes = 0;
        int particles = 0;
        int uiDrawCalls = 0;
        int uiTriangles = 0;
    };

    // Throws std::runtime_error when the shaders do not build.
    GlRenderer();
    ~GlRenderer() override;

    void Render() override;

    // Whether the coming Render calls draw; a backend that runs several ticks per shown frame
    // draws only the last of them.
    void SetDrawing(bool drawing) noexcept { m_Drawing = drawing; }
    // Whether the latest Render call drew a frame.
    [[nodiscard]] bool drewLastRender() const noexcept { return m_Drew; }

    void SetClearColor(const Color& color) noexcept { m_ClearColor = color; }
    [[nodiscard]] const FrameStats& lastFrameStats() const noexcept { return m_Stats; }
    [[nodiscard]] std::size_t cachedTextCount() const noexcept { return m_Text.size(); }
    [[nodiscard]] bool isGles() const noexcept { return m_Gles; }

    // Writes what the last Render drew as a PNG the size of the screen. Call it before the
    // buffers are swapped. False, with the reason in the log, when the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;

private:
    struct GpuMesh {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GlTexture texture;
        std::uint64_t lastUsed = 0;
    };
    // A run of UI or particle triangles that share a texture, a view and the depth test.
    struct Batch {
        GLuint texture = 0;
        int view = 0;  // index into m_Views
        bool depthTest = false;
        GLint first = 0;
        GLsizei count = 0;
    };
    // A mesh waiting to be drawn, with its distance from the eye.
    struct QueuedMesh {
        const MeshRenderer* renderer = nullptr;
        float distance = 0.0f;
        std::size_t order = 0;  // among the enabled renderers, to break ties the same way each frame
    };

    void DrawScene(const Camera& camera);
    void DrawMesh(const MeshRenderer& renderer, float viewDeterminant);
    void AppendParticles(const Camera& camera);
    void AppendUi();
    void AppendText(const Text& text, const UiDrawList::Item& item);
    void FlushBatches();
    // Starts a batch unless the current one already has these settings.
    void UseBatch(GLuint texture, int view, bool depthTest);
    void CloseBatch();
    int ViewFor(const Canvas& canvas);
    const GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Sprite& sprite);
    void EvictUnused();

    bool m_Gles = false;
    bool m_Drawing = true;
    bool m_Drew = false;
    bool m_ReportedGlError = false;
    std::uint64_t m_Frame = 0;
    Color m_ClearColor{0.09f, 0.1f, 0.13f, 1.0f};
    FrameStats m_Stats;

    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, color, lit, lightDirection, lightColor, ambient, texture;
    };
    // A mesh program and where its uniforms are.
    struct MeshShading {
        GlProgram program;
        MeshUniforms uniforms{};
    };
    [[nodiscard]] static MeshShading MakeMeshShading(const char* fragmentShader, bool gles);
    void UseMeshShading(const MeshShading& shading);
    // Builds the mesh programs the first time a scene is drawn: the setting screen that opens the
    // game has no scene, so its first frame waits for the picture program alone. False (said once
    // in the log) when they do not build; the scene is then not drawn.
    [[nodiscard]] bool HasMeshPrograms();

    // Meshes with a picture, and those without, which then skip the texture fetch.
    struct MeshPrograms {
        MeshShading textured;
        MeshShading plain;
    };
    std::optional<MeshPrograms> m_MeshPrograms;
    bool m_MeshProgramsFailed = false;
    const MeshShading* m_MeshShading = nullptr;  // the one in use while the scene is drawn
    GlProgram m_UiProgram;
    struct UiUniforms {
        GLint viewProjection, texture;
    } m_UiUniforms{};

    GlTexture m_White;
    GlTexture m_Dot;
    GlVertexArray m_UiVertexArray;
    GlBuffer m_UiBuffer;
    std::size_t m_UiBufferCapacity = 0;  // bytes

    std::unordered_map<std::uint64_t, GpuMesh> m_Meshes;       // by Mesh::id
    std::unordered_map<std::uint64_t, GpuTexture> m_Textures;  // by Sprite::id
    GlTextCache m_Text;

    // Per-frame buffers, kept so that their capacity is reused.
    UiDrawList m_DrawList;
    std::vector<UiVertex> m_Vertices;
    std::vector<Batch> m_Batches;
    std::vector<Matrix4x4> m_Views;
    std::vector<QueuedMesh> m_Opaque;
    std::vector<QueuedMesh> m_Translucent;
    const Canvas* m_ViewCanvas = nullptr;  // the canvas m_Views.back() belongs to
};

}  // namespace engine
