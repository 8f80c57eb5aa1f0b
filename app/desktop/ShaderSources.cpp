#include "app/desktop/ShaderSources.h"

namespace {

// The lights: a warm key from the front left (it casts the shadows), a cool fill from the back
// right, and a sky-to-ground ambient. Everything but the key's shadow is worked out per vertex
// (the shapes are low-poly and mostly flat), so a pixel costs one shadow lookup.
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
uniform vec3 uLightDir;     // towards the key light
uniform vec3 uEye;
const vec3 kKey = vec3(0.70, 0.62, 0.50);
const vec3 kFill = vec3(0.14, 0.19, 0.30);
const vec3 kFillDir = vec3(0.55, 0.45, 0.70);   // towards the fill, normalised below
const vec3 kSky = vec3(0.30, 0.33, 0.39);
const vec3 kGround = vec3(0.20, 0.19, 0.19);
out vec4 vLightClip;
out vec3 vBase;     // all but the key light
out vec3 vKey;      // the key light, before its shadow
out vec2 vContact;  // x: height above the floor, y: how much the surface faces sideways
out float vBias;
out float vAlpha;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float key = max(dot(n, uLightDir), 0.0);
    float fill = max(dot(n, normalize(kFillDir)), 0.0);
    vec3 ambient = mix(kGround, kSky, 0.5 + 0.5 * n.y);
    float rim = pow(1.0 - max(dot(n, normalize(uEye - world.xyz)), 0.0), 3.0) * 0.1;
    vec3 base = iColor.rgb * (ambient + kFill * fill) + vec3(rim);
    vBase = mix(base, iColor.rgb, iEmission);
    vKey = iColor.rgb * kKey * key * (1.0 - iEmission);
    vContact = vec2(world.y, (1.0 - abs(n.y)) * (1.0 - iEmission));
    vBias = 0.0015 + 0.003 * (1.0 - key);
    vAlpha = iColor.a;
    vLightClip = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec4 vLightClip;
in vec3 vBase;
in vec3 vKey;
in vec2 vContact;
in float vBias;
in float vAlpha;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow() {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // The map's nearest texel, compared with the pixel's depth in the light.
    return texture(uShadowMap, vec3(p.xy, p.z - vBias));
}

void main() {
    // Sides darken towards the floor they stand on: every wall, body and crate is grounded.
    float contact = 1.0 - 0.32 * vContact.y * (1.0 - smoothstep(0.0, 0.55, vContact.x));
    fragColor = vec4((vBase + vKey * Shadow()) * contact, vAlpha);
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
