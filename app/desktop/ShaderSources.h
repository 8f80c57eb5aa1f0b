#pragma once

#include <string>

// Every shader of the window, in one place. The bodies use only what GLSL ES 3.00 also has;
// the version header is the one line that differs between desktop GL 3.3 and GLES 3.0.
class ShaderSources {
public:
    // "#version 330 core" on the desktop; a phone port returns "#version 300 es" and precisions.
    static const char* Header();

    static std::string LitVertex();
    static std::string LitFragment();
    static std::string ShadowVertex();
    static std::string ShadowFragment();
    static std::string ColorVertex();
    static std::string ColorFragment();
};
