// Enlarging pictures for screens of more device pixels per pixel, in whole
// blocks or smoothly.
#include "platform/gdi/resample.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

// Where device pixel d of n falls on a source of m pixels: the index left
// of its centre and the weight of the one to its right, in 1/256.
struct Tap {
    int index;
    int weight;
};

std::vector<Tap> Taps(int m, int n) {
    std::vector<Tap> taps(static_cast<size_t>(n));
    for (int d = 0; d < n; ++d) {
        double at = (d + 0.5) * m / n - 0.5;
        // Centres beyond the outermost source centres are held to the edge pixel. With m = 2 and n
        // = 4 the positions are 0, 0.25, 0.75 and 1, giving index and weight 0/0, 0/64, 0/192 and
        // 1/0.
        at = std::clamp(at, 0.0, static_cast<double>(m - 1));
        int i = std::min(static_cast<int>(at), m - 1);
        taps[static_cast<size_t>(d)] = Tap{i, static_cast<int>(std::lround((at - i) * 256))};
    }
    return taps;
}

uint32_t Mix(uint32_t a, uint32_t b, int w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        // The weights add up to 256 and 128 rounds to nearest; the largest sum, 255 * 256 + 128,
        // still shifts down to 255, so no byte spills into the next.
        out |= static_cast<uint32_t>((x * (256 - w) + y * w + 128) >> 8) << shift;
    }
    return out;
}

}  // namespace

std::vector<uint32_t> Resample(std::span<const uint32_t> src, int sw, int sh, int dw, int dh, bool smooth) {
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    // A source too small for its stated size yields a zero-filled picture of the requested size.
    if (sw <= 0 || sh <= 0 || src.size() < static_cast<size_t>(sw) * sh) return out;
    if (!smooth) {
        for (int y = 0; y < dh; ++y) {
            const uint32_t* row = src.data() + static_cast<size_t>(y * sh / dh) * sw;
            for (int x = 0; x < dw; ++x) out[static_cast<size_t>(y) * dw + x] = row[x * sw / dw];
        }
        return out;
    }
    std::vector<Tap> cols = Taps(sw, dw), rows = Taps(sh, dh);
    for (int y = 0; y < dh; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        const uint32_t* top = src.data() + static_cast<size_t>(r.index) * sw;
        // The last row has no row below it, so it is blended with itself.
        const uint32_t* bottom = src.data() + static_cast<size_t>(std::min(r.index + 1, sh - 1)) * sw;
        for (int x = 0; x < dw; ++x) {
            const Tap& c = cols[static_cast<size_t>(x)];
            int right = std::min(c.index + 1, sw - 1);
            uint32_t upper = Mix(top[c.index], top[right], c.weight);
            uint32_t lower = Mix(bottom[c.index], bottom[right], c.weight);
            out[static_cast<size_t>(y) * dw + x] = Mix(upper, lower, r.weight);
        }
    }
    return out;
}

}  // namespace gdi
