/*
 * Turns two source strings into a linked GL program and holds its handle until destruction. Build
 * compiles the vertex stage, then the fragment stage, and links them; Use and Uniform then work on
 * the result. Building and using it need a current GL context with the entry points loaded.
 */
#include "app/desktop/ShaderProgram.h"

#include "app/desktop/GlApi.h"

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = gl::CreateShader(kind);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl::DeleteShader(shader);
        // GL does not hand out 0 as a shader name, so Build can read it as failure.
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // The entry point is a pointer and is tested too, so destruction makes no call through a null
    // one.
    if (program && gl::DeleteProgram)
        gl::DeleteProgram(program);
}

bool ShaderProgram::Build(const std::string& vertex, const std::string& fragment,
                          std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // An attached shader is just marked for deletion here; GL frees it when the program holding it
    // goes.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const {
    gl::UseProgram(program);
}

int ShaderProgram::Uniform(const char* name) const {
    return gl::GetUniformLocation(program, name);
}
