/*
 * Bakes a TrueType font into a distance-field atlas with glyph metrics and kerning pairs, and lays
 * text out from those tables alone. The constructor opens the file for metrics and the cache
 * stamp, loads the baked data or makes and saves it, then drops the file; ok_ turns true only at
 * the end. takeAtlas() moves the pixels out and refills them if asked again. Advances are stored
 * in atlas pixels and kerning in font units, so layout converts both to ems. The define puts
 * stb_truetype's function bodies in this source file and must precede its include.
 */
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

// 224 glyphs. A kerning pair packs two slots as a * 256 + b into 16 bits; the largest is 223 * 256
// + 223 = 57311. Growing the range past 256 glyphs would make pairs collide.
constexpr unsigned firstGlyph = 32, lastGlyph = 255;

const char* fontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

} // namespace

Font& Font::get(bool bold) {
    static std::unique_ptr<Font> regular, heavy;
    auto& f = bold ? heavy : regular;
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    if (!f) f.reset(new Font(fontPath(bold)));
    return *f;
}

Font::Font(const std::string& path) : path_(path) {
    // Sized before the file is opened, so glyph() has zeroed entries to return even when the font
    // cannot be read.
    glyphs_.resize(lastGlyph - firstGlyph + 1);
    infoStorage_.resize(sizeof(stbtt_fontinfo));
    if (!openFile()) {
        Log::error("UI font " + path + " cannot be read; texts will not be drawn");
        return;
    }
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    // Font units to ems: in a font with 2048 units per em, an ascent of 1024 becomes 0.5.
    scale_ = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    ascent_ = float(asc) * scale_;
    descent_ = float(desc) * scale_;
    lineGap_ = float(gap) * scale_;
    // The atlas, glyphs and kerning depend only on the font file, the bake settings and this
    // build's code, so they are baked once and read back from the disk cache on later starts.
    stamp_ = DiskCache::buildStamp() + "font atlas and kerning " + path + " " + std::to_string(file_.size()) +
             " " +
             DiskCache::hash(std::string_view(reinterpret_cast<const char*>(file_.data()), file_.size())) +
             " " + std::to_string(atlasSize) + " " + std::to_string(bakeSize) + " " +
             std::to_string(sdfPadding) + "\n";
    // Both bakes read through info_, so they have to run before closeFile().
    if (!loadCachedAtlas()) {
        bakeAtlas();
        bakeKerning();
        saveCachedAtlas();
    }
    closeFile(); // everything layout needs is in the glyphs and kerning pairs now
    ok_ = true;
}

bool Font::openFile() {
    // Opened at the end so that tellg() gives the size; seekg(0) goes back before reading.
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    file_.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file_.data()), size)) {
        closeFile();
        return false;
    }
    auto* info = reinterpret_cast<stbtt_fontinfo*>(infoStorage_.data());
    // stb_truetype keeps a pointer to these bytes instead of copying them, so file_ must not
    // change or be freed while info_ is in use. closeFile() drops the two together.
    if (!stbtt_InitFont(info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
        closeFile();
        return false;
    }
    info_ = info;
    return true;
}

void Font::closeFile() {
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    std::vector<unsigned char>().swap(file_);
    info_ = nullptr;
}

std::vector<unsigned char> Font::takeAtlas() {
    // The first call normally finds the pixels left by the constructor. A later one finds atlas_
    // empty and goes to the cache, then to the font file.
    if (ok_ && atlas_.empty() && !loadCachedAtlas()) {
        if (openFile()) bakeAtlas(); // the cache went away: bake again from the file
        closeFile();
        // With neither source available the caller still gets a full-sized atlas, all zero. A font
        // that never loaded returns an empty vector instead.
        if (atlas_.empty()) atlas_.assign(std::size_t(atlasSize) * atlasSize, 0);
    }
    std::vector<unsigned char> pixels = std::move(atlas_);
    // A moved-from vector has no promised content, and the refill above depends on atlas_ being
    // empty.
    atlas_ = {};
    return pixels;
}

