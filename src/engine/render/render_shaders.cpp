/*
 * Supplies the GLSL source for the renderer's programs as string constants, which renderer.cpp
 * pairs up and hands to gl::compileProgram. The data runs in two stages: the depth pair fills the
 * shadow map that the lit pair samples, and the bake pair fills the cube that the sky pair
 * samples. Stages are joined by the names of their in and out variables, and the C++ side by
 * uniform names and attribute locations, so a rename or a new layout has to be made on both sides.
 * The shadow, sky and particle pairs are built in initGl, where one failure stops all drawing; the
 * line pair waits for its first use.
 */
#include "engine/render/internal/render_shaders.h"

namespace engine::shaders {

// Locations 0 and 1 match the packed position and normal that gpuMesh uploads. uNormalMat is the
// inverse transpose of the model matrix, which keeps normals perpendicular under uneven scale but
// changes their length; hence the normalize before the shadow offset, which would otherwise grow
// or shrink with the object. The renderer passes 1.5 shadow texels as the offset: with a radius of
// 12 and a 1024 map, a texel is 24 / 1024 = 0.023 units and the offset 0.035.
const char* litVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform float uShadowOffset; // world units
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    // The shadow map is read a little out along the normal, so a curved surface does not
    // shadow itself in dots where its depth and the map's texels disagree.
    vShadow = uLightViewProj * vec4(w.xyz + normalize(vNormal) * uShadowOffset, 1.0);
    gl_Position = uViewProj * w;
}
)";

// Built once per feature set the scene uses (see lit_programs.h): PATTERN 0 none,
// 1 checker, 2 stripes, 3 noise; SHADOWS 0 off, 1 one lookup (hard or 2x2 filtered, as the
// shadow map's filter is set), 4 or 9 filtered lookups; SPECULAR 0 or 1; FOG 0 off, 1 linear,
// 2 exponential; LIT 0 or 1. Features a draw does not use cost it nothing: the software
// rasteriser runs both sides of every branch, so each line here is paid by every pixel.
const char* litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform float uPatternScale;
uniform vec3 uEmission;
uniform vec2 uSpecular; // exponent, strength
uniform int uPremultiply;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec3 uFogParams; // linear: f = clamp(x - d * y); exponential: f = exp2(-z * d * d)

#if PATTERN != 0
// The pattern lies on the plane the surface faces most (so a box's faces each get it whole).
vec2 patternPlane(vec3 p, vec3 n) {
    vec3 an = abs(n);
    return ((an.x > an.y && an.x > an.z) ? p.zy : ((an.y > an.z) ? p.xz : p.xy)) * uPatternScale;
}
#endif
#if PATTERN == 3
float hash(vec2 p) {
    p = fract(p * vec2(0.3183099, 0.3678794) + vec2(0.1, 0.2));
    p *= 17.0;
    return fract(p.x * p.y * (p.x + p.y));
}
float vnoise(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
#endif
float patternMask(vec3 p, vec3 n) {
#if PATTERN == 3
    vec2 c = patternPlane(p, n);
    return vnoise(c) * 0.65 + vnoise(c * 3.7 + vec2(5.3, 1.9)) * 0.35;
#elif PATTERN == 1
    vec2 f = floor(patternPlane(p, n) + 1e-3);
    return mod(f.x + f.y, 2.0);
#elif PATTERN == 2
    return step(0.5, fract(patternPlane(p, n).x));
#else
    return 0.0;
#endif
}
#if SHADOWS != 0
float shadowFactor(vec3 n, vec3 l) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0008);
    float s = 0.0;
#if SHADOWS == 1
    s = texture(uShadowMap, vec3(p.xy, p.z - bias));
#elif SHADOWS == 4
    // Four filtered taps half a texel out: a soft edge about as wide as the nine-tap one.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            s += texture(uShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * 1.5 * uShadowTexel, p.z - bias));
    s *= 0.25;
#else
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    s /= 9.0;
#endif
    return mix(1.0, s, uShadowStrength);
}
#endif
void main() {
    vec4 base = uColor;
    vec3 n = normalize(vNormal);
#if PATTERN != 0
    base.rgb = mix(base.rgb, uPatternColor.rgb, patternMask(vWorld, n) * uPatternColor.a);
#endif
    vec3 col = base.rgb;
#if LIT || FOG != 0
    vec3 toCamera = uCameraPos - vWorld;
#endif
#if LIT
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
#if SHADOWS != 0
    float sh = ndl > 0.0 ? shadowFactor(n, l) : 1.0;
#else
    float sh = 1.0;
#endif
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    col = base.rgb * (ambient + uLightColor * (ndl * sh));
#if SPECULAR
    // pow(x, e) as (1 - e (1 - x) / 8)^8: the same highlight for a fraction of the cost.
    float ndh = max(dot(n, normalize(l + normalize(toCamera))), 0.0);
    float t = max(1.0 - uSpecular.x * 0.125 * (1.0 - ndh), 0.0);
    t *= t;
    t *= t;
    t *= t;
    col += uLightColor * (t * uSpecular.y * sh);
#endif
#endif
    col += uEmission;
#if FOG == 1
    col = mix(uFogColor, col, clamp(uFogParams.x - length(toCamera) * uFogParams.y, 0.0, 1.0));
#elif FOG == 2
    col = mix(uFogColor, col, exp2(-uFogParams.z * dot(toCamera, toCamera)));
#endif
    if (uPremultiply == 1) col *= base.a;
    fragColor = vec4(col, base.a);
}
)";

// Reads location 0 of the same vertex arrays as litVertex and ignores the normal. uLightViewProj
// has to be the matrix the lit pass gets, or shadows slide off their casters. Casters are not
// moved along the normal here: that offset belongs to the receiver, and shadowPass adds a polygon
// offset instead.
const char* depthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Depth only: the shadow target has no colour to write.
const char* depthFragment = R"(
void main() {}
)";

