#include "game/replay/frame_coding.h"

#include "game/replay/range_coder.h"
#include "game/replay/ride_controls.h"

#include <bit>

namespace replay {
namespace {

// Frame times with a symbol of their own, whose odds are learnt: whole milliseconds from 1
// to 255 (a window's frames take a few such values, each often) and ticks from 0 to 255 (a
// paused or frozen frame's scaled time). Part of the format: a tick is 1/1,440,000 s (the
// header's ticksPerSecond is checked on load).
constexpr std::uint32_t kMsTicks = 1440;
constexpr std::uint32_t kSymbols = 256;
constexpr std::uint32_t kTickSymbols = 256; // symbols 256-511: 0-255 ticks

// One frame time: its symbol, or symbol 0 and then its bit width and the bits below its top
// one.
struct TimeModel {
    TreeModel<9> symbol;
    TreeModel<6> width;

    static std::uint32_t symbolOf(std::uint32_t ticks) {
        if (ticks < kTickSymbols) return kSymbols + ticks;
        if (ticks % kMsTicks == 0 && ticks / kMsTicks < kSymbols) return ticks / kMsTicks;
        return 0;
    }
    static bool hasSymbol(std::uint32_t ticks) { return symbolOf(ticks) != 0; }

    void put(RangeEncoder& e, std::uint32_t ticks) {
        const std::uint32_t s = symbolOf(ticks);
        e.tree(symbol, s);
        if (s != 0) return;
        const int w = std::bit_width(ticks);
        e.tree(width, std::uint32_t(w));
        for (int i = w - 2; i >= 0; --i)
            e.evenBit((ticks >> i) & 1u);
    }
    // False for a width no 32-bit time has (a damaged stream).
    bool get(RangeDecoder& d, std::uint32_t& ticks) {
        if (const std::uint32_t s = d.tree(symbol); s != 0) {
            ticks = s >= kSymbols ? s - kSymbols : s * kMsTicks;
            return true;
        }
        const std::uint32_t w = d.tree(width);
        if (w > 32) return false;
        std::uint64_t v = w > 0 ? 1 : 0;
        for (int i = int(w) - 2; i >= 0; --i)
            v = (v << 1) | std::uint64_t(d.evenBit());
        ticks = std::uint32_t(v);
        return true;
    }
};

// Everything the three streams have learnt so far. Each yes/no is also told whether the same
// question had the same answer on the frame before, which is what makes long runs cheap.
struct Models {
    TimeModel game, real;
    BitModel frameSame[2];  // the whole frame equals the frame before
    BitModel gameSame[2];   // the game time equals the frame before's
    BitModel realIsGame[2]; // the real time equals this frame's game time
    BitModel realSame[2];   // otherwise: it equals the frame before's real time
    BitModel controlsSame[2];
    BitModel fieldChanged[3]; // lean, throttle, buttons
    TreeModel<8> field[3];
};

struct Context {
    Frame prev; // the frame before the first is all zeros
    bool frameSame = false, gameSame = false, realIsGame = true, realSame = false, controlsSame = false;
};

std::uint8_t fieldOf(const Frame& f, int k) {
    return k == 0 ? std::uint8_t(f.h) : k == 1 ? std::uint8_t(f.v) : f.buttons;
}

void setField(Frame& f, int k, std::uint8_t value) {
    if (k == 0)
        f.h = std::int8_t(value);
    else if (k == 1)
        f.v = std::int8_t(value);
    else
        f.buttons = value;
}

} // namespace

std::string encodeFrames(const std::vector<Frame>& frames) {
    RangeEncoder e;
    Models m;
    Context c;
    for (const Frame& f : frames) {
        // A frame like the one before costs one bit, but after a time with a symbol (which
        // changes often) the time is coded straight away.
        const bool afterSymbol = TimeModel::hasSymbol(c.prev.dtTicks);
        const bool frameSame = f == c.prev;
        if (!afterSymbol) {
            e.bit(m.frameSame[c.frameSame], frameSame);
            c.frameSame = frameSame;
            if (frameSame) continue;
        }
        // After a time with a symbol the symbol itself says "the same again" well enough;
        // after any other time a repeat gets its own bit.
        const bool gameSame = f.dtTicks == c.prev.dtTicks;
        if (!afterSymbol) e.bit(m.gameSame[c.gameSame], gameSame);
        if (afterSymbol || !gameSame) m.game.put(e, f.dtTicks);

        const bool realIsGame = f.realTicks == f.dtTicks;
        e.bit(m.realIsGame[c.realIsGame], realIsGame);
        if (!realIsGame) {
            // As with the game time: after a real time with a symbol, the symbol straight away.
            const bool afterRealSymbol = TimeModel::hasSymbol(c.prev.realTicks);
            const bool realSame = f.realTicks == c.prev.realTicks;
            if (!afterRealSymbol) e.bit(m.realSame[c.realSame], realSame);
            if (afterRealSymbol || !realSame) m.real.put(e, f.realTicks);
            c.realSame = realSame;
        }

        const bool controlsSame = f.h == c.prev.h && f.v == c.prev.v && f.buttons == c.prev.buttons;
        e.bit(m.controlsSame[c.controlsSame], controlsSame);
        if (!controlsSame) {
            for (int k = 0; k < 3; ++k) {
                const bool changed = fieldOf(f, k) != fieldOf(c.prev, k);
                e.bit(m.fieldChanged[k], changed);
                if (changed) e.tree(m.field[k], fieldOf(f, k));
            }
        }
        c.gameSame = gameSame;
        c.realIsGame = realIsGame;
        c.controlsSame = controlsSame;
        c.prev = f;
    }
    return e.finish();
}

bool decodeFrames(std::string_view bytes, std::uint64_t count, std::vector<Frame>& out, std::string& error) {
    RangeDecoder d(bytes);
    Models m;
    Context c;
    const auto damaged = [&](const char* what) {
        error = std::string(what) + " (damaged)";
        return false;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        Frame f = c.prev;
        if (!TimeModel::hasSymbol(c.prev.dtTicks) && (c.frameSame = d.bit(m.frameSame[c.frameSame]))) {
            if (d.overran()) return damaged("the frames end early");
            out.push_back(f);
            continue;
        }
        const bool gameSame = !TimeModel::hasSymbol(c.prev.dtTicks) && d.bit(m.gameSame[c.gameSame]);
        if (!gameSame && !m.game.get(d, f.dtTicks)) return damaged("a frame time is out of range");

        const bool realIsGame = d.bit(m.realIsGame[c.realIsGame]);
        if (realIsGame) {
            f.realTicks = f.dtTicks;
        } else {
            const bool realSame = !TimeModel::hasSymbol(c.prev.realTicks) && d.bit(m.realSame[c.realSame]);
            f.realTicks = c.prev.realTicks;
            if (!realSame && !m.real.get(d, f.realTicks)) return damaged("a frame time is out of range");
            c.realSame = f.realTicks == c.prev.realTicks;
        }

        const bool controlsSame = d.bit(m.controlsSame[c.controlsSame]);
        if (!controlsSame) {
            bool any = false;
            for (int k = 0; k < 3; ++k) {
                if (!d.bit(m.fieldChanged[k])) continue;
                setField(f, k, std::uint8_t(d.tree(m.field[k])));
                any = true;
            }
            if (!any) return damaged("a frame's controls change to themselves");
        }
        if (f.buttons & ~kButtonMask) return damaged("a frame holds unknown buttons");
        // A stream cut short reads as zeros for ever: stop as soon as it runs dry.
        if (d.overran()) return damaged("the frames end early");
        c.gameSame = f.dtTicks == c.prev.dtTicks;
        c.realIsGame = realIsGame;
        c.controlsSame = controlsSame;
        c.prev = f;
        out.push_back(f);
    }
    if (!d.usedExactly()) return damaged("the frames do not fill their bytes");
    return true;
}

} // namespace replay
