// Triangle tables and cell layout: values, residues, digit counts, markers and centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "binomials.h"
#include "model/triangle.h"

namespace {

using lodra::AddCapped;
using lodra::CellPos;
using lodra::DigitCount;
using lodra::kTableSize;
using lodra::LodraState;

// The extremes of int64_t bound the sums tried below, and kMax is the largest value a cell can
// hold before its entry becomes the marker -1.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// The largest triangle built here. Its cells use indices 0 to 511, while the marker border around
// it reaches index 512, so the tables must have at least 513 entries each way.
constexpr int kRows = 512;

// Counts by repeated division, in integers only, so it is exact where a logarithm or a float could
// slip at a power of ten. Zero and negative input never enter the loop and give 1, so callers must
// tell the marker -1 apart themselves.
int DecimalDigits(int64_t v) {
    int d = 1;
    for (; v >= 10; v /= 10) ++d;
    return d;
}

// Exact float comparison is sound here because the marker is a constant that float represents
// exactly, not the result of a calculation.
bool IsNoCellPos(const CellPos& p) {
    return p.x == -10000.0f && p.y == -10000.0f;
}

// GoogleTest constructs a new fixture for each test, so every test starts from tables no other
// test has written. Tests that need an earlier build's leftovers must therefore run all their
// builds in one body.
class TriangleTest : public ::testing::Test {
  protected:
    // wx and wy are half the area's width and height: x runs from -wx to wx about the centre, y
    // from 0 at the top to 2 * wy.
    void Build(int lines, int mode, int wx = 300, int wy = 260) {
        BuildInto(*s, lines, mode, wx, wy);
    }
    // Takes the state as an argument so that a test can build a copy or a comparison state beside
    // the fixture's own. BuildTriangle has no parameters, so row count, modulus and half-sizes
    // must be stored before the call.
    static void BuildInto(LodraState& st, int lines, int mode, int wx, int wy) {
        st.LineNo = lines;
        st.ModeNo = mode;
        st.wx = wx;
        st.wy = wy;
        st.BuildTriangle();
    }