// The cached body: the glyphs, the number of kerning pairs and the pairs, then the atlas.
bool Font::loadCachedAtlas() {
    std::vector<char> body;
    const std::size_t glyphBytes = glyphs_.size() * sizeof(GlyphInfo),
                      atlasBytes = std::size_t(atlasSize) * atlasSize;
    // The minimum size makes sure the pair count can be read at all; the exact size is checked
    // once the count is known.
    if (!DiskCache::read("font-" + DiskCache::hash(path_) + ".atlas", stamp_, body) ||
        body.size() < glyphBytes + sizeof(std::uint32_t) + atlasBytes)
        return false;
    std::uint32_t pairs = 0;
    std::memcpy(&pairs, body.data() + glyphBytes, sizeof pairs);
    const std::size_t kernBytes = std::size_t(pairs) * sizeof(KernPair);
    // No member is written before this test passes, so a rejected body leaves the glyphs and
    // kerning as they were for the bake.
    if (body.size() != glyphBytes + sizeof pairs + kernBytes + atlasBytes) return false;
    std::memcpy(glyphs_.data(), body.data(), glyphBytes);
    kerning_.resize(pairs);
    if (pairs) std::memcpy(kerning_.data(), body.data() + glyphBytes + sizeof pairs, kernBytes);
    atlas_.assign(body.end() - static_cast<std::ptrdiff_t>(atlasBytes), body.end());
    return true;
}

// Writes the structs as raw bytes in the order loadCachedAtlas() reads them. Changing the fields
// of GlyphInfo or KernPair changes the format, and the two methods must change together.
void Font::saveCachedAtlas() const {
    const std::size_t glyphBytes = glyphs_.size() * sizeof(GlyphInfo),
                      kernBytes = kerning_.size() * sizeof(KernPair);
    const auto pairs = static_cast<std::uint32_t>(kerning_.size());
    std::vector<char> body(glyphBytes + sizeof pairs + kernBytes + atlas_.size());
    char* out = body.data();
    std::memcpy(out, glyphs_.data(), glyphBytes);
    std::memcpy(out + glyphBytes, &pairs, sizeof pairs);
    if (pairs) std::memcpy(out + glyphBytes + sizeof pairs, kerning_.data(), kernBytes);
    std::memcpy(out + glyphBytes + sizeof pairs + kernBytes, atlas_.data(), atlas_.size());
    DiskCache::write("font-" + DiskCache::hash(path_) + ".atlas", stamp_, body);
}

// Every pair of atlas glyphs the font kerns, looked up once so layout needs no font file.
void Font::bakeKerning() {
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    kerning_.clear();
    constexpr unsigned count = lastGlyph - firstGlyph + 1;
    int index[count];
    for (unsigned i = 0; i < count; ++i)
        index[i] = stbtt_FindGlyphIndex(info, int(firstGlyph + i));
    // Left glyph outside, right glyph inside: the pairs come out in ascending order, which the
    // binary search in kerning() needs. 'A' then 'V' is slots 33 and 54, stored as 33 * 256 + 54 =
    // 8502.
    for (unsigned a = 0; a < count; ++a)
        for (unsigned b = 0; b < count; ++b) {
            // Index 0 means the font has no glyph for that codepoint.
            if (!index[a] || !index[b]) continue;
            const int units = stbtt_GetGlyphKernAdvance(info, index[a], index[b]);
            if (units != 0)
                kerning_.push_back(
                    {static_cast<std::uint16_t>(a * 256 + b), static_cast<std::int16_t>(units)});
        }
}

