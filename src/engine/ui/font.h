#pragma once
// DejaVu Sans rasterised into a signed-distance glyph atlas (Latin-1), so one atlas serves
// every text size and outlines cost nothing extra. The atlas and the kerning pairs are baked
// once and then read from the disk cache; the font file is only held while baking. Text
// layout (advances, kerning, wrapping) lives here too and needs no GL.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct GlyphInfo {
    glm::vec2 uv0{0.0f}, uv1{0.0f}; // atlas coordinates
    glm::vec2 offset{0.0f};         // from the pen position to the quad's top-left, atlas pixels (y down)
    glm::vec2 size{0.0f};           // quad size in atlas pixels
    float advance = 0.0f;           // atlas pixels
};

struct LaidOutGlyph {
    unsigned codepoint = 0;
    glm::vec2 pen{0.0f}; // baseline position in text units (y up from the first baseline)
};

struct TextLine {
    std::vector<LaidOutGlyph> glyphs;
    float width = 0.0f;
};

class Font {
public:
    static constexpr float bakeSize = 40.0f; // glyph em size in atlas pixels
    static constexpr int atlasSize = 1024;
    static constexpr float sdfPadding = 5.0f;

    // The shared regular and bold faces, loaded on first use; ok() is false when the font
    // file could not be read (text then lays out empty and draws nothing).
    static Font& get(bool bold);

    bool ok() const { return ok_; }
    // The atlas pixels (atlasSize² bytes), handed over for uploading: the font keeps no copy
    // (the texture holds them), and reads them from the disk cache again, or bakes them,
    // should another context ask.
    std::vector<unsigned char> takeAtlas();
    const GlyphInfo& glyph(unsigned codepoint) const;
    // Ascent, descent (negative) and line gap at size 1.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Kerning between two codepoints at size 1; codepoints outside the atlas kern as the '?'
    // drawn for them.
    float kerning(unsigned a, unsigned b) const;

    // Splits text into lines at "\n" and, when maxWidth > 0, at spaces so no line is wider
    // than maxWidth (a single word longer than that stays whole). Units: size 1 = one em.
    std::vector<TextLine> layout(const std::string& utf8, float maxWidth) const;
    static std::vector<unsigned> decodeUtf8(const std::string& s);

    // GL texture of the atlas, uploaded on first use; 0 without a context.
    unsigned texture = 0;

private:
    struct KernPair {
        std::uint16_t pair; // (left - first glyph) * 256 + (right - first glyph)
        std::int16_t units; // font units
    };

    explicit Font(const std::string& path);
    bool openFile();
    void closeFile();
    void bakeAtlas();
    void bakeKerning();
    bool loadCachedAtlas();
    void saveCachedAtlas() const;
    bool ok_ = false;
    std::string path_;
    std::string stamp_;               // what the cached atlas was made from
    std::vector<unsigned char> file_; // only while baking
    std::vector<unsigned char> atlas_;
    std::vector<GlyphInfo> glyphs_; // codepoints 32..255
    std::vector<KernPair> kerning_; // the pairs that kern, sorted
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
    float scale_ = 0.0f; // font units to em
    void* info_ = nullptr;
    std::vector<unsigned char> infoStorage_;
};

} // namespace engine
