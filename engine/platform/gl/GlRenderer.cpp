/*
 * Draws a frame with OpenGL in two stages. Meshes seen by the main camera go straight to the
 * framebuffer, while particles, images and texts are first turned into triangles in one shared
 * vertex list, cut into batches by texture, view and depth test, then uploaded together and drawn
 * in the order they were added. Meshes and pictures are uploaded on first use and stamped with the
 * frame number, by which a periodic sweep frees the stale ones. A current context and loaded GL
 * functions are needed before a renderer is constructed.
 */
#include "engine/platform/gl/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/fx/ParticleSubsystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

// Lambert lighting is worked out per vertex: with software GL the fragments are what a frame
// costs, and the meshes are simple enough that the shading looks the same.
constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
out vec2 vUv;
void main() {
    float diffuse = max(dot(normalize(uNormalMatrix * aNormal), -uLightDirection), 0.0);
    vLight = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kMeshFragmentShader = R"(
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    // Pictures are stored top row first; uv (0, 0) is their bottom-left.
    vec4 base = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    fragColor = vec4(base.rgb * vLight, base.a);
}
)";

// Serves materials without a picture, sparing them a texture fetch per fragment. It has no
// uTexture, so that location is -1 here and setting it does nothing.
constexpr const char* kPlainMeshFragmentShader = R"(
in vec3 vLight;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * vLight, uColor.a);
}
)";

// Positions arrive already in world space. With no model matrix to change in between, quads of
// different elements can share one draw call.
constexpr const char* kUiVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The vertex color multiplies the texel, so a white texture yields the plain color. The v flip is
// the one the mesh shader makes.
constexpr const char* kUiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
}
)";

// Meshes and pictures unused this many frames are freed; the sweep runs every kSweepFrames.
constexpr std::uint64_t kKeepFrames = 300;
constexpr std::uint64_t kSweepFrames = 120;
// How often a frame reads the GL error flag, which stays set until read, so that none is lost. A
// desktop driver answers at once; in WebGL glGetError waits for the GPU process (0.6 ms of the
// page's 2.2 ms battle frame), so there the first frame and each sweep read it.
#ifdef __EMSCRIPTEN__
constexpr std::uint64_t kErrorCheckFrames = kSweepFrames;
#else
constexpr std::uint64_t kErrorCheckFrames = 1;
#endif
constexpr int kDotSize = 32;

// With no Light in the scene: a soft light from above, in front and to the left.
const Vector3 kDefaultLightDirection = glm::normalize(Vector3(0.4f, -1.0f, 0.6f));
constexpr Color kDefaultAmbient{0.45f, 0.45f, 0.5f, 1.0f};

// Expects width * height * 4 bytes, and leaves the new texture bound on the active unit.
GlTexture MakeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    GlTexture texture = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // Rows are tightly packed. The setting is global to the context, so it is stated here rather
    // than taken from whatever the last upload left.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The HUD's pictures are drawn well below their size on a phone; mipmaps keep them smooth.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without mipmaps would make it incomplete, and it would sample
    // as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default is to repeat, with which linear filtering would bleed the opposite edge into the
    // border pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The picture for particle systems whose sprite has no pixels: a white disc that the particle's
