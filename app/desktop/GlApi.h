/*
 * Declares one function pointer in namespace gl for each OpenGL call named in a single list, so
 * that code calls gl::Clear instead of linking to glClear. Load fills the pointers from the
 * current context, so a context must exist and be current, and Load must have succeeded, before a
 * call goes through them.
 */
#pragma once

#include <string>

// The OpenGL entry points the window uses, loaded at run time through SDL (no loader library).
// Only the GL 3.3 core / GLES 3.0 common subset is listed, so that a phone port keeps them.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

// The names stand without their gl prefix, because the macro passed as X adds it where it needs
// the real symbol. Keeping one list lets declarations and other per-function code be generated
// from the same names; a call missing here has no gl:: pointer.
#define HELIX_GL_FUNCTIONS(X)  \
    X(ActiveTexture)           \
    X(AttachShader)            \
    X(BindBuffer)              \
    X(BindFramebuffer)         \
    X(BindRenderbuffer)        \
    X(BindTexture)             \
    X(BindVertexArray)         \
    X(BlendFunc)               \
    X(BlitFramebuffer)         \
    X(BufferData)              \
    X(BufferSubData)           \
    X(CheckFramebufferStatus)  \
    X(Clear)                   \
    X(ClearColor)              \
    X(CompileShader)           \
    X(CreateProgram)           \
    X(CreateShader)            \
    X(CullFace)                \
    X(DeleteBuffers)           \
    X(DeleteFramebuffers)      \
    X(DeleteProgram)           \
    X(DeleteRenderbuffers)     \
    X(DeleteShader)            \
    X(DeleteTextures)          \
    X(DeleteVertexArrays)      \
    X(DepthFunc)               \
    X(DepthMask)               \
    X(Disable)                 \
    X(DrawArrays)              \
    X(DrawBuffers)             \
    X(DrawElements)            \
    X(DrawElementsInstanced)   \
    X(Enable)                  \
    X(EnableVertexAttribArray) \
    X(FramebufferRenderbuffer) \
    X(FramebufferTexture2D)    \
    X(FrontFace)               \
    X(GenBuffers)              \
    X(GenFramebuffers)         \
    X(GenRenderbuffers)        \
    X(GenTextures)             \
    X(GenVertexArrays)         \
    X(GetError)                \
    X(GetIntegerv)             \
    X(GetProgramInfoLog)       \
    X(GetProgramiv)            \
    X(GetShaderInfoLog)        \
    X(GetShaderiv)             \
    X(GetString)               \
    X(GetUniformLocation)      \
    X(LinkProgram)             \
    X(PixelStorei)             \
    X(PolygonOffset)           \
    X(ReadBuffer)              \
    X(ReadPixels)              \
    X(RenderbufferStorage)     \
    X(Scissor)                 \
    X(ShaderSource)            \
    X(TexImage2D)              \
    X(TexParameteri)           \
    X(Uniform1f)               \
    X(Uniform1i)               \
    X(Uniform3fv)              \
    X(Uniform4fv)              \
    X(UniformMatrix4fv)        \
    X(UseProgram)              \
    X(VertexAttribDivisor)     \
    X(VertexAttribPointer)     \
    X(Viewport)

namespace gl {

// For Clear this expands to a pointer named gl::Clear with the type of ::glClear. The SDL header
// must therefore declare the prototype, which GL_GLEXT_PROTOTYPES asks for; decltype does not
// evaluate its operand, so the symbol itself is not needed at link time.
#define HELIX_GL_DECLARE(name) extern decltype(&::gl##name) name;
HELIX_GL_FUNCTIONS(HELIX_GL_DECLARE)
#undef HELIX_GL_DECLARE

// Loads every entry point from the current context. On failure names the first missing one.
bool Load(std::string& missing);

}  // namespace gl
