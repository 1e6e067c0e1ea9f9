/*
 * Counts, for each supported modulus, the cells of each residue class in the upright and inverted
 * halves of blocks of p^l rows. The constructor first finds which keys occur and how a half with
 * each key splits into p rows of child halves. It then works up from single cells, summing the
 * children's counts into running totals by group of rows, so every level rests on the one below.
 * BlockTablesOf builds the tables of a modulus on first request and hands out the same object
 * afterwards.
 */
#include "model/block_tables.h"

#include <cassert>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "model/residue.h"
#include "model/tile_counts.h"

namespace lodra {

namespace {

using Count = unsigned __int128;

// Groups of rows kept per half: every row of small halves, where a pixel holds few cells and
// a row counts; of larger ones, finer for fewer keys: about a megabyte of tables or a few.
constexpr int kEveryRowUpTo = 81;
// Each group count is a power of the modulus's prime, which the constructor needs to divide groups
// evenly among the p child rows.
int GroupsFor(int m) {
    switch (m) {
        case 2: return 256;
        case 3: return 81;
        case 4: return 16;
        case 5: return 125;
        case 7: return 49;
        case 8: return 4;
        case 9: return 9;
        default: return 1;
    }
}

}  // namespace

// {0, 0} marks a modulus that is not supported.
PrimePower PrimePowerOf(int m) {
    switch (m) {
        case 2: return {2, 1};
        case 3: return {3, 1};
        case 4: return {2, 2};
        case 5: return {5, 1};
        case 7: return {7, 1};
        case 8: return {2, 3};
        case 9: return {3, 2};
        default: return {0, 0};
    }
}

BlockTables::BlockTables(int m) : m_(m) {
    const PrimePower pp = PrimePowerOf(m);
    assert(pp.p != 0);
    p_ = pp.p;
    // digits_ becomes p^(e-1): for m = 8 it is 4, giving 8 * 4 * 4 = 128 keys; for a prime it is
    // 1, and the key is the residue alone.
    digits_ = 1;
    for (int i = 1; i < pp.e; ++i) digits_ *= p_;
    keys_ = m * digits_ * digits_;
    lanes_ = LanesFor(m);
    const int p = p_;

    // A block that shows each key, found among small blocks and their children.
    std::vector<std::pair<uint64_t, uint64_t>> rep[2];
    for (auto& r : rep) r.assign(keys_, {0, 0});
    for (auto& o : occurs_) o.assign(keys_, 0);
    std::deque<std::pair<Half, int>> open;
    auto keyU = [&](uint64_t a, uint64_t b) { return KeyOf(ResidueOf(a, b, m), a, b); };
    // An inverted half takes its residue from the row above, C(a - 1, b), but its digits from (a,
    // b). It needs a >= 1, which b < a ensures.
    auto keyD = [&](uint64_t a, uint64_t b) { return KeyOf(ResidueOf(a - 1, b, m), a, b); };
    // The first block noted for a key represents all blocks with it, so its children must have the
    // same keys as theirs. Each key is queued once, which ends the search.
    auto note = [&](Half h, int key, uint64_t a, uint64_t b) {
        uint8_t& seen = occurs_[static_cast<int>(h)][key];
        if (seen) return;
        seen = 1;
        rep[static_cast<int>(h)][key] = {a, b};
        open.emplace_back(h, key);
    };
    const uint64_t scan = 64 * static_cast<uint64_t>(digits_ * p);
    for (uint64_t a = 0; a < scan; ++a)
        for (uint64_t b = 0; b <= a; ++b) {
            note(Half::kUpright, keyU(a, b), a, b);
            if (b < a) note(Half::kInverted, keyD(a, b), a, b);
        }
    // The children of a half, row by row of its p x p sub-blocks.
    for (auto& c : children_) c.resize(keys_);
    while (!open.empty()) {
        // Copied, not referenced, because the entry is popped next and add() appends to the queue.
        const auto [h, key] = open.front();
        open.pop_front();
        const auto [a, b] = rep[static_cast<int>(h)][key];
        auto& row = children_[static_cast<int>(h)][key];
        for (int d = 0; d < p; ++d) {
            const uint64_t ca = p * a + d;
            auto add = [&](Half ch, uint64_t cb) {
                const int ck = ch == Half::kUpright ? keyU(ca, cb) : keyD(ca, cb);
                row.push_back({ch, ck, d, static_cast<int>(cb - p * b)});
                note(ch, ck, ca, cb);
            };
            // For p = 2 an upright half has one upright child in row 0, then two upright and one
            // inverted in row 1; an inverted half has three children in row 0 and one in row 1.
            if (h == Half::kUpright) {
                for (int e = 0; e <= d; ++e) add(Half::kUpright, p * b + e);
                for (int e = 0; e < d; ++e) add(Half::kInverted, p * b + e);
            } else {
                add(Half::kInverted, p * b + d);
                for (int e = d + 1; e < p; ++e) {
                    add(Half::kUpright, p * b + e);
                    add(Half::kInverted, p * b + e);
                }
            }
        }
    }

    // Level by level, exact counts, kept as floats: shares need no more.
    const int groupsMax = GroupsFor(m);
    int count = 1;
    // 128-bit, so that s can step past 2^62 without wrapping; a half of 2^62 rows has about 2^123
    // cells, which Count also holds.
    for (Count s = p; s <= (Count(1) << 62); s *= p) ++count;
    levels_.resize(count);
    std::vector<Count> below, here;
    int groupsBelow = 0;
    uint64_t rows = 1;
    for (int l = 0; l < count; ++l, rows *= (l < count ? p : 1)) {
        Level& lv = levels_[l];
        // For m = 9, 81 rows keep 81 groups but 243 rows get 9 of 27 rows; there perRow is 3 and
        // step 81 / 3 = 27.
        lv.groups = static_cast<int>(rows <= kEveryRowUpTo ? rows : std::min<uint64_t>(groupsMax, rows));
        lv.rowsPerGroup = rows / lv.groups;
        // One entry more than the groups: entry x counts the rows above group x, and the last is
        // the whole half.
        const size_t perHalf = static_cast<size_t>(lv.groups + 1) * m;
        here.assign(2 * keys_ * perHalf, 0);
        auto at = [&](std::vector<Count>& t, int groups, Half h, int key, int x) {
            return &t[((static_cast<size_t>(h) * keys_ + key) * (groups + 1) + x) * m];
        };
        for (int hi = 0; hi < 2; ++hi)
            for (int key = 0; key < keys_; ++key) {
                if (!occurs_[hi][key]) continue;
                const Half h = static_cast<Half>(hi);
                if (l == 0) {
                    // A single cell is all upright; the inverted half stays zero.
                    if (h == Half::kUpright) at(here, lv.groups, h, key, 1)[key / (digits_ * digits_)] = 1;
                    continue;
                }
                // Child row d holds groups d * perRow .. (d + 1) * perRow of this half; a
                // child's group x' * step covers the same rows as this half's x'.
                const int perRow = lv.groups / p, step = groupsBelow / perRow;
                // The totals of the child rows already passed, added to every entry of the next.
                std::vector<Count> full(m, 0);
                const auto& kids = children_[hi][key];
                for (int d = 0; d < p; ++d) {
                    for (int x = 0; x < perRow; ++x) {
                        Count* out = at(here, lv.groups, h, key, d * perRow + x);
                        for (int k = 0; k < m; ++k) out[k] = full[k];
                        for (const ChildHalf& c : kids) {
                            if (c.row != d) continue;
                            const Count* in = at(below, groupsBelow, c.half, c.key, x * step);
                            for (int k = 0; k < m; ++k) out[k] += in[k];
                        }
                    }
                    for (const ChildHalf& c : kids) {
                        if (c.row != d) continue;
                        const Count* in = at(below, groupsBelow, c.half, c.key, groupsBelow);
                        for (int k = 0; k < m; ++k) full[k] += in[k];
                    }
                }
                Count* out = at(here, lv.groups, h, key, lv.groups);
                for (int k = 0; k < m; ++k) out[k] = full[k];
            }
        lv.counts.assign(here.size() / m * lanes_, 0.0f);
        // Repacked from m counts per entry to lanes_, with the padding left at zero.
        for (size_t i = 0; i < here.size(); ++i) lv.counts[i / m * lanes_ + i % m] = static_cast<float>(here[i]);
        below.swap(here);
        groupsBelow = lv.groups;
    }
}

const BlockTables& BlockTablesOf(int m) {
    static std::once_flag once[11];
    static std::unique_ptr<BlockTables> tables[11];
    // One flag per modulus, so threads wait only for the table they asked for.
    std::call_once(once[m], [m] { tables[m] = std::make_unique<BlockTables>(m); });
    return *tables[m];
}

}  // namespace lodra
