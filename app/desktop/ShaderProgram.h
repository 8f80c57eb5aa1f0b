#pragma once

#include <string>

// A linked vertex + fragment program.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's message.
    bool Build(const std::string& vertex, const std::string& fragment, std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned Id() const { return program; }

private:
    unsigned program = 0;
};
