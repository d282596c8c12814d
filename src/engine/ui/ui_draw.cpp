/*
 * Turns laid-out UI nodes into one flat list of triangles and draws that list with OpenGL. drawUi
 * collects the nodes, buildUiVertices lets image() and text() append to the list, and kindOf then
 * cuts it into runs that each use one shader program. Each vertex carries its own shape data, so
 * the fragment shader can work out rounded corners, circles, fills and glyph edges without
 * per-shape uniforms. The GL objects live in one static GlState tied to the current context and
 * are rebuilt when that context changes. List order is paint order, so nothing may sort or regroup
 * the vertices.
 */
#include "engine/ui/ui_draw.h"

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

#include <SDL2/SDL_video.h>
#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float kBig = 1e5f; // half size that makes the shape test pass everywhere

// Corner a takes uva and the opposite corner b takes uvb. Each vertex also stores its offset from
// the centre, which the GPU interpolates, so every pixel knows where it lies inside the shape. For
// a = (10, 20) and b = (110, 60) the centre is (60, 40), the half size (50, 20), and the first
// vertex stores (-50, -20, 50, 20).
void quad(std::vector<UiVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, glm::vec4 color,
          glm::vec4 params) {
    const glm::vec2 c = (a + b) * 0.5f, h = glm::abs(b - a) * 0.5f;
    auto v = [&](float x, float y, float u, float w) {
        return UiVertex{{x, y}, {u, w}, color, {x - c.x, y - c.y, h.x, h.y}, params};
    };
    const UiVertex v0 = v(a.x, a.y, uva.x, uva.y), v1 = v(b.x, a.y, uvb.x, uva.y),
                   v2 = v(b.x, b.y, uvb.x, uvb.y), v3 = v(a.x, b.y, uva.x, uvb.y);
    // Two triangles share the diagonal v0 to v2. All six vertices carry the same params, which the
    // run search in drawUi relies on.
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

// A plain triangle goes through the same shader as the rectangles. Its offset is 0 and its half
// size 1e5, so the distance comes out near -1e5 and the coverage clamps to 1 at every pixel. The 0
// in params.z also keeps the fill test off.
void tri(std::vector<UiVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    const glm::vec4 l{0, 0, kBig, kBig}, p{0, 0, 0, 1};
    out.push_back({a, {0, 0}, color, l, p});
    out.push_back({b, {0, 0}, color, l, p});
    out.push_back({c, {0, 0}, color, l, p});
}

// A bar from a to b, `w` pixels thick.
void bar(std::vector<UiVertex>& out, glm::vec2 a, glm::vec2 b, float w, glm::vec4 color) {
    glm::vec2 d = b - a;
    const float len = glm::length(d);
    // With both ends on one point there is no direction, and the next line would divide by zero.
    if (len <= 0) return;
    // n is perpendicular to the bar and half its thickness long. From (0, 0) to (10, 0) with w = 4
    // it is (0, 2), so the bar covers y from -2 to 2.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (w * 0.5f);
    tri(out, a - n, b - n, b + n, color);
    tri(out, a - n, b + n, a + n, color);
}

// The points are fractions of s around the centre c, with y growing upward. Icons are built from
// tri and bar alone, so they land in the plain shape program and can share a draw call with the
// panels around them.
void icon(std::vector<UiVertex>& out, Image::Icon kind, glm::vec2 c, float s, glm::vec4 col) {
    // s: half the side of the square the icon fits in.
    const float w = s * 0.28f;
    switch (kind) {
    case Image::Icon::None:
        break;
    case Image::Icon::Play:
        tri(out, c + glm::vec2(-0.6f, -0.75f) * s, c + glm::vec2(0.8f, 0) * s,
            c + glm::vec2(-0.6f, 0.75f) * s, col);
        break;
    case Image::Icon::Pause:
        bar(out, c + glm::vec2(-0.35f, -0.7f) * s, c + glm::vec2(-0.35f, 0.7f) * s, w * 1.2f, col);
        bar(out, c + glm::vec2(0.35f, -0.7f) * s, c + glm::vec2(0.35f, 0.7f) * s, w * 1.2f, col);
        break;
    case Image::Icon::Close:
        bar(out, c + glm::vec2(-0.65f, -0.65f) * s, c + glm::vec2(0.65f, 0.65f) * s, w, col);
        bar(out, c + glm::vec2(-0.65f, 0.65f) * s, c + glm::vec2(0.65f, -0.65f) * s, w, col);
        break;
    case Image::Icon::Back:
    case Image::Icon::Next: {
        // The arrow is mirrored by negating x. That also reverses the winding of its triangle,
        // which still shows because drawUi turns face culling off.
        const float k = kind == Image::Icon::Back ? -1.0f : 1.0f;
        tri(out, c + glm::vec2(k * 0.8f, 0) * s, c + glm::vec2(k * 0.1f, 0.7f) * s,
            c + glm::vec2(k * 0.1f, -0.7f) * s, col);
        bar(out, c + glm::vec2(k * 0.2f, 0) * s, c + glm::vec2(-k * 0.75f, 0) * s, w, col);
        break;
    }
    case Image::Icon::Check:
        bar(out, c + glm::vec2(-0.7f, 0.0f) * s, c + glm::vec2(-0.2f, -0.55f) * s, w, col);
        // The long stroke starts 0.1 to the left of where the short one ends, so the two overlap
        // at the corner instead of leaving a notch.
        bar(out, c + glm::vec2(-0.3f, -0.55f) * s, c + glm::vec2(0.75f, 0.6f) * s, w, col);
        break;
    case Image::Icon::Star: {
        const float pi = std::numbers::pi_v<float>;
        for (int i = 0; i < 5; ++i) {
            // Each of the five points spans 72 degrees: the tip at a0 and the inner corners 36
            // degrees to either side. For i = 0 the tip is at 90 degrees and the inner corners are
            // at 54 and 126. Two triangles from the centre fill each point.
            const float a0 = pi / 2 + float(i) * 2 * pi / 5, a1 = a0 + pi / 5, am = a0 - pi / 5;
            auto pt = [&](float a, float r) { return c + glm::vec2(std::cos(a), std::sin(a)) * r * s; };
            tri(out, c, pt(am, 0.4f), pt(a0, 0.95f), col);
            tri(out, c, pt(a0, 0.95f), pt(a1, 0.4f), col);
        }
        break;
    }
    case Image::Icon::Plus:
        bar(out, c + glm::vec2(0, -0.7f) * s, c + glm::vec2(0, 0.7f) * s, w, col);
        // A plus is this upright bar together with the level bar of the minus below.
        [[fallthrough]];
    case Image::Icon::Minus:
        bar(out, c + glm::vec2(-0.7f, 0) * s, c + glm::vec2(0.7f, 0) * s, w, col);
        break;
    case Image::Icon::Restart: {
        const float pi = std::numbers::pi_v<float>;
        const int n = 14;
        // The arc starts at 63 degrees and steps through 288 more in 14 parts of about 20.6
        // degrees, each drawn 1.3 parts long.
        for (int i = 0; i < n; ++i) {
            // Segments overlap a little so the arc has no gaps.
            const float a0 = pi * 0.35f + float(i) / n * pi * 1.6f,
                        a1 = pi * 0.35f + (float(i) + 1.3f) / n * pi * 1.6f;
            bar(out, c + glm::vec2(std::cos(a0), std::sin(a0)) * 0.6f * s,
                c + glm::vec2(std::cos(a1), std::sin(a1)) * 0.6f * s, w, col);
        }
        // The arrowhead sits at the start of the arc, at the same angle as a0 for i = 0. If the
        // start angle changes, it has to change here too.
        const glm::vec2 tip = c + glm::vec2(std::cos(pi * 0.35f), std::sin(pi * 0.35f)) * 0.6f * s;
        tri(out, tip + glm::vec2(-0.35f, 0.3f) * s, tip + glm::vec2(0.3f, 0.25f) * s,
            tip + glm::vec2(0.05f, -0.35f) * s, col);
        break;
    }
    }
}

void image(std::vector<UiVertex>& out, const Image& img, const UiNode& n) {
    glm::vec4 col = img.color * img.tint;
    col.a *= n.alpha;
    if (col.a <= 0.0f) return;
    // These numbers are a contract with kindOf and the fragment shader: 1 is cut by a test inside
    // the plain shape program, while 2 selects the radial program. Any fill method other than None
    // and Horizontal ends up as 2.
    const float fill = img.fillMethod == Image::Fill::None         ? 0.0f
                       : img.fillMethod == Image::Fill::Horizontal ? 1.0f
                                                                   : 2.0f;
    switch (img.shape) {
    case Image::Shape::Rect:
        quad(out, n.min, n.max, {0, 0}, {0, 0}, col, {0, 0, fill, img.fillAmount});
        break;
    case Image::Shape::RoundedRect:
        // The radius is scaled because the distance test works in pixels. The shader limits it to
        // half the shorter side, so an oversized radius gives a pill shape and not a broken
        // outline.
        quad(out, n.min, n.max, {0, 0}, {0, 0}, col, {0, img.cornerRadius * n.scale, fill, img.fillAmount});
        break;
    case Image::Shape::Circle:
        // Mode 1 takes the shorter half side as the radius, so in a node that is not square the
        // circle fits inside and does not stretch.
        quad(out, n.min, n.max, {0, 0}, {0, 0}, col, {1, 0, fill, img.fillAmount});
        break;
    case Image::Shape::Icon: {
        const glm::vec2 half = (n.max - n.min) * 0.5f;
        // Icons take no fill: fillMethod and fillAmount have no effect on this path. The shorter
        // half side keeps the icon inside the node.
        icon(out, img.icon, n.center(), std::min(half.x, half.y), col);
        break;
    }
    }
}

// Draws the whole text once in one colour. edgeDrop is in screen pixels and lowers the distance at
// which a glyph begins, which makes the letters fatter; text() uses this for outlines.
void textRun(std::vector<UiVertex>& out, const Text& t, const UiNode& n, glm::vec2 offset, glm::vec4 col,
             float edgeDrop) {
    // Besides skipping text too small to see, this keeps r above zero for the division below.
    if (col.a <= 0 || t.fontSize * n.scale <= 0.5f) return;
    const float r = t.fontSize * n.scale / Font::bakeSize;
    // Dividing by r converts from baked pixels to screen pixels: text drawn at twice the bake size
    // changes half as much per pixel and so gets a narrower soft edge.
    const float perPixel = (128.0f / Font::sdfPadding) / 255.0f / r; // SDF change per screen pixel
    // The lower limit keeps the two bounds of the shader's smoothstep apart, since GLSL leaves
    // equal bounds undefined. The upper limit keeps tiny text from blurring into its whole quad.
    const float smooth = std::clamp(perPixel * 0.7f, 0.01f, 0.25f);
    // With perPixel = 0.05, a 3 pixel outline moves the edge from 0.5 to 0.35. At the 0.05 floor
    // an outline stops growing, here after 9 pixels.
    const float edge = std::clamp(0.5f - edgeDrop * perPixel, 0.05f, 0.5f);
    const glm::vec4 params{t.bold ? 3.0f : 2.0f, edge, smooth, 1.0f};
    placeGlyphs(t, n, offset, [&](const PlacedGlyph& g) {
        // The v coordinates are swapped: the lower edge of the quad takes uv1.y and the upper edge
        // uv0.y, because screen y grows upward.
        quad(out, g.min, g.max, {g.glyph->uv0.x, g.glyph->uv1.y}, {g.glyph->uv1.x, g.glyph->uv0.y}, col,
             params);
    });
}

void text(std::vector<UiVertex>& out, const Text& t, const UiNode& n) {
    glm::vec4 col = t.color * t.tint;
    col.a *= n.alpha;
    glm::vec4 fx = t.effectColor;
    // The effect is multiplied by the text's final alpha, so a shadow or outline fades out
    // together with its text.
    fx.a *= col.a;
    const float e = t.effectSize * n.scale;
    // The effect pass has to come before the main pass, since later triangles cover earlier ones.
    // The offset (e, -e) points right and down.
    if (t.effect == Text::Effect::Shadow) textRun(out, t, n, {e, -e}, fx, 0.0f);
    if (t.effect == Text::Effect::Outline) textRun(out, t, n, {0, 0}, fx, e);
    textRun(out, t, n, {0, 0}, col, 0.0f);
}

const char* kVertex = R"(
in vec2 aPos; in vec2 aUv; in vec4 aColor; in vec4 aLocal; in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor; out vec4 vLocal; out vec4 vParams;
void main() {
    vUv = aUv; vColor = aColor; vLocal = aLocal; vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built three times, one program per kind of graphic (KIND 0 shapes, 1 text, 2 shapes with a
// radial fill): the software rasteriser runs both sides of every branch, so one program for
// all of them would sample the font atlas and take an arc tangent at every pixel of a panel.
const char* kFragment = R"(
uniform sampler2D uFonts; // the regular atlas on the left half, the bold one on the right
in vec2 vUv; in vec4 vColor; in vec4 vLocal; in vec4 vParams;
out vec4 fragColor;
void main() {
#if KIND == 1
    int mode = int(vParams.x + 0.5);
    float d = texture(uFonts, vec2((vUv.x + float(mode - 2)) * 0.5, vUv.y)).r;
    float a = smoothstep(vParams.y - vParams.z, vParams.y + vParams.z, d);
#else
    int mode = int(vParams.x + 0.5);
    vec2 p = vLocal.xy;
    vec2 h = vLocal.zw;
    float dist;
    if (mode == 1) {
        dist = length(p) - min(h.x, h.y);
    } else {
        float r = min(vParams.y, min(h.x, h.y));
        vec2 q = abs(p) - (h - vec2(r));
        dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    float a = clamp(0.5 - dist, 0.0, 1.0);
#if KIND == 2
    float ang = atan(p.x, p.y);
    if (ang < 0.0) ang += 6.2831853;
    if (ang > vParams.w * 6.2831853) a = 0.0;
#else
    if (vParams.z > 0.5 && (p.x + h.x) > vParams.w * 2.0 * h.x) a = 0.0;
#endif
#endif
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

constexpr int kKinds = 3;

// Which program draws a graphic, from its vertices' parameters.
int kindOf(const UiVertex& v) {
    // Text has to be recognised first: in modes 2 and 3 params.z holds the edge smoothing, not a
    // fill method.
    if (v.params.x > 1.5f) return 1;
    return v.params.z > 1.5f ? 2 : 0;
}

// A program name of 0 means that kind has not been linked yet. Once failed is set, drawUi does
// nothing until a different context becomes current.
struct GlState {
    void* context = nullptr;
    GLuint program[kKinds] = {}, vao = 0, vbo = 0, fonts = 0;
    GLint screen[kKinds] = {-1, -1, -1};
    bool failed = false;
};

GlState& gl() {
    static GlState s;
    return s;
}

GLuint compile(GLenum type, const char* body, int kind) {
    const std::string head =
        epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
    // GLSL wants #version ahead of everything else, so the KIND define goes between that header
    // and the body. The ES header also sets a float precision, which ES fragment shaders lack by
    // default.
    const std::string src = head + "#define KIND " + std::to_string(kind) + "\n" + body;
    const char* p = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("UI shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 on failure, having released whatever was created, so the caller has nothing to clean
// up.
GLuint link(int kind) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex, kind), fs = compile(GL_FRAGMENT_SHADER, kFragment, kind);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    const char* names[] = {"aPos", "aUv", "aColor", "aLocal", "aParams"};
    // Attribute locations only take effect at link time, so they are bound first. Fixing them to 0
    // through 4 in every program lets one vertex array serve all three kinds.
    for (GLuint i = 0; i < 5; ++i)
        glBindAttribLocation(program, i, names[i]);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("UI shader does not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The program of one kind of graphic, linked when that kind is first drawn: a screen without
// radial fills never holds the driver's copy of that program.
bool useProgram(GlState& s, int k, glm::ivec2 drawable) {
    if (!s.program[k]) {
        s.program[k] = link(k);
        if (!s.program[k]) return false;
        glUseProgram(s.program[k]);
        s.screen[k] = glGetUniformLocation(s.program[k], "uScreen");
        // Sampler values stay with the program, so setting this once is enough. Unit 0 matches the
        // glActiveTexture call in drawUi.
        if (k == 1) glUniform1i(glGetUniformLocation(s.program[k], "uFonts"), 0);
    }
    glUseProgram(s.program[k]);
    // Each program has its own copy of the uniform and the drawable may be resized between frames,
    // so the size is sent on every use.
    glUniform2f(s.screen[k], float(drawable.x), float(drawable.y));
    return true;
}

bool setup(GlState& s) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    const GLsizei stride = sizeof(UiVertex);
    // These sizes mirror the fields of UiVertex in order and give byte offsets 0, 8, 16, 32 and 48
    // in a 64 byte vertex. A change to the struct needs the same change here, in the attribute
    // names in link() and in the vertex shader.
    const int sizes[] = {2, 2, 4, 4, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += std::size_t(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);

    // Both faces in one texture, so a text pixel reads one atlas, not both.
    glGenTextures(1, &s.fonts);
    glBindTexture(GL_TEXTURE_2D, s.fonts);
    // The atlas has one byte per pixel; the default alignment of 4 would misread rows whose width
    // is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::atlasSize * 2, Font::atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    for (int i = 0; i < 2; ++i) {
        Font& f = Font::get(i == 1);
        // A face that could not be read is left blank; the other hands its pixels over.
        const std::vector<unsigned char> pixels =
            f.ok() ? f.takeAtlas()
                   : std::vector<unsigned char>(std::size_t(Font::atlasSize) * Font::atlasSize, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, i * Font::atlasSize, 0, Font::atlasSize, Font::atlasSize, GL_RED,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

} // namespace

// Appends to out without clearing it. Within a node all images come before all texts, so a label
// lies on top of its own background whatever order the components were added in.
void buildUiVertices(const std::vector<UiNode>& nodes, std::vector<UiVertex>& out) {
    for (const auto& n : nodes) {
        if (n.alpha <= 0.0f) continue;
        for (auto* img : n.object->getComponents<Image>())
            if (img->enabled()) image(out, *img, n);
        for (auto* t : n.object->getComponents<Text>())
            if (t->enabled()) text(out, *t, n);
    }
}

void drawUi(glm::ivec2 drawable) {
    void* ctx = SDL_GL_GetCurrentContext();
    if (!ctx) return;
    GlState& s = gl();
    if (s.context != ctx) {
        // A new context (a new window): everything is made again; the old names died with it.
        s = GlState{};
        s.context = ctx;
        s.failed = !setup(s);
    }
    if (s.failed) return;
    std::vector<UiVertex> verts;
    buildUiVertices(UiLayout::collect(drawable), verts);
    if (verts.empty()) return;

    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the framebuffer stays opaque. Half-transparent over
    // opaque gives 0.5 * 1 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.fonts);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(UiVertex)), verts.data(), GL_STREAM_DRAW);
    // One draw per run of triangles of the same kind, in order, so overlaps blend as laid out.
    std::size_t first = 0;
    while (first < verts.size()) {
        const int kind = kindOf(verts[first]);
        // The three vertices of a triangle share one kind, so testing the first of each is enough.
        // A panel (6 vertices), a two-glyph label (12) and a button (6) give the runs 0 to 6, 6 to
        // 18 and 18 to 24.
        std::size_t end = first + 3;
        while (end < verts.size() && kindOf(verts[end]) == kind)
            end += 3;
        end = std::min(end, verts.size());
        if (!useProgram(s, kind, drawable)) {
            // Leaves the loop instead of returning, so that the state below is still restored.
            // Runs already drawn stay in this frame; later frames stop at the failed check.
            s.failed = true;
            break;
        }
        glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(end - first));
        first = end;
    }
    glBindVertexArray(0);
    // Only the depth state and the vertex array binding are put back. Blending, culling, the
    // viewport and the last program stay as this function set them.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace engine