// color tints.
GlTexture MakeDotTexture() {
    std::array<std::uint8_t, kDotSize * kDotSize * 4> pixels{};
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            // Maps pixel centers to -1..1 across the picture: column 0 gives -0.96875 and column
            // 31 gives 0.96875, so the disc is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2.0f - 1.0f;
            // 1 in the middle, 0 at the inscribed circle; the corners lie outside it and are
            // clamped to 0.
            const float edge = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // Opaque out to two thirds of the radius, then fading: at radius 0.8 the edge is 0.2,
            // alpha 0.6 and the stored byte 153.
            const float alpha = Mathf::Clamp01(edge * 3.0f);  // solid middle, soft rim
            const auto at = static_cast<std::size_t>((y * kDotSize + x) * 4);
            // White even where transparent, so that filtering does not darken the rim.
            pixels[at] = pixels[at + 1] = pixels[at + 2] = 255;
            pixels[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return MakeTexture(kDotSize, kDotSize, pixels.data(), false);
}

// Read right to left: world to camera space first, then to clip space.
Matrix4x4 ViewProjection(const Camera& camera) {
    return camera.projectionMatrix() * camera.worldToCameraMatrix();
}

void SetColor(GLint location, const Color& c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

// Looks the locations up once, so that drawing a mesh needs no search by name. The list is
// positional and has to follow the order of the uniforms' fields. A shader that does not build
// throws out of here and is caught in HasMeshPrograms.
GlRenderer::MeshShading GlRenderer::MakeMeshShading(const char* fragmentShader, bool gles) {
    MeshShading shading{GlProgram(kMeshVertexShader, fragmentShader, gles)};
    const GLuint mesh = shading.program.id();
    shading.uniforms = {glGetUniformLocation(mesh, "uModel"),
                        glGetUniformLocation(mesh, "uNormalMatrix"),
                        glGetUniformLocation(mesh, "uViewProjection"),
                        glGetUniformLocation(mesh, "uColor"),
                        glGetUniformLocation(mesh, "uLit"),
                        glGetUniformLocation(mesh, "uLightDirection"),
                        glGetUniformLocation(mesh, "uLightColor"),
                        glGetUniformLocation(mesh, "uAmbient"),
                        glGetUniformLocation(mesh, "uTexture")};
    return shading;
}

// Skips the program switch when consecutive meshes share a shading. m_MeshShading is only right
// while nothing else changes the program; FlushBatches does change it, which is why DrawScene sets
// both anew each frame.
void GlRenderer::UseMeshShading(const MeshShading& shading) {
    if (m_MeshShading == &shading) return;
    m_MeshShading = &shading;
    shading.program.Use();
}

// Builds both programs on the first call, which DrawScene makes only when there is a mesh to draw.
// A failure is remembered, so it is logged once and not retried each frame; particles and UI have
// their own program and still appear.
bool GlRenderer::HasMeshPrograms() {
    if (m_MeshPrograms) return true;
    if (m_MeshProgramsFailed) return false;
    try {
        // Both shadings are built before the optional is filled, so if the second one throws,
        // m_MeshPrograms stays empty.
        m_MeshPrograms.emplace(MeshPrograms{MakeMeshShading(kMeshFragmentShader, m_Gles),
                                            MakeMeshShading(kPlainMeshFragmentShader, m_Gles)});
    } catch (const std::runtime_error& e) {
        m_MeshProgramsFailed = true;
        Debug::LogError("The scene's shaders do not build; the scene is not drawn: {}", e.what());
        return false;
    }
    return true;
}

// Members are initialized in the order the class declares them, so m_Gles has to be declared
// before m_UiProgram, which reads it. Unlike the mesh programs, a UI program that fails to build
// throws out of the constructor.
GlRenderer::GlRenderer()
    : m_Gles(!IsDesktopGl()),
      m_UiProgram(kUiVertexShader, kUiFragmentShader, m_Gles) {
    m_UiUniforms = {m_UiProgram.Uniform("uViewProjection"), m_UiProgram.Uniform("uTexture")};

    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    // Stands in for the picture of an image without pixels, so that plain rectangles go through
    // the same shader and batches.
    m_White = MakeTexture(1, 1, white.data(), false);
    m_Dot = MakeDotTexture();

    m_UiVertexArray = GlVertexArray::Create();
    m_UiBuffer = GlBuffer::Create();
    // The vertex array records the attribute layout and the buffer each attribute reads, so this
    // is set up once and FlushBatches only binds it again.
    glBindVertexArray(m_UiVertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, m_UiBuffer.get());
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // Locations 0, 1 and 2 are those declared in kUiVertexShader; the component counts and offsets
    // have to match UiVertex.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() = default;

// Runs one frame. While m_Drawing is false nothing is touched, not even the frame counter, and
// m_Drew stays false. Without a main camera only the UI is drawn over the clear color.
void GlRenderer::Render() {
    m_Drew = false;
    if (!m_Drawing) return;
    ++m_Frame;
    m_Stats = {};
    glViewport(0, 0, Screen::width(), Screen::height());
    // glClear obeys the scissor box and the write masks, so state left over from elsewhere could
    // leave parts of the last frame's color or depth standing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(m_ClearColor.r, m_ClearColor.g, m_ClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    m_Vertices.clear();
    m_Batches.clear();
    m_Views.clear();
    m_ViewCanvas = nullptr;
    if (const Camera* camera = Camera::main()) {
        DrawScene(*camera);
        // Appended after the meshes are drawn, so their depth is there to test against, and before
        // the UI, which thereby paints over the particles.
        AppendParticles(*camera);
    }
    AppendUi();
    FlushBatches();

    if (m_Frame % kSweepFrames == 0) EvictUnused();
    const bool readErrors = m_Frame == 1 || m_Frame % kErrorCheckFrames == 0;
    if (const GLenum error = readErrors ? glGetError() : GL_NO_ERROR;
        error != GL_NO_ERROR && !m_ReportedGlError) {
        m_ReportedGlError = true;  // once: a broken state would repeat it every frame
        Debug::LogError("OpenGL error 0x{:x} while drawing a frame", error);
    }
    m_Drew = true;
}

// Queues the enabled meshes, draws the opaque ones near to far, then the translucent ones far to
// near over them. State shared by the meshes is set here, and DrawMesh relies on it.
void GlRenderer::DrawScene(const Camera& camera) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 viewProjection = camera.projectionMatrix() * view;
    // Its sign tells whether the view mirrors. DrawMesh multiplies it by the model's determinant:
    // -1 with an unscaled mesh gives -1 and GL_CW, while the same view with a mesh scaled by (-1,
    // 1, 1) gives 1 and GL_CCW.
    const float viewDeterminant = glm::determinant(glm::mat3(view));
    const Vector3 eye = camera.transform().position();

    m_Opaque.clear();
    m_Translucent.clear();
    std::size_t order = 0;
    for (const MeshRenderer* renderer : MeshRenderer::allEnabled()) {
        if (renderer->IsDestroyed() || !renderer->mesh()) continue;
        // One distance stands for the whole mesh, measured to the center of its bounds in world
        // space.
        const Vector3 center = renderer->transform().TransformPoint(renderer->mesh().bounds().center());
        (renderer->material().color.a < 1.0f ? m_Translucent : m_Opaque)
            .push_back({renderer, glm::distance(center, eye), order++});
    }
    // The programs are asked for last, so a scene with no meshes never compiles them.
    if ((m_Opaque.empty() && m_Translucent.empty()) || !HasMeshPrograms()) return;

    Vector3 lightDirection = kDefaultLightDirection;
    Vector3 lightColor(0.65f, 0.65f, 0.62f);
    Vector3 ambient(kDefaultAmbient.r, kDefaultAmbient.g, kDefaultAmbient.b);
    if (const Light* light = Light::main()) {
        const Color& c = light->color();
        const Color& a = light->ambient();
        lightDirection = light->direction();
        lightColor = Vector3(c.r, c.g, c.b) * light->intensity();
        ambient = Vector3(a.r, a.g, a.b);
    }
    // Uniform values belong to a program, not to the context. Both programs therefore get the
    // frame's values up front, and DrawMesh can switch between them freely.
    for (const MeshShading* shading : {&m_MeshPrograms->plain, &m_MeshPrograms->textured}) {
        const MeshUniforms& u = shading->uniforms;
        shading->program.Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(u.texture, 0);
        glUniform3f(u.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
        glUniform3f(u.lightColor, lightColor.x, lightColor.y, lightColor.z);
        glUniform3f(u.ambient, ambient.x, ambient.y, ambient.z);
    }
    // The loop above ends on the textured program, so that is the one in use. Reordering the loop
    // means changing this line too, or UseMeshShading would skip a switch that is needed.
    m_MeshShading = &m_MeshPrograms->textured;
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Near to far: with software GL most of a frame is shading fragments, and the depth test
    // then spares those hidden behind what is already drawn.
    std::sort(m_Opaque.begin(), m_Opaque.end(), [](const QueuedMesh& a, const QueuedMesh& b) {
        // std::sort is not stable; the queue order settles equal distances, so that meshes at the
        // same distance are drawn in the same order every frame.
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    for (const QueuedMesh& q : m_Opaque) DrawMesh(*q.renderer, viewDeterminant);
    if (!m_Translucent.empty()) {
        // Blending depends on what is already in the framebuffer, so the farthest goes first.
        std::sort(m_Translucent.begin(), m_Translucent.end(),
                  [](const QueuedMesh& a, const QueuedMesh& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent meshes are still hidden by opaque ones in front, but do not write depth and
        // so cannot cut each other out.
        glDepthMask(GL_FALSE);
        for (const QueuedMesh& t : m_Translucent) DrawMesh(*t.renderer, viewDeterminant);
        glDepthMask(GL_TRUE);
    }
    // The quads of particles and UI come next, and a mirrored one would vanish with culling on.
    glDisable(GL_CULL_FACE);
    // With no vertex array bound, a later index buffer binding cannot alter the last mesh's.
    glBindVertexArray(0);
}

void GlRenderer::DrawMesh(const MeshRenderer& renderer, float viewDeterminant) {
    const GpuMesh& gpu = MeshFor(renderer.mesh());
    const Material& material = renderer.material();
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    const glm::mat3 linear(model);
    // Keeps normals perpendicular to the surface under uneven scale: scaling by (2, 1, 1)
    // multiplies normals by (0.5, 1, 1). The shader normalizes the result.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // The camera's view mirrors z, and a mirroring scale flips winding again: cull by what the
    // triangles look like on screen.
    glFrontFace(viewDeterminant * glm::determinant(linear) < 0.0f ? GL_CW : GL_CCW);
    const bool textured = material.texture.hasPixels();
    // Has to precede the uniform calls below, which write to the program in use.
    UseMeshShading(textured ? m_MeshPrograms->textured : m_MeshPrograms->plain);
    const MeshUniforms& u = m_MeshShading->uniforms;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    SetColor(u.color, material.color);
    glUniform1f(u.lit, material.unlit ? 0.0f : 1.0f);
    if (textured) glBindTexture(GL_TEXTURE_2D, TextureFor(material.texture));
    // Bound only now because MeshFor, when it uploads a mesh, binds vertex arrays of its own.
    glBindVertexArray(gpu.vertexArray.get());
    // The null pointer is offset 0 in the index buffer that the vertex array holds.
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++m_Stats.meshes;
}

// Turns each visible particle into a square facing the camera, spanned by the camera's right and
// up axes. Particles keep the order of their system; they are not sorted by depth.
void GlRenderer::AppendParticles(const Camera& camera) {
    if (!Runtime::HasCurrent()) return;
    const auto* particles = Runtime::Current().GetSubsystem<ParticleSubsystem>();
    if (particles == nullptr) return;
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    bool started = false;
    for (const Ref<ParticleSystem>& ref : particles->systems()) {
        const ParticleSystem* system = ref.Get();
        if (system == nullptr || !system->isActiveAndEnabled() || system->particleCount() == 0) continue;
        // The camera's view is added once, and only if some system has particles; the systems then
        // share it.
        if (!started) {
            m_Views.push_back(ViewProjection(camera));
            // The newest view is no longer a canvas's, and ViewFor must not hand it out as one.
            m_ViewCanvas = nullptr;
            started = true;
        }
        UseBatch(system->sprite.hasPixels() ? TextureFor(system->sprite) : m_Dot.get(),
                 static_cast<int>(m_Views.size()) - 1, true);
        for (const ParticleSystem::Particle& p : system->particles()) {
            if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
            const Vector3 center = system->WorldPosition(p);
            const Vector3 r = right * (p.size * 0.5f);
            const Vector3 u = up * (p.size * 0.5f);
            // Corners run bottom left, bottom right, top right, top left. With size 2 they lie 1
            // unit from the center along each axis, and the two triangles share the diagonal from
            // a to c.
            const UiVertex a{center - r - u, {0.0f, 0.0f}, p.color};
            const UiVertex b{center + r - u, {1.0f, 0.0f}, p.color};
            const UiVertex c{center + r + u, {1.0f, 1.0f}, p.color};
            const UiVertex d{center - r + u, {0.0f, 1.0f}, p.color};
            m_Vertices.insert(m_Vertices.end(), {a, b, c, a, c, d});
            ++m_Stats.particles;
        }
        CloseBatch();
    }
}

// Returns the index of the canvas's matrix in m_Views. Only the latest canvas is remembered: items
// from canvases A, B, A add three views, which costs extra batches but draws the same.
int GlRenderer::ViewFor(const Canvas& canvas) {
    if (m_ViewCanvas == &canvas && !m_Views.empty()) return static_cast<int>(m_Views.size()) - 1;
    if (const Camera* camera = canvas.eventCamera()) {
        m_Views.push_back(ViewProjection(*camera));
    } else {
        // Overlay canvases live in screen pixels on the z = 0 plane; the depth range only has to
        // hold whatever z offsets the elements carry.
        m_Views.push_back(glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                     static_cast<float>(Screen::height()), -100000.0f, 100000.0f));
    }
    m_ViewCanvas = &canvas;
    return static_cast<int>(m_Views.size()) - 1;
}

// Elements are painted in the order of the draw list with no depth test, so later ones cover
// earlier ones.
void GlRenderer::AppendUi() {
    m_DrawList.Collect();
    for (const UiDrawList::Item& item : m_DrawList.items()) {
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            const Sprite& sprite = image->sprite();
            UseBatch(sprite.hasPixels() ? TextureFor(sprite) : m_White.get(), ViewFor(*item.canvas), false);
            Color color = image->color();
            // The item's alpha replaces the color's own; the two are not multiplied.
            color.a = item.alpha;
            UiGeometry::AppendImage(*image, item.localToWorld, color, m_Vertices);
            CloseBatch();
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            AppendText(*text, item);
        }
    }
}

// Text is rasterized at its size in screen pixels and then measured back in canvas units. With
// font size 20 and scale 1.5 the glyphs are made at 30 pixels, and a resulting 150 by 36 texture
// covers 100 by 24 units.
void GlRenderer::AppendText(const Text& text, const UiDrawList::Item& item) {
    const RectTransform* rt = text.rectTransform();
    if (rt == nullptr) return;
    const float scale = item.canvas->scaleFactor();
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
    // The alignments run in rows of three, so the remainder is the column: value 5 gives 2.
    const auto column = static_cast<int>(text.alignment()) % 3;
    const GlTextCache::Entry* entry = m_Text.Get(text.text(), pixelSize, text.fontStyle(),
                                                 static_cast<GlTextCache::LineAlign>(column), m_Frame);
    if (entry == nullptr) return;

    const Vector2 size(static_cast<float>(entry->width) / scale, static_cast<float>(entry->height) / scale);
    const Rect placed = UiGeometry::PlaceText(rt->rect(), size, text.alignment());
    Matrix4x4 toWorld = item.localToWorld;
    if (item.canvas->eventCamera() == nullptr) {
        // On an overlay, world units are pixels: start the glyphs on a whole pixel so they stay sharp.
        const Vector3 corner(toWorld * Vector4(placed.x, placed.y, 0.0f, 1.0f));
        // The shift multiplies from the left and so acts in screen pixels, after the element's own
        // transform: a corner at x = 100.3 moves by -0.3.
        toWorld = glm::translate(Matrix4x4(1.0f), Vector3(std::round(corner.x) - corner.x,
                                                          std::round(corner.y) - corner.y, 0.0f)) *
                  toWorld;
    }
    Color color = text.color();
    color.a = item.alpha;
    UseBatch(entry->texture.get(), ViewFor(*item.canvas), false);
    UiGeometry::AppendRect(placed, Rect{0.0f, 0.0f, 1.0f, 1.0f}, toWorld, color, m_Vertices);
    CloseBatch();
}

// Call it before appending vertices, and CloseBatch after, since a new batch starts at the current
// end of m_Vertices. Only the last batch is considered for merging: joining an earlier one would
// change what is painted over what.
void GlRenderer::UseBatch(GLuint texture, int view, bool depthTest) {
    if (!m_Batches.empty()) {
        const Batch& last = m_Batches.back();
        if (last.texture == texture && last.view == view && last.depthTest == depthTest) return;
    }
    m_Batches.push_back({texture, view, depthTest, static_cast<GLint>(m_Vertices.size()), 0});
}

void GlRenderer::CloseBatch() {
    Batch& batch = m_Batches.back();
    // Counted from the batch's start, so a batch that was extended covers old and new vertices
    // alike: starting at 6 with 18 in the list, it holds 12.
    batch.count = static_cast<GLsizei>(m_Vertices.size()) - batch.first;
}

// Uploads the frame's vertices in one go and draws the batches in order, touching the view matrix
// only when it changes.
void GlRenderer::FlushBatches() {
    if (m_Vertices.empty()) return;
    glBindVertexArray(m_UiVertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, m_UiBuffer.get());
    const std::size_t bytes = m_Vertices.size() * sizeof(UiVertex);
    if (bytes > m_UiBufferCapacity) {
        // At least doubles, so that a slowly growing UI does not reallocate each frame: from 1000
        // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
        m_UiBufferCapacity = std::max(bytes, m_UiBufferCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_UiBufferCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_Vertices.data());

    m_UiProgram.Use();
    glUniform1i(m_UiUniforms.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Keep the framebuffer's alpha meaningful (1 where opaque) for screenshots and compositors.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are tested against the scene's depth but leave none behind, so their transparent
    // corners do not hide other particles.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    // No view has index -1, so the first batch drawn sets its matrix.
    int currentView = -1;
    for (const Batch& batch : m_Batches) {
        // A batch can end up empty, for instance when a system's particles are all fully
        // transparent.
        if (batch.count == 0) continue;
        if (batch.view != currentView) {
            currentView = batch.view;
            glUniformMatrix4fv(m_UiUniforms.viewProjection, 1, GL_FALSE,
                               glm::value_ptr(m_Views[static_cast<std::size_t>(currentView)]));
        }
        if (batch.depthTest) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++m_Stats.uiDrawCalls;
        m_Stats.uiTriangles += batch.count / 3;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Uploads a mesh the first time its id is seen and reuses it afterwards. Contents changed under
// the same id are not uploaded again while the entry lives.
const GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    auto it = m_Meshes.find(mesh.id());
    if (it == m_Meshes.end()) {
        GpuMesh gpu;
        gpu.vertexArray = GlVertexArray::Create();
        gpu.vertices = GlBuffer::Create();
        gpu.indices = GlBuffer::Create();
        gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
        // Has to come before the index buffer is bound: that binding is stored in the current
        // vertex array, which may still be the previously drawn mesh's.
        glBindVertexArray(gpu.vertexArray.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size_bytes()),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size_bytes()),
                     mesh.indices().data(), GL_STATIC_DRAW);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Mesh::Vertex));
        // The locations are those of kMeshVertexShader.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, uv)));
        it = m_Meshes.emplace(mesh.id(), std::move(gpu)).first;
    }
    // Stamped on reuse as well as on upload, which is what keeps a mesh in use from being swept.
    it->second.lastUsed = m_Frame;
    return it->second;
}

// Works like MeshFor, keyed by the sprite's id. The returned name stays owned by the cache;
// batches may hold it until the flush because this frame's stamp protects the entry.
GLuint GlRenderer::TextureFor(const Sprite& sprite) {
    auto it = m_Textures.find(sprite.id());
    if (it == m_Textures.end()) {
        GpuTexture gpu{MakeTexture(sprite.width(), sprite.height(), sprite.pixels().data(), true), 0};
        it = m_Textures.emplace(sprite.id(), std::move(gpu)).first;
    }
    it->second.lastUsed = m_Frame;
    return it->second.texture.get();
}

// Frees what has gone more than 300 frames without use. Something last used in frame 60 survives
// the sweep of frame 360, as 60 is not below 60, and goes in frame 480.
void GlRenderer::EvictUnused() {
    // The subtraction below is unsigned: in frame 120 it would wrap to a huge number and evict
    // everything.
    if (m_Frame < kKeepFrames) return;
    const std::uint64_t since = m_Frame - kKeepFrames;
    std::erase_if(m_Meshes, [since](const auto& item) { return item.second.lastUsed < since; });
    std::erase_if(m_Textures, [since](const auto& item) { return item.second.lastUsed < since; });
    m_Text.EvictUnusedSince(since);
}

// Reads the framebuffer as it stands, so call it after Render and before the buffers are swapped,
// which may leave the contents undefined.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& file) const {
    const int width = Screen::width();
    const int height = Screen::height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first, PNG wants the top first; the alpha channel is dropped.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Flips the rows: with a height of 3, output row 0 comes from GL's row 2.
        const std::uint8_t* from = &rgba[static_cast<std::size_t>((height - 1 - y) * width) * 4];
        std::uint8_t* to = &rgb[static_cast<std::size_t>(y * width) * 3];
        for (int x = 0; x < width; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    // The last argument is the length of a row in bytes; a result of 0 means the write failed.
    if (stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        Debug::LogError("Cannot write the screenshot {}", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
