/*
 * Wraps OpenGL object names in a movable owner, with a traits class per kind of object saying how
 * it is made and deleted. Moving a handle leaves 0 behind and Reset skips 0, so a name passed from
 * handle to handle is deleted once, by the last to hold it. The traits call through the pointers
 * of GlFunctions.h, so LoadGlFunctions has to succeed first.
 */
#pragma once

#include <utility>

#include "engine/platform/gl/GlFunctions.h"

namespace engine {

// Owns one OpenGL object name and deletes it with the object. Move-only; 0 is "none". Needs
// the context it was made in to be current when created and destroyed.
template <class Traits>
class GlHandle {
public:
    GlHandle() = default;
    // Takes over a name made elsewhere; the caller must not delete it as well.
    explicit GlHandle(GLuint id) noexcept : m_Id(id) {}
    ~GlHandle() { Reset(); }
    GlHandle(GlHandle&& other) noexcept : m_Id(std::exchange(other.m_Id, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            // The old object goes first, or its name would be overwritten and leak. The self-check
            // above keeps a handle moved onto itself from deleting its own object.
            Reset();
            m_Id = std::exchange(other.m_Id, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    [[nodiscard]] static GlHandle Create() { return GlHandle(Traits::Create()); }

    [[nodiscard]] GLuint get() const noexcept { return m_Id; }
    [[nodiscard]] explicit operator bool() const noexcept { return m_Id != 0; }
    void Reset() noexcept {
        if (m_Id != 0) Traits::Destroy(m_Id);
        m_Id = 0;
    }

private:
    GLuint m_Id = 0;
};

struct GlBufferTraits {
    static GLuint Create() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    }
    static void Destroy(GLuint id) noexcept { glDeleteBuffers(1, &id); }
};
struct GlVertexArrayTraits {
    static GLuint Create() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return id;
    }
    static void Destroy(GLuint id) noexcept { glDeleteVertexArrays(1, &id); }
};
struct GlTextureTraits {
    static GLuint Create() {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    }
    static void Destroy(GLuint id) noexcept { glDeleteTextures(1, &id); }
};
// Has no Create: a template's member is instantiated when used, so GlShader compiles as long as
// nobody calls GlShader::Create().
struct GlShaderTraits {
    static void Destroy(GLuint id) noexcept { glDeleteShader(id); }
};
struct GlProgramTraits {
    static GLuint Create() { return glCreateProgram(); }
    static void Destroy(GLuint id) noexcept { glDeleteProgram(id); }
};

using GlBuffer = GlHandle<GlBufferTraits>;
using GlVertexArray = GlHandle<GlVertexArrayTraits>;
using GlTexture = GlHandle<GlTextureTraits>;
using GlShader = GlHandle<GlShaderTraits>;  // made by glCreateShader, which needs a type
using GlProgramHandle = GlHandle<GlProgramTraits>;

}  // namespace engine