void Font::bakeAtlas() {
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    atlas_.assign(std::size_t(atlasSize) * atlasSize, 0);
    const float pxScale = stbtt_ScaleForMappingEmToPixels(info, bakeSize);
    const int pad = int(sdfPadding);
    // Glyphs are packed in rows from left to right, each row as tall as its tallest glyph, with
    // one empty pixel between neighbours so that filtering does not mix them.
    int x = 1, y = 1, rowH = 0;
    for (unsigned cp = firstGlyph; cp <= lastGlyph; ++cp) {
        GlyphInfo& g = glyphs_[cp - firstGlyph];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, int(cp), &adv, &lsb);
        // Set before the bitmap is checked, so a space, which has no shape to draw, still moves
        // the pen.
        g.advance = float(adv) * pxScale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The outline sits at 128 and the value changes by 128 / 5 = 25.6 per pixel, so it falls
        // to 0 five pixels outside, just where the padding ends.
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
        // Copied row by row, because a bitmap row is w bytes and an atlas row is atlasSize.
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
    // The replacement keeps the index within glyphs_ for whatever codepoint comes in.
    if (cp < firstGlyph || cp > lastGlyph) cp = '?';
    return glyphs_[cp - firstGlyph];
}

float Font::kerning(unsigned a, unsigned b) const {
    if (!ok_) return 0.0f;
    // Maps a codepoint to the slot bakeKerning() used, with the same '?' fallback as glyph().
    const auto slot = [](unsigned cp) { return (cp < firstGlyph || cp > lastGlyph ? '?' : cp) - firstGlyph; };
    const auto pair = static_cast<std::uint16_t>(slot(a) * 256 + slot(b));
    const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), pair,
                                     [](const KernPair& k, std::uint16_t p) { return k.pair < p; });
    return it != kerning_.end() && it->pair == pair ? float(it->units) * scale_ : 0.0f;
}

std::vector<unsigned> Font::decodeUtf8(const std::string& s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes that follow; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= s.size())) {
            out.push_back('?'); // a broken sequence shows as one question mark
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For "é", bytes C3 A9: C3 & 1F = 3, then (3 << 6) |
        // 29 hex = 233.
        unsigned cp = extra == 0 ? c : c & (0x3fu >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        out.push_back(bad ? '?' : cp);
        // A bad sequence skips only its lead byte, so the byte that broke it is decoded on its
        // own: C3 41 gives '?' and then 'A'.
        i += bad ? 1 : std::size_t(extra) + 1;
    }
    return out;
}

std::vector<TextLine> Font::layout(const std::string& utf8, float maxWidth) const {
    std::vector<TextLine> lines(1);
    // Advances are atlas pixels at bakeSize, so 20 pixels become 20 / 40 = 0.5 em.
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
        // Newlines were handled above, so an empty run means a space. Each space is a piece of its
        // own and several in a row are kept.
        if (j == i) j = i + 1; // a single space
        TextLine& line = lines.back();
        float w = 0.0f;
        unsigned prev = line.glyphs.empty() ? 0 : line.glyphs.back().codepoint;
        for (std::size_t k = i; k < j; ++k) {
            w += advanceOf(cps[k], k == i ? prev : cps[k - 1]);
        }
        const bool isSpace = cps[i] == ' ';
        // The small slack absorbs float rounding, so text given exactly its own measured width
        // does not wrap. A word on an empty line is placed even if it is too wide.
        if (maxWidth > 0 && !isSpace && !line.glyphs.empty() && line.width + w > maxWidth + 1e-4f) {
            // Drop the trailing space of the broken line.
            while (!line.glyphs.empty() && line.glyphs.back().codepoint == ' ') {
                line.width -= glyph(' ').advance * em;
                line.glyphs.pop_back();
            }
            lines.emplace_back();
            prev = 0;
        }
        // Fetched again because emplace_back may have moved the lines, leaving `line` dangling.
        TextLine& target = lines.back();
        // With wrapping on, spaces right after a "\n" are dropped; the very first line keeps its
        // own.
        if (isSpace && target.glyphs.empty() && lines.size() > 1 && maxWidth > 0) {
            ++i; // no leading space on a wrapped line
            continue;
        }
        for (std::size_t k = i; k < j; ++k) {
            // Worked out again rather than reused from the measuring loop, since after a wrap the
            // first glyph has no left neighbour to kern with.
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
