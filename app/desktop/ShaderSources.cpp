/*
 * Holds the GLSL bodies of three programs, lit instances, their shadow depth pass and
 * vertex-coloured sprites and lines, and returns each with the version header put in front. The
 * attribute locations in the bodies are a contract with the code that sets up the vertex arrays,
 * and names passed between a vertex and a fragment body must match.
 */
#include "app/desktop/ShaderSources.h"

namespace {

// A mat4 attribute takes four locations, so iModel fills 4 to 7 and the normal matrix columns
// start at 8. The normal matrix comes separately because iModel would tilt normals under uneven
// scale.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance: the model matrix, its normal matrix, the colour and the emission.
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in float iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLightClip;
out vec4 vColor;
out float vEmission;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vLightClip = uLightViewProj * world;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit. The depth bias grows as the surface turns from the
// light, from 0.0015 facing it to 0.0045 edge-on, to keep surfaces from shadowing themselves.
// Ambient blends by n.y, from the first colour facing down to the second facing up, and an
// emission of 1 yields the instance colour alone.
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLightClip;
in vec4 vColor;
in float vEmission;         // 0: lit, 1: unlit colour
uniform vec3 uLightDir;     // towards the light
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - clamp(dot(n, uLightDir), 0.0, 1.0));
    // Linear filtering of a shadow sampler compares four texels: a small soft edge.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDir), 0.0) * Shadow(n);
    float sky = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(vec3(0.22, 0.21, 0.20), vec3(0.34, 0.37, 0.42), sky);
    vec3 viewDir = normalize(uEye - vWorld);
    float rim = pow(1.0 - max(dot(n, viewDir), 0.0), 3.0) * 0.1;
    vec3 lit = vColor.rgb * (ambient + vec3(0.62) * diffuse) + vec3(rim);
    fragColor = vec4(mix(lit, vColor.rgb, vEmission), vColor.a);
}
)";

// Uses the same iModel location as the lit pass, so one instance buffer layout serves both.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

// Empty because the pass needs depth alone, which GL writes without a colour output.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// aCorner passes through unchanged because the fragment body chooses its pattern by it: zero has
// length 0, inside the 0.55 where fading starts, so plain lines keep their full alpha.
constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Particles pass corners in -1..1 and get a soft round sprite; plain lines pass zero. A
// patterned line passes x along it in texture units and y in 2..4 across it: chevrons that
// point the way x grows, one per unit.
constexpr const char* kColorFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float a;
    if (vCorner.y > 1.5) {
        float across = abs(vCorner.y - 3.0);
        float s = fract(vCorner.x + 0.5 * across);
        a = vColor.a * (s < 0.55 ? 1.0 : 0.22);
    } else {
        float r = length(vCorner);
        a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    }
    if (a <= 0.004) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// The header has to come first, since GLSL accepts just blanks and comments before #version.
std::string WithHeader(const char* body) {
    return std::string(ShaderSources::Header()) + body;
}

}  // namespace

const char* ShaderSources::Header() {
    return "#version 330 core\n";
}

std::string ShaderSources::LitVertex() {
    return WithHeader(kLitVertex);
}
std::string ShaderSources::LitFragment() {
    return WithHeader(kLitFragment);
}
std::string ShaderSources::ShadowVertex() {
    return WithHeader(kShadowVertex);
}
std::string ShaderSources::ShadowFragment() {
    return WithHeader(kShadowFragment);
}
std::string ShaderSources::ColorVertex() {
    return WithHeader(kColorVertex);
}
std::string ShaderSources::ColorFragment() {
    return WithHeader(kColorFragment);
}