    std::unique_ptr<LodraState> s = std::make_unique<LodraState>();
};

TEST_F(TriangleTest, StartupTablesSixRowsModuloFour) {
    Build(6, 4);
    // Row 4 is 1 4 6 4 1, which mod 4 gives 1 0 2 0 1; row 5 is 1 5 10 10 5 1 and gives 1 1 2 2 1
    // 1.
    const std::vector<std::vector<int>> residues = {
        {1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 0, 2, 0, 1}, {1, 1, 2, 2, 1, 1}};
    for (int n = 0; n < 6; ++n) {
        for (int r = 0; r <= n; ++r) {
            EXPECT_EQ(s->lodranum[n][r], residues[n][r]) << "n=" << n << " r=" << r;
            // The largest value in these rows, 10, has two digits, and one-digit values are raised
            // to the minimum of 2, so the whole triangle holds 2.
            EXPECT_EQ(s->lodralog[n][r], 2) << "n=" << n << " r=" << r;
            EXPECT_FALSE(IsNoCellPos(s->lodrapos[n][r])) << "n=" << n << " r=" << r;
        }
    }
    const int64_t row5[] = {1, 5, 10, 10, 5, 1};
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(s->lodraval[5][r], row5[r]) << "r=" << r;

    // Walks what is left of the 7 x 7 square: in rows 0 to 5 the positions right of the diagonal,
    // and row 6 from its first position, as it lies below the triangle.
    for (int n = 0; n <= 6; ++n) {
        for (int r = (n == 6 ? 0 : n + 1); r <= 6; ++r) {
            EXPECT_EQ(s->lodranum[n][r], -1) << "n=" << n << " r=" << r;
            EXPECT_TRUE(IsNoCellPos(s->lodrapos[n][r])) << "n=" << n << " r=" << r;
        }
    }
}

// -1 is both the overflow marker and the answer for any negative operand, so a marker passed in
// comes out again as a marker and cannot turn back into a plausible value. With kHalf = 2^62,
// kHalf + (kHalf - 1) is exactly kMax and still fits, while kHalf + kHalf = 2^63 does not.
TEST(AddCappedTest, NegativeOperandsAndInt64Boundary) {
    constexpr int64_t kHalf = int64_t{1} << 62;
    struct Case {
        int64_t a, b, want;
    };
    const Case cases[] = {
        {0, 0, 0},
        {2, 3, 5},
        {-1, 5, -1},
        {5, -1, -1},
        {-1, -1, -1},
        {-5, 3, -1},  // a plain sum would be -2
        {-1, kMax, -1},
        {kMin, kMax, -1},
        {kMax, kMin, -1},
        {kMax, 0, kMax},
        {0, kMax, kMax},
        {kMax - 1, 1, kMax},
        {kHalf, kHalf - 1, kMax},
        {kHalf, kHalf, -1},
        {kMax, 1, -1},
        {1, kMax, -1},
        {kMax, kMax, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddCapped(c.a, c.b), c.want) << "a=" << c.a << " b=" << c.b;
    }
}

TEST(DigitCountTest, ValuesAndMarker) {
    struct Case {
        int64_t v, want;
    };
    // Positive values give 2 to 11, and 0 and the marker give 1. Near a power of ten the rounding
    // to float shows: 9999999999 has ten digits, but its nearest float is 10^10, hence 11. Longer
    // values stay at 11, such as the 19-digit one.
    const Case cases[] = {
        {1, 2},
        {9, 2},
        {10, 2},
        {99, 2},
        {100, 3},
        {1000, 4},
        {1234567890, 10},
        {999999999, 10},  // sized from its float, 10^9
        {9999999999LL, 11},
        {10000000000LL, 11},
        {10000000001LL, 11},
        {7219428434016265740LL, 11},
        {kMax, 11},
        {0, 1},
        {-1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DigitCount(c.v), c.want) << "v=" << c.v;
}

TEST_F(TriangleTest, ValuesAreExactOrOverflowMarker) {
    Build(kRows, 7);
    const Binomials& ref = Binomials::Get();
    int mismatches = 0;
    std::ostringstream first;
    for (int n = 0; n < kRows; ++n) {
        for (int r = 0; r <= n; ++r) {
            // The reference value is converted only once Fits64 has confirmed it; an overflowing
            // cell must hold the marker instead.
            const int64_t want = ref.Fits64(n, r) ? static_cast<int64_t>(ref.Value(n, r)) : -1;
            // The order of the two conditions matters: mismatches goes up only for a wrong cell,
            // and only the first is described. One faulty build then gives a single readable
            // failure, not up to 131,328 of them.
            if (s->lodraval[n][r] != want && mismatches++ == 0) {
                first << "n=" << n << " r=" << r << " got " << s->lodraval[n][r] << " want "
                      << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << first.str();
}

TEST_F(TriangleTest, OverflowMarkersInBoundaryRows) {
    Build(kRows, 4);
    const Binomials& ref = Binomials::Get();
    struct Case {
        int n, firstMarker, lastMarker;  // no marker when firstMarker > lastMarker
    };
    // Row 67 is the first to overflow. In row 68, cells 30 to 38 have an overflowed parent in row
    // 67, while 28, 29, 39 and 40 overflow although both of their parents fit. Rows 65 and 66 use
    // the empty range 1 to 0.
    const Case cases[] = {{65, 1, 0}, {66, 1, 0}, {67, 30, 37}, {68, 28, 40}, {511, 10, 501}};
    for (const Case& c : cases) {
        int markers = 0;
        for (int r = 0; r <= c.n; ++r) {
            const bool marked = r >= c.firstMarker && r <= c.lastMarker;
            // Checks the case table itself against the reference first, and stops the test if they
            // disagree, so that a wrong expectation is not mistaken for a wrong build.
            ASSERT_EQ(!ref.Fits64(c.n, r), marked) << "reference n=" << c.n << " r=" << r;
            EXPECT_EQ(s->lodraval[c.n][r] == -1, marked) << "n=" << c.n << " r=" << r;
            markers += s->lodraval[c.n][r] == -1;
        }
        EXPECT_EQ(markers, std::max(0, c.lastMarker - c.firstMarker + 1)) << "n=" << c.n;
    }

    // The largest entries on either side of the boundary.
    struct Value {
        int n, r;
        int64_t want;
    };
    // C(66, 33) is the middle and largest cell of the last row without markers. C(67, 29) and its
    // mirror C(67, 38) stand directly beside the marked cells 30 to 37.
    const Value values[] = {{66, 33, 7219428434016265740LL},
                            {67, 29, 7886597962249166160LL},
                            {67, 38, 7886597962249166160LL}};
    for (const Value& v : values) EXPECT_EQ(s->lodraval[v.n][v.r], v.want) << v.n << "," << v.r;
}

// WithParamInterface only adds GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one inherited from TriangleTest.
class TriangleResidueTest : public TriangleTest, public ::testing::WithParamInterface<int> {};

// Residues must be right even where lodraval holds -1, as at n=67, r=30, so they cannot be derived
// from the stored value.
TEST_P(TriangleResidueTest, ExactForEveryCellIncludingOverflowed) {
    const int m = GetParam();
    Build(kRows, m);
    const Binomials& ref = Binomials::Get();
    int mismatches = 0;
    std::ostringstream first;
    for (int n = 0; n < kRows; ++n) {
        for (int r = 0; r <= n; ++r) {
            if (s->lodranum[n][r] != ref.Residue(n, r, m) && mismatches++ == 0) {
                first << "n=" << n << " r=" << r << " got " << s->lodranum[n][r] << " want "
                      << ref.Residue(n, r, m);
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "m=" << m << ": " << first.str();
}

// The end of Range is exclusive, so this runs moduli 2 to 10.
INSTANTIATE_TEST_SUITE_P(AllModuli, TriangleResidueTest, ::testing::Range(2, 11));

TEST_F(TriangleTest, DigitCountsFollowDecimalDigitsClamped) {
    Build(kRows, 5);
    int mismatches = 0;
    std::ostringstream first;
    for (int n = 0; n < kRows; ++n) {
        for (int r = 0; r <= n; ++r) {
            const int64_t v = s->lodraval[n][r];
            // The marker needs a branch of its own: DecimalDigits(-1) is 1, which the clamp would
            // raise to 2, but a marked cell must hold 1.
            const int64_t want = v == -1 ? 1 : std::clamp(DecimalDigits(v), 2, 11);
            if (s->lodralog[n][r] != want && mismatches++ == 0) {
                first << "n=" << n << " r=" << r << " v=" << v << " got " << s->lodralog[n][r]
                      << " want " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << first.str();

    struct Case {
        int n, r;
        int64_t want;
    };
    // Both ends of the clamp: C(0, 0) = 1 is raised to 2, and C(511, 9) is cut to 11. Its
    // neighbour C(511, 10) overflows and drops to 1.
    const Case cases[] = {{0, 0, 2}, {10, 1, 2}, {100, 1, 3}, {511, 9, 11}, {511, 10, 1}};
    for (const Case& c : cases) EXPECT_EQ(s->lodralog[c.n][c.r], c.want) << c.n << "," << c.r;
}

TEST_F(TriangleTest, LayoutSixRows) {
    Build(6, 4, 300, 260);
    constexpr float kTol = 1e-3f;
    // The radius is 0.97 * 300 / 6 = 48.5 and the row pitch 2 * 48.5 * 260 / 300 = 84.0667. The
    // top row lies 2.5 pitches above the centre: 260 - 210.1667 = 49.8333.
    const float rowY[] = {49.8333f, 133.9000f, 217.9667f, 302.0333f, 386.1000f, 470.1667f};
    for (int n = 0; n < 6; ++n) {
        for (int r = 0; r <= n; ++r) {
            EXPECT_NEAR(s->lodrapos[n][r].y, rowY[n], kTol) << "n=" << n << " r=" << r;
        }
    }
    const std::vector<std::pair<int, std::vector<float>>> rowX = {
        {0, {0}},
        {1, {-48.5f, 48.5f}},
        {2, {-97, 0, 97}},
        {5, {-242.5f, -145.5f, -48.5f, 48.5f, 145.5f, 242.5f}},
    };
    for (const auto& [n, xs] : rowX) {
        for (int r = 0; r <= n; ++r) {
            EXPECT_NEAR(s->lodrapos[n][r].x, xs[r], kTol) << "n=" << n << " r=" << r;
        }
    }
    EXPECT_FLOAT_EQ(s->lodrar, 48.5f);
    EXPECT_FLOAT_EQ(s->lodrarSqr, 2352.25f);
}

TEST_F(TriangleTest, SingleRowIsOneCellInTheMiddle) {
    Build(1, 4, 300, 260);
    EXPECT_NEAR(s->lodrapos[0][0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(s->lodrapos[0][0].y, 260.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->lodrar, 291.0f);
    EXPECT_FLOAT_EQ(s->lodrarSqr, 291.0f * 291.0f);
    EXPECT_EQ(s->lodraval[0][0], 1);
    EXPECT_EQ(s->lodranum[0][0], 1);
    EXPECT_EQ(s->lodralog[0][0], 2);
    EXPECT_EQ(s->lodranum[0][1], -1);
    EXPECT_TRUE(IsNoCellPos(s->lodrapos[0][1]));
    for (int r = 0; r <= 1; ++r) {
        EXPECT_EQ(s->lodranum[1][r], -1) << r;
        EXPECT_TRUE(IsNoCellPos(s->lodrapos[1][r])) << r;
    }
}

// The top and bottom circles overlap the area's edges for few rows and lie inside later.
TEST_F(TriangleTest, VerticalExtentOfTopAndBottomRows) {
    struct Case {
        int lines;
        float top, bottom, tol;
    };
    // With 4 rows the radius is 72.75 and the pitch 126.1, so the top centre is at 260 - 1.5 *
    // 126.1 = 70.85 and its circle reaches up to -1.9.
    const Case cases[] = {
        {1, -31.0f, 551.0f, 1e-3f},
        {4, -1.9f, 521.9f, 0.05f},
        {6, 1.3333f, 518.6667f, 1e-3f},
    };
    for (const Case& c : cases) {
        Build(c.lines, 4, 300, 260);
        EXPECT_NEAR(s->lodrapos[0][0].y - s->lodrar, c.top, c.tol) << "N=" << c.lines;
        EXPECT_NEAR(s->lodrapos[c.lines - 1][0].y + s->lodrar, c.bottom, c.tol) << "N=" << c.lines;
    }
}

TEST_F(TriangleTest, ZeroSizedAreaPutsEveryCentreAtOrigin) {
    for (int lines : {1, 6, kRows}) {
        Build(lines, 3, 0, 0);
        int offOrigin = 0;
        for (int n = 0; n < lines; ++n) {
            for (int r = 0; r <= n; ++r) {
                // A NaN, as from dividing zero by zero, compares unequal to 0 and so is counted
                // too.
                offOrigin += s->lodrapos[n][r].x != 0.0f || s->lodrapos[n][r].y != 0.0f;
            }
        }
        EXPECT_EQ(offOrigin, 0) << "N=" << lines;
        EXPECT_EQ(s->lodrar, 0.0f) << "N=" << lines;
        EXPECT_EQ(s->lodrarSqr, 0.0f) << "N=" << lines;
        EXPECT_EQ(s->lodraval[lines - 1][0], 1) << "N=" << lines;
    }
}

// Hexagonal packing: touching neighbours in a row, rows shifted by half a cell, row pitch
// scaled by the area's aspect, base row spanning 0.97 of the width, centred both ways.
TEST_F(TriangleTest, LayoutIsCentredHexagonalPacking) {
    struct Case {
        int lines, wx, wy;
    };
    const Case cases[] = {{2, 300, 260},   {6, 300, 260}, {7, 450, 390},
                          {100, 577, 500}, {511, 37, 32}, {512, 1000, 866}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "N=" << c.lines << " wx=" << c.wx << " wy=" << c.wy);
        Build(c.lines, 2, c.wx, c.wy);
        const double rad = s->lodrar;
        // The tolerance is relative because the radius varies widely, from about 0.07 (511 rows,
        // wx 37) to 145.5 (2 rows, wx 300).
        EXPECT_NEAR(rad, 0.97 * c.wx / c.lines, 1e-4 * rad);
        EXPECT_NEAR(s->lodrarSqr, rad * rad, 1e-5 * rad * rad);
        const double tol = 2e-3;
        const double pitch = 2.0 * rad * c.wy / c.wx;
        const int last = c.lines - 1;
        // Vertical centring means the first and last rows are equally far from wy, so their
        // heights add up to 2 * wy.
        EXPECT_NEAR(s->lodrapos[0][0].y + s->lodrapos[last][0].y, 2.0 * c.wy, tol);
        EXPECT_NEAR(s->lodrapos[last][last].x + rad, 0.97 * c.wx, tol);
        EXPECT_NEAR(s->lodrapos[last][0].x - rad, -0.97 * c.wx, tol);
        int faults = 0;
        for (int n = 0; n < c.lines; ++n) {
            const CellPos* row = s->lodrapos[n];
            for (int r = 0; r <= n; ++r) {
                faults += row[r].y != row[0].y;
                // Cell r and its mirror n - r must cancel out, which centres each row on x = 0.
                faults += std::fabs(row[r].x + row[n - r].x) > tol;
                if (r > 0) faults += std::fabs(row[r].x - row[r - 1].x - 2.0 * rad) > tol;
            }
            if (n > 0) {
                faults += std::fabs(row[0].y - s->lodrapos[n - 1][0].y - pitch) > tol;
                faults += std::fabs(row[0].x - (s->lodrapos[n - 1][0].x - rad)) > tol;
            }
        }
        EXPECT_EQ(faults, 0);
    }
}

// Fills every table with a pattern that differs per row and position, so that copies of
// row 0 and untouched entries can be told apart from freshly written ones.
void FillWithPattern(LodraState& st) {
    for (int n = 0; n < kTableSize; ++n) {
        for (int r = 0; r < kTableSize; ++r) {
            st.lodraval[n][r] = 1000000 + n * kTableSize + r;
            // At least 100, so never a residue or the marker. At the same position every row
            // differs from row 0, since 7n is no multiple of 1000 for these rows, which makes a
            // copied row 0 recognisable.
            st.lodranum[n][r] = 100 + (n * 7 + r * 3) % 1000;
            st.lodralog[n][r] = 50 + (n + r) % 40;
            st.lodrapos[n][r] = CellPos{r + 0.25f, n + 0.5f};
        }
    }
}

// A copied state owns tables of its own: building either leaves the other as it was.
TEST_F(TriangleTest, CopyHoldsTablesOfItsOwn) {
    Build(40, 3);
    LodraState copy(*s);
    EXPECT_EQ(copy.lodraval[39][20], s->lodraval[39][20]);
    EXPECT_EQ(copy.lodrapos[39][20].x, s->lodrapos[39][20].x);
    BuildInto(copy, 60, 7, 500, 433);
    // The copy's 60 rows cover this cell but the original's 40 do not, so shared tables would show
    // C(50, 25) here, not the initial zero.
    EXPECT_EQ(s->lodraval[50][25], 0) << "outside the original's triangle";
    EXPECT_EQ(s->lodranum[39][1], 39 % 3);
    EXPECT_EQ(copy.lodranum[39][1], 39 % 7);

    copy = *s;
    // Assignment must replace the whole table: the copy's own build had filled this cell, which
    // lies outside the source's triangle.
    EXPECT_EQ(copy.lodraval[50][25], 0);
    EXPECT_EQ(copy.lodranum[39][1], 39 % 3);
    s->lodranum[0][0] = 77;
    EXPECT_EQ(copy.lodranum[0][0], 1);
}

TEST_F(TriangleTest, LargestTriangleResetsRowAndPosition512) {
    FillWithPattern(*s);
    // Snapshot of the pattern, needed because the build overwrites the tables it is compared with.
    const auto before = std::make_unique<LodraState>(*s);
    Build(kRows, 6);
    for (int i = 0; i <= kRows; ++i) {
        EXPECT_EQ(s->lodranum[kRows][i], -1) << "row 512, r=" << i;
        EXPECT_TRUE(IsNoCellPos(s->lodrapos[kRows][i])) << "row 512, r=" << i;
        EXPECT_EQ(s->lodranum[i][kRows], -1) << "r=512, n=" << i;
        EXPECT_TRUE(IsNoCellPos(s->lodrapos[i][kRows])) << "r=512, n=" << i;
        // Values and digit counts are written only inside the triangle.
        EXPECT_EQ(s->lodraval[kRows][i], before->lodraval[kRows][i]) << i;
        EXPECT_EQ(s->lodralog[kRows][i], before->lodralog[kRows][i]) << i;
        EXPECT_EQ(s->lodraval[i][kRows], before->lodraval[i][kRows]) << i;
        EXPECT_EQ(s->lodralog[i][kRows], before->lodralog[i][kRows]) << i;
    }
}

struct BuildParams {
    int lines, mode, wx, wy;
};

struct RebuildCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores only.
    const char* name;
    bool patterned;  // start from a patterned state instead of the zero fill
    std::vector<BuildParams> earlier;
    BuildParams last;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case, not
// the struct's raw bytes.
void PrintTo(const RebuildCase& c, std::ostream* os) {
    *os << c.name;
}

// Checks all four tables entry by entry against what a build from `before` must leave:
// inside the triangle the same as a build on fresh tables, markers on the rest of the
// (N + 1) x (N + 1) square, row 0's old content beyond N in rows 0 .. N, and everything
// else as it was.
std::string RebuildMismatches(const LodraState& before, const LodraState& after,
                              const LodraState& fresh, int lines) {
    int count = 0;
    std::ostringstream out;
    // Counts every mismatch but names only the first five, which keeps the message short when a
    // whole region is wrong.
    auto fail = [&](const char* table, int n, int r) {
        if (count++ < 5) out << table << "[" << n << "][" << r << "] ";
    };
    auto samePos = [](const CellPos& a, const CellPos& b) { return a.x == b.x && a.y == b.y; };
    for (int n = 0; n < kTableSize; ++n) {
        for (int r = 0; r < kTableSize; ++r) {
            const bool inside = n < lines && r <= n;
            if (inside) {
                if (after.lodraval[n][r] != fresh.lodraval[n][r]) fail("val", n, r);
                if (after.lodralog[n][r] != fresh.lodralog[n][r]) fail("log", n, r);
                if (after.lodranum[n][r] != fresh.lodranum[n][r]) fail("num", n, r);
                if (!samePos(after.lodrapos[n][r], fresh.lodrapos[n][r])) fail("pos", n, r);
                continue;
            }
            if (after.lodraval[n][r] != before.lodraval[n][r]) fail("val", n, r);
            if (after.lodralog[n][r] != before.lodralog[n][r]) fail("log", n, r);
            int32_t wantNum;
            CellPos wantPos;
            // With 6 rows, [3][5] must hold the markers, [3][9] what [0][9] held before the build,
            // and [9][3] its own old content.
            if (n <= lines && r <= lines) {
                wantNum = -1;
                wantPos = CellPos{-10000.0f, -10000.0f};
            } else if (n <= lines) {
                wantNum = before.lodranum[0][r];
                wantPos = before.lodrapos[0][r];
            } else {
                wantNum = before.lodranum[n][r];
                wantPos = before.lodrapos[n][r];
            }
            if (after.lodranum[n][r] != wantNum) fail("num", n, r);
            if (!samePos(after.lodrapos[n][r], wantPos)) fail("pos", n, r);
        }
    }
    if (count == 0) return "";
    std::ostringstream msg;
    msg << count << " mismatches, first: " << out.str();
    return msg.str();
}

class TriangleRebuildTest : public TriangleTest,
                            public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(TriangleRebuildTest, LeavesOutsideEntriesAsDescribed) {
    const RebuildCase& c = GetParam();
    if (c.patterned) FillWithPattern(*s);
    for (const BuildParams& b : c.earlier) Build(b.lines, b.mode, b.wx, b.wy);
    // Taken after the pattern and the earlier builds but before the last one, since the leftovers
    // of those steps are what the last build is checked against.
    const auto before = std::make_unique<LodraState>(*s);
    Build(c.last.lines, c.last.mode, c.last.wx, c.last.wy);

    const auto fresh = std::make_unique<LodraState>();
    BuildInto(*fresh, c.last.lines, c.last.mode, c.last.wx, c.last.wy);
    EXPECT_EQ(RebuildMismatches(*before, *s, *fresh, c.last.lines), "");
    EXPECT_EQ(s->lodrar, fresh->lodrar);
    EXPECT_EQ(s->lodrarSqr, fresh->lodrarSqr);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TriangleRebuildTest,
    ::testing::Values(
        RebuildCase{"LargestThenStartup", false, {{512, 4, 300, 260}}, {6, 4, 300, 260}},
        RebuildCase{"LargerThenSingleRow", false, {{100, 7, 577, 500}}, {1, 2, 300, 260}},
        RebuildCase{
            "ShrinkingTwice", false, {{10, 3, 300, 260}, {5, 9, 40, 35}}, {3, 10, 300, 260}},
        RebuildCase{"SmallThenLargest", false, {{6, 4, 300, 260}}, {512, 8, 1000, 866}},
        RebuildCase{"SameAgainOtherModulus", false, {{50, 4, 300, 260}}, {50, 6, 300, 260}},
        RebuildCase{"PatternedThenStartup", true, {}, {6, 4, 300, 260}},
        RebuildCase{"PatternedThenLargest", true, {}, {512, 2, 0, 0}},
        RebuildCase{"PatternedLargerThenSmaller", true, {{300, 5, 300, 260}}, {20, 5, 300, 260}}),
    [](const ::testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

}  // namespace
