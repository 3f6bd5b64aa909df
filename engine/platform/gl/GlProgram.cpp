/*
 * Builds a shader program from two GLSL bodies: each is given a header and compiled, then both are
 * attached and linked. A step that fails throws with the driver's log, and the handles delete what
 * was made up to then.
 */
#include "engine/platform/gl/GlProgram.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length counts the terminating zero and is 0 when there is no log; one byte is kept even
    // then, so the string below is an empty one.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    // Going through the C string cuts the terminator that the length included.
    return log.c_str();
}

GlShader Compile(GLenum type, std::string_view body, bool gles) {
    // GLSL wants #version ahead of any other statement, so the header goes in front of the body,
    // which must not carry a #version of its own.
    const std::string source = std::string(gles ? "#version 300 es\n" : "#version 330 core\n") +
                               "precision highp float;\n" + std::string(body);
    GlShader shader(glCreateShader(type));
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        throw std::runtime_error(std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + InfoLog(shader.get(), false));
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource, bool gles)
    : m_Program(GlProgramHandle::Create()) {
    // If this throws, m_Program is already built and deletes its object.
    const GlShader vertex = Compile(GL_VERTEX_SHADER, vertexSource, gles);
    const GlShader fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, gles);
    glAttachShader(m_Program.get(), vertex.get());
    glAttachShader(m_Program.get(), fragment.get());
    glLinkProgram(m_Program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(m_Program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        throw std::runtime_error("shader program does not link: " + InfoLog(m_Program.get(), true));
    // The program keeps the compiled code; the shader objects can go.
    glDetachShader(m_Program.get(), vertex.get());
    glDetachShader(m_Program.get(), fragment.get());
}

}  // namespace engine
