#include "draw/stretch.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "draw/kernels.h"

namespace draw::raster {

namespace {

// Source coordinate under the centre of pixel i of a span of dn pixels showing sn.
int SourceAt(int i, int sn, int dn) {
    return static_cast<int>((2LL * i + 1) * sn / (2LL * dn));
}

// The destination columns left .. right - 1 that have a source column, and that column
// for each. Source columns never decrease along a row, so those columns are one range.
struct Columns {
    int left = 0, right = 0;
    std::vector<int> source;  // source[x - left]
};

Columns ColumnsOf(const Surface& dest, Span to, const SourcePixels& source, Span from) {
    Columns c;
    const int x0 = std::max(to.x, 0);
    const int x1 = static_cast<int>(std::min<long long>(1LL * to.x + to.w, dest.width));
    for (int x = x0; x < x1; ++x) {
        const int sx = from.x + SourceAt(x - to.x, from.w, to.w);
        if (sx < 0) continue;
        if (sx >= source.width) break;
        if (c.source.empty()) c.left = x;
        c.source.push_back(sx);
    }
    c.right = c.left + static_cast<int>(c.source.size());
    return c;
}

// The destination rows in turn: row(out, in) writes destination row `out` from source
// row `in`, and a row that shows the same source row as the one above it copies that one.
template <typename Row>
bool EachRow(const Surface& dest, Span to, const SourcePixels& source, Span from, const Columns& c,
             Row row) {
    const int y0 = std::max(to.y, 0);
    const int y1 = static_cast<int>(std::min<long long>(1LL * to.y + to.h, dest.height));
    bool copied = false;
    int last = -1;
    const uint32_t* above = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int sy = from.y + SourceAt(y - to.y, from.h, to.h);
        if (sy < 0 || sy >= source.height) continue;
        uint32_t* out = dest.bits + static_cast<long long>(y) * dest.stride;
        if (sy == last)
            std::memcpy(out + c.left, above + c.left, sizeof(uint32_t) * (c.right - c.left));
        else
            row(out, source.bits + static_cast<long long>(sy) * source.stride);
        last = sy;
        above = out;
        copied = true;
    }
    return copied;
}

// A row as runs of consecutive source pixels, one memcpy each.
bool StretchByRuns(const Surface& dest, Span to, const SourcePixels& source, Span from,
                   const Columns& c) {
    struct Run {
        int dest, source, length;
    };
    std::vector<Run> runs;
    for (int x = c.left; x < c.right; ++x) {
        const int sx = c.source[x - c.left];
        if (!runs.empty() && runs.back().source + runs.back().length == sx)
            ++runs.back().length;
        else
            runs.push_back({x, sx, 1});
    }
    return EachRow(dest, to, source, from, c, [&](uint32_t* out, const uint32_t* in) {
        for (const Run& r : runs)
            std::memcpy(out + r.dest, in + r.source, sizeof(uint32_t) * r.length);
    });
}

// Blocks of eight destination columns from c.left on, block b a permutation of the
// source pixels from base[b]. Invariants, for every block b < count:
//   0 <= offset[8b + i] < reach, base[b] + reach <= source width,
// so that reach / 8 vector loads from base[b] hold all eight. reach is 8 for a stretch up
// (or one to one) and 16 for one down to half; the columns past the last block are
// copied one by one.
struct Blocks {
    int reach = 8, count = 0;
    std::vector<int> base, offset;
};

// None for a stretch down beyond half.
std::optional<Blocks> BlocksOf(const Columns& c, int sourceWidth) {
    Blocks k;
    const int most = (c.right - c.left) / 8;
    for (int b = 0; b < most; ++b) {
        const int spread = c.source[8 * b + 7] - c.source[8 * b] + 1;
        if (spread > 16) return std::nullopt;
        if (spread > 8) k.reach = 16;
    }
    while (k.count < most && c.source[8 * k.count] + k.reach <= sourceWidth) ++k.count;
    k.base.resize(k.count);
    k.offset.resize(8 * k.count);
    for (int b = 0; b < k.count; ++b) {
        k.base[b] = c.source[8 * b];
        for (int i = 0; i < 8; ++i) k.offset[8 * b + i] = c.source[8 * b + i] - k.base[b];
    }
    return k;
}

// Rows of blocks by the kernels' permutations, the columns past the last block one by one.
bool StretchByBlocks(const Surface& dest, Span to, const SourcePixels& source, Span from,
                     const Columns& c, const Blocks& k, const Kernels& kernels) {
    return EachRow(dest, to, source, from, c, [&](uint32_t* out, const uint32_t* in) {
        kernels.stretchBlocks(out + c.left, in, k.base.data(), k.offset.data(), k.count, k.reach);
        for (int x = c.left + 8 * k.count; x < c.right; ++x) out[x] = in[c.source[x - c.left]];
    });
}

}  // namespace

bool StretchCopy(const Surface& dest, Span to, const SourcePixels& source, Span from) {
    const Columns c = ColumnsOf(dest, to, source, from);
    if (c.left >= c.right) return false;
    const Kernels& kernels = ActiveKernels();
    if (kernels.stretchBlocks)
        if (const std::optional<Blocks> k = BlocksOf(c, source.width))
            return StretchByBlocks(dest, to, source, from, c, *k, kernels);
    return StretchByRuns(dest, to, source, from, c);
}

}  // namespace draw::raster