// The sky turns about the vertical (uSkyTurn); the sun stays with the light. Both directions
// are linear in the triangle, so the turn is applied per vertex rather than per pixel.
const char* skyVertex = R"(
uniform mat4 uInvViewProj;
uniform mat3 uSkyTurn;
out vec3 vDir;
out vec3 vCube;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w;
    vCube = uSkyTurn * vDir;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient and clouds change only with the sky's colours, so they are baked into a cube
// map (sky_cube.h); each frame only looks them up and adds the sun. The cube holds the
// colour without the sun and, in alpha, how much of the sun shows through the clouds.
const char* skyBakeVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Draws one cube face per run, with uFace 0 to 5 as +X, -X, +Y, -Y, +Z, -Z; the signs in
// faceDirection follow the cube map convention, and a wrong one shows as a seam. The ground colour
// is reached in full at y = -1/3. Clouds are projected on a flat layer, where the 0.12 keeps the
// coordinates finite at the horizon. With uCover 0.5 they start at noise 0.5 and are full at 0.85.
// Cover stops at 0.9, so alpha never drops below 0.1 and a tenth of the sun still shows.
const char* skyBakeFragment = R"(
out vec4 fragColor;
uniform int uFace;
uniform float uSize;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform vec4 uCloud;
uniform float uCover;
float hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise2(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1, 0)), f.x), mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), f.x), f.y);
}
float fbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 5; ++i) {
        v += a * noise2(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v;
}
vec3 faceDirection(vec2 uv) {
    if (uFace == 0) return vec3(1.0, -uv.y, -uv.x);
    if (uFace == 1) return vec3(-1.0, -uv.y, uv.x);
    if (uFace == 2) return vec3(uv.x, 1.0, uv.y);
    if (uFace == 3) return vec3(uv.x, -1.0, -uv.y);
    if (uFace == 4) return vec3(uv.x, -uv.y, 1.0);
    return vec3(-uv.x, -uv.y, -1.0);
}
void main() {
    vec3 d = normalize(faceDirection(gl_FragCoord.xy / uSize * 2.0 - 1.0));
    float y = d.y;
    vec3 col;
    if (y >= 0.0) col = mix(uHorizon.rgb, uTop.rgb, pow(clamp(y, 0.0, 1.0), 0.55));
    else col = mix(uHorizon.rgb, uGround.rgb, pow(clamp(-y * 3.0, 0.0, 1.0), 0.6));
    float cover = 0.0;
    if (y > 0.0 && uCover > 0.0) {
        vec2 uv = d.xz / (y + 0.12) * 1.2;
        float n = fbm(uv);
        float cloud = smoothstep(1.0 - uCover, 1.0 - uCover + 0.35, n);
        float shade = fbm(uv * 1.7 + vec2(3.1, 1.3));
        float fade = smoothstep(0.0, 0.25, y);
        cover = cloud * fade * 0.9;
        col = mix(col, uCloud.rgb * (0.78 + 0.22 * shade), cover);
    }
    fragColor = vec4(col, 1.0 - cover);
}
)";

// The sun is measured against the unturned vDir, the cube against the turned vCube. Clamping at 0
// matters because sun10 is an even power: without it a second glow would appear opposite the sun.
// uSunSize scales brightness, not width. The tight term falls to exp(-0.9) = 0.41 at sun = 0.999,
// about 2.6 degrees off centre.
const char* skyFragment = R"(
in vec3 vDir;
in vec3 vCube;
out vec4 fragColor;
uniform samplerCube uSky;
uniform float uSunSize;
uniform vec3 uSunDir;
void main() {
    vec4 sky = texture(uSky, vCube); // a cube lookup needs no unit direction
    float sun = max(dot(vDir, uSunDir) * inversesqrt(dot(vDir, vDir)), 0.0);
    // sun^900 as exp(900 (sun - 1)): the same where it shows (sun near 1), one exponential.
    float sun2 = sun * sun;
    float sun10 = sun2 * sun2 * sun2 * sun2 * sun2;
    vec3 glow = uSunSize * (exp(900.0 * (sun - 1.0)) * vec3(1.0, 0.95, 0.8) * 3.0 + sun10 * vec3(0.35, 0.28, 0.15) * 0.5);
    fragColor = vec4(sky.rgb + glow * sky.a, 1.0);
}
)";

// Expands a particle into a quad facing the camera, from four vertices that repeat its centre,
// size and colour. Corners are at plus or minus 0.5, so aSize is the full width: size 2 moves
// corner (0.5, 0.5) by 1 right and 1 up. The locations match the ten-float stride set in initGl.
const char* particleVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 p = aCenter + (uCamRight * aCorner.x + uCamUp * aCorner.y) * aSize;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts a soft disc from the quad: d is 1 at the middle of an edge and 1.41 at a corner, so corners
// vanish. Alpha is full up to d = 0.45 and half at 0.725. The colour is not premultiplied, since
// both blend modes in drawParticles multiply by source alpha.
const char* particleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, d));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Positions are already in world space, so there is no model matrix. Six floats per vertex, as
// lineVao_ is set up.
const char* lineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Both ends of a line carry the same colour, so interpolation leaves it unchanged.
const char* lineFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Maps pixels with the origin at the top left to clip space, flipping y. On a 1920 by 1080 screen,
// (0, 0) gives (-1, 1) and (960, 540) gives (0, 0). uScreen must be in the same pixels as aPos,
// and neither side may be zero.
const char* textVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Samples no texture, so shapes come from the triangles alone; alpha passes through and takes
// effect only if the caller has blending on.
const char* textFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace engine::shaders
