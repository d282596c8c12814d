// The F3 frame-time overlay: frames per second, frame time, draw calls and physics cost.
#include "engine/render/internal/render_shaders.h"
#include "engine/render/internal/renderer.h"
#include "engine/render/internal/shader.h"
#include "engine/render/quality.h"

#include <stb_easy_font.h>

#include <cstdio>

namespace engine {

// Builds the backing box and the text as one list of coloured quads in pixels, then uploads it and
// draws it in a single call. The size passed in reaches only the shader, as uScreen.
void Renderer::drawOverlay(glm::ivec2 size) {
    char text[512];
    std::snprintf(text, sizeof text, "FPS %.1f   frame %.2f ms\ndraw calls %d   physics %.2f ms\nquality %s",
                  stats_.averageFps(), stats_.lastMs(), drawCalls_, FrameStats::physicsMsLastFrame,
                  QualitySettings::current().name.c_str());
    // Static, so 64 KB stays off the stack; each call overwrites it. A quad takes 64 bytes, so
    // 1024 fit, and the font library stops adding quads when the buffer is full.
    static char buffer[64 * 1024];
    const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
    if (quads <= 0) return;

    // Positions in pixels from the top-left, scaled up 2x, on a dark backing box.
    const float scale = 2.0f, margin = 8.0f;
    struct V {
        float x, y, r, g, b, a;
    };
    std::vector<V> verts;
    const float w = static_cast<float>(stb_easy_font_width(text)) * scale + 2 * margin;
    const float h = static_cast<float>(stb_easy_font_height(text)) * scale + 2 * margin;
    // The box goes in first because triangles blend in index order: the text must come after it to
    // appear on top.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}})
        verts.push_back({x + 6.0f, y + 6.0f, 0.0f, 0.0f, 0.0f, 0.6f});
    // The font library writes 16 bytes per vertex, starting with x and y as floats; the rest is
    // skipped and a pale yellow used instead. An x of 10 lands at 10 * 2 + 8 + 6 = 34 pixels.
    for (int q = 0; q < quads * 4; ++q) {
        const float* v = reinterpret_cast<const float*>(buffer + q * 16);
        verts.push_back({v[0] * scale + margin + 6.0f, v[1] * scale + margin + 6.0f, 1.0f, 1.0f, 0.6f, 1.0f});
    }
    std::vector<std::uint32_t> idx;
    // The extra quad is the box. Each quad becomes two triangles sharing a diagonal: quad 1 gives
    // 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(quads + 1); ++q)
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            idx.push_back(q * 4 + k);

    const GLuint prog = lateProgram(textProg_, shaders::textVertex, shaders::textFragment, "text");
    if (!prog) return;
    glUseProgram(prog);
    glUniform2f(gl::uniform(prog, "uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(2 * sizeof(float)));
    // The vertex array records this binding, so it has to be made while textVao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, textIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without the depth test the overlay covers what is already drawn, and without culling the
    // winding of the quads doesn't matter. Both are still off on return.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace engine
