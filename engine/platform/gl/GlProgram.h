#pragma once

#include <string_view>

#include "engine/platform/gl/GlHandle.h"

namespace engine {

// A linked shader program. Sources are GLSL ES 3.00 without their #version line, so that one
// text serves phones and the web as well as desktops: the header is "#version 300 es" on an ES
// context and "#version 330 core" on desktop GL, whose GLSL accepts the same code.
class GlProgram {
public:
    // Throws std::runtime_error carrying the compiler's or linker's log.
    GlProgram(std::string_view vertexSource, std::string_view fragmentSource, bool gles);

    void Use() const noexcept { glUseProgram(m_Program.get()); }
    // -1 for a uniform the program lacks (or the compiler removed), which glUniform ignores.
    [[nodiscard]] GLint Uniform(const char* name) const noexcept {
        return glGetUniformLocation(m_Program.get(), name);
    }
    [[nodiscard]] GLuint id() const noexcept { return m_Program.get(); }

private:
    GlProgramHandle m_Program;
};

}  // namespace engine
