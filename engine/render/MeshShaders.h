#pragma once
// GLSL sources of the mesh shader: one directional light, a few point and spot lights and
// ambient light on the material colour (optionally textured), plus emission; a smooth material
// ("_Smoothness" above 0) gets a sharp highlight and a bright rim, so it reads as wet. "Unlit"
// skips the lighting. Also the flat shader that draws outlines and the particles' soft dots.

#include <string>

namespace engine::shaders {

// Most point and spot lights one build of the mesh shader takes.
inline constexpr int kMaxLocalLights = 8;

// The mesh vertex shader without its version line, built with the same defines as the fragment
// shader: it passes on only what that build reads (each value passed costs every fragment).
inline constexpr const char* kMeshVertexBody = R"(
#if !defined(UNLIT) && (LOCAL_LIGHTS > 0 || defined(SMOOTH))
#define WORLD_POS
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
#ifndef UNLIT
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
#ifdef WORLD_POS
out vec3 vWorldPos;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef WORLD_POS
    vWorldPos = world.xyz;
#endif
#ifndef UNLIT
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The mesh fragment shader without its version line. Each mesh draws with a build made for it,
// with only the code it needs: TEXTURED, UNLIT, SMOOTH and LOCAL_LIGHTS (the point and spot
// lights that reach it) are defined before this text. A software rasteriser runs both sides of a
// branch, so a switch in the text is far cheaper than one in a uniform.
inline constexpr const char* kMeshFragmentBody = R"(
#if !defined(UNLIT) && (LOCAL_LIGHTS > 0 || defined(SMOOTH))
#define WORLD_POS
#endif
#ifndef UNLIT
in vec3 vNormal;
#endif
#ifdef WORLD_POS
in vec3 vWorldPos;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifndef UNLIT
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#if LOCAL_LIGHTS > 0
uniform vec3 uLocalPosition[LOCAL_LIGHTS];
uniform vec3 uLocalColor[LOCAL_LIGHTS];
uniform float uLocalRange[LOCAL_LIGHTS];
uniform vec3 uLocalDirection[LOCAL_LIGHTS];
uniform float uLocalCosHalfAngle[LOCAL_LIGHTS];
uniform bool uLocalSpot[LOCAL_LIGHTS];
#endif
#ifdef SMOOTH
uniform float uSmoothness;
uniform vec3 uViewPosition;
#endif
#endif
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#ifndef UNLIT
    vec3 light = uAmbient;
    vec3 gloss = vec3(0.0);
    float len = length(vNormal);
    if (len < 1e-4) {
        // No normals: lit as if facing the sun.
        light += uSunColor;
    } else {
        vec3 n = vNormal / len;
        if (!gl_FrontFacing) n = -n;
        light += uSunColor * max(dot(n, -uSunDirection), 0.0);
#if LOCAL_LIGHTS > 0
        for (int i = 0; i < LOCAL_LIGHTS; ++i) {
            vec3 d = uLocalPosition[i] - vWorldPos;
            float distSq = dot(d, d);
            // Past its range a light adds nothing; skipping it there saves the rest.
            if (distSq < uLocalRange[i] * uLocalRange[i]) {
                float dist = sqrt(distSq);
                vec3 l = d / max(dist, 1e-4);
                float fade = clamp(1.0 - dist / uLocalRange[i], 0.0, 1.0);
                fade *= fade;
                if (uLocalSpot[i]) {
                    float c = dot(-l, uLocalDirection[i]);
                    float inner = mix(uLocalCosHalfAngle[i], 1.0, 0.15);
                    fade *= smoothstep(uLocalCosHalfAngle[i], inner, c);
                }
                light += uLocalColor[i] * max(dot(n, l), 0.0) * fade;
            }
        }
#endif
#ifdef SMOOTH
        vec3 v = normalize(uViewPosition - vWorldPos);
        vec3 h = normalize(v - uSunDirection);
        float shine = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uSmoothness));
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        gloss = (uSunColor * shine * 1.5 + vec3(0.8, 0.9, 1.0) * rim * 0.7) * uSmoothness;
#endif
    }
    rgb = rgb * light + gloss;
#endif
    fragColor = vec4(rgb + uEmission, base.a);
}
)";

// Outline: the mesh shifted on the screen by an offset in pixels, in one colour. Drawn at a
// ring of offsets around the object's own area it makes a rim of even width for any shape.
inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec2 uPixelSize;
uniform vec2 uOffset;
void main() {
    vec4 clip = uViewProjection * uModel * vec4(aPosition, 1.0);
    clip.xy += uOffset * uPixelSize * clip.w;
    gl_Position = clip;
}
)";

inline constexpr const char* kOutlineFragment = R"(#version 330 core
out vec4 fragColor;
uniform vec4 uColor;
void main() { fragColor = uColor; }
)";

// Debug lines: world-space points with a colour each.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Particles: camera-facing quads, each drawn as a round dot that fades to its edge.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - d * d));
}
)";

/// The vertex and fragment sources of one build of the mesh shader.
struct MeshSources {
    std::string vertex, fragment;
};
inline MeshSources MeshBuild(bool textured, bool unlit, bool smooth, int localLights) {
    std::string head = "#version 330 core\n";
    if (textured) head += "#define TEXTURED\n";
    if (unlit) head += "#define UNLIT\n";
    if (smooth) head += "#define SMOOTH\n";
    head += "#define LOCAL_LIGHTS " + std::to_string(localLights) + "\n";
    return {head + kMeshVertexBody, head + kMeshFragmentBody};
}

}  // namespace engine::shaders
