#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/ui/font.h"

#include "engine/core/disk_cache.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stb_truetype.h>

namespace engine {
namespace {

constexpr unsigned firstGlyph = 32, lastGlyph = 255;

const char* fontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

} // namespace

Font& Font::get(bool bold) {
    static std::unique_ptr<Font> regular, heavy;
    auto& f = bold ? heavy : regular;
    if (!f) f.reset(new Font(fontPath(bold)));
    return *f;
}

Font::Font(const std::string& path) : path_(path) {
    glyphs_.resize(lastGlyph - firstGlyph + 1);
    std::ifstream in(path, std::ios::binary);
    if (in) file_.assign(std::istreambuf_iterator<char>(in), {});
    infoStorage_.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(infoStorage_.data());
    info_ = info;
    if (file_.empty() || !stbtt_InitFont(info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
        Log::error("UI font " + path + " cannot be read; texts will not be drawn");
        return;
    }
    scale_ = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    ascent_ = float(asc) * scale_;
    descent_ = float(desc) * scale_;
    lineGap_ = float(gap) * scale_;

    if (!loadCachedAtlas(path)) {
        bakeAtlas();
        saveCachedAtlas(path);
    }
    ok_ = true;
}

std::vector<unsigned char> Font::takeAtlas() {
    if (ok_ && atlas_.empty() && !loadCachedAtlas(path_)) bakeAtlas();
    std::vector<unsigned char> pixels = std::move(atlas_);
    atlas_ = {};
    return pixels;
}

// The atlas depends only on the font file, the bake settings and this build's code, so it is
// baked once and read back from the disk cache on later starts.
std::string Font::atlasStamp(const std::string& path) const {
    return DiskCache::buildStamp() + "font atlas " + path + " " + std::to_string(file_.size()) + " " +
           DiskCache::hash(std::string_view(reinterpret_cast<const char*>(file_.data()), file_.size())) +
           " " + std::to_string(atlasSize) + " " + std::to_string(bakeSize) + " " +
           std::to_string(sdfPadding) + "\n";
}

bool Font::loadCachedAtlas(const std::string& path) {
    std::vector<char> body;
    const std::size_t glyphBytes = glyphs_.size() * sizeof(GlyphInfo),
                      atlasBytes = std::size_t(atlasSize) * atlasSize;
    if (!DiskCache::read("font-" + DiskCache::hash(path) + ".atlas", atlasStamp(path), body) ||
        body.size() != glyphBytes + atlasBytes)
        return false;
    std::memcpy(glyphs_.data(), body.data(), glyphBytes);
    atlas_.assign(body.begin() + static_cast<std::ptrdiff_t>(glyphBytes), body.end());
    return true;
}

void Font::saveCachedAtlas(const std::string& path) const {
    const std::size_t glyphBytes = glyphs_.size() * sizeof(GlyphInfo);
    std::vector<char> body(glyphBytes + atlas_.size());
    std::memcpy(body.data(), glyphs_.data(), glyphBytes);
    std::memcpy(body.data() + glyphBytes, atlas_.data(), atlas_.size());
    DiskCache::write("font-" + DiskCache::hash(path) + ".atlas", atlasStamp(path), body);
}

void Font::bakeAtlas() {
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    atlas_.assign(std::size_t(atlasSize) * atlasSize, 0);
    const float pxScale = stbtt_ScaleForMappingEmToPixels(info, bakeSize);
    const int pad = int(sdfPadding);
    int x = 1, y = 1, rowH = 0;
    for (unsigned cp = firstGlyph; cp <= lastGlyph; ++cp) {
        GlyphInfo& g = glyphs_[cp - firstGlyph];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, int(cp), &adv, &lsb);
        g.advance = float(adv) * pxScale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(info, pxScale, int(cp), pad, 128, 128.0f / sdfPadding, &w,
                                                   &h, &xoff, &yoff);
        if (!sdf) continue;
        if (x + w + 1 > atlasSize) {
            x = 1;
            y += rowH + 1;
            rowH = 0;
        }
        if (y + h + 1 > atlasSize) {
            stbtt_FreeSDF(sdf, nullptr);
            break;
        }
        for (int r = 0; r < h; ++r)
            std::memcpy(&atlas_[std::size_t(y + r) * atlasSize + std::size_t(x)], sdf + std::size_t(r) * w,
                        std::size_t(w));
        stbtt_FreeSDF(sdf, nullptr);
        g.uv0 = glm::vec2(float(x), float(y)) / float(atlasSize);
        g.uv1 = glm::vec2(float(x + w), float(y + h)) / float(atlasSize);
        g.offset = {float(xoff), float(yoff)};
        g.size = {float(w), float(h)};
        x += w + 1;
        rowH = std::max(rowH, h);
    }
}

const GlyphInfo& Font::glyph(unsigned cp) const {
    if (cp < firstGlyph || cp > lastGlyph) cp = '?';
    return glyphs_[cp - firstGlyph];
}

float Font::kerning(unsigned a, unsigned b) const {
    if (!ok_) return 0.0f;
    return float(stbtt_GetCodepointKernAdvance(static_cast<stbtt_fontinfo*>(info_), int(a), int(b))) * scale_;
}

std::vector<unsigned> Font::decodeUtf8(const std::string& s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= s.size())) {
            out.push_back('?'); // a broken sequence shows as one question mark
            ++i;
            continue;
        }
        unsigned cp = extra == 0 ? c : c & (0x3fu >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        out.push_back(bad ? '?' : cp);
        i += bad ? 1 : std::size_t(extra) + 1;
    }
    return out;
}

std::vector<TextLine> Font::layout(const std::string& utf8, float maxWidth) const {
    std::vector<TextLine> lines(1);
    const float em = 1.0f / bakeSize;
    const auto cps = decodeUtf8(utf8);
    // Words are laid out whole; a word that does not fit moves to a new line.
    std::size_t i = 0;
    auto advanceOf = [&](unsigned cp, unsigned prev) {
        return glyph(cp).advance * em + (prev ? kerning(prev, cp) : 0.0f);
    };
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n')
            ++j;
        if (j == i) j = i + 1; // a single space
        TextLine& line = lines.back();
        float w = 0.0f;
        unsigned prev = line.glyphs.empty() ? 0 : line.glyphs.back().codepoint;
        for (std::size_t k = i; k < j; ++k) {
            w += advanceOf(cps[k], k == i ? prev : cps[k - 1]);
        }
        const bool isSpace = cps[i] == ' ';
        if (maxWidth > 0 && !isSpace && !line.glyphs.empty() && line.width + w > maxWidth + 1e-4f) {
            // Drop the trailing space of the broken line.
            while (!line.glyphs.empty() && line.glyphs.back().codepoint == ' ') {
                line.width -= glyph(' ').advance * em;
                line.glyphs.pop_back();
            }
            lines.emplace_back();
            prev = 0;
        }
        TextLine& target = lines.back();
        if (isSpace && target.glyphs.empty() && lines.size() > 1 && maxWidth > 0) {
            ++i; // no leading space on a wrapped line
            continue;
        }
        for (std::size_t k = i; k < j; ++k) {
            unsigned p = k == i ? (target.glyphs.empty() ? 0 : target.glyphs.back().codepoint) : cps[k - 1];
            float kern = p ? kerning(p, cps[k]) : 0.0f;
            target.glyphs.push_back({cps[k], {target.width + kern, 0.0f}});
            target.width += glyph(cps[k]).advance * em + kern;
        }
        i = j;
    }
    return lines;
}

} // namespace engine
