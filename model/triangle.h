#pragma once
// The triangle model: tables of values, residues, digit counts and cell centres
// for the first LineNo rows, rebuilt from scratch by BuildTriangle. Plain C++.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace lodra {

// The most rows a picture can have; the tables hold one more row and position, the
// markers past the last cell.
constexpr int kMaxLines = 512;
constexpr int kTableSize = kMaxLines + 1;
constexpr float kNoCellPos = -10000.0f;

// A cell centre in pixels: x from the drawing area's centre line, y down from its top.
struct CellPos {
    float x;
    float y;
};

inline CellPos MakePointF(float x, float y) {
    return CellPos{x, y};
}

// a + b, or -1 (the overflow marker) when an operand is negative or the sum exceeds 2^63 - 1.
inline int64_t AddCapped(int64_t a, int64_t b) {
    int64_t sum;
    // Without branches: most cells of a large triangle are markers, the rest sums.
    const bool capped = ((a | b) < 0) | __builtin_add_overflow(a, b, &sum);
    return capped ? -1 : sum;
}

// The digit count that sizes a cell's text: 2 .. 11 for a value, 1 for the overflow marker.
inline int64_t DigitCount(int64_t v) {
    if (v <= 0) return 1;
    // Above 10^10 every value is sized as eleven digits; below, the digits counted are those
    // of the value rounded to a float, so one just below a power of ten can count one more.
    // The powers of ten it is counted against are exact in a double.
    const double s = v > 10000000000LL ? 1e10 : static_cast<double>(static_cast<float>(v));
    int64_t d = 1;
    for (double p = 10.0; p <= s; p *= 10.0) ++d;
    return d < 2 ? 2 : d;
}

// A cell: position r in row n, 0 <= r <= n; (-1, -1) is no cell.
struct CellRef {
    int32_t r;
    int32_t n;
};

// A kTableSize x kTableSize table, indexed [row n][position r], zero-filled when made.
// Its entries live in a block of their own from calloc, which for a block this large maps
// fresh zero pages instead of writing zeros: rows no build reaches never become resident.
// A copy copies the entries.
template <class T>
class Table {
    static_assert(std::is_trivially_copyable_v<T>, "entries are zeroed and copied as bytes");

  public:
    using Row = T[kTableSize];

    Table() : rows_(static_cast<Row*>(std::calloc(kTableSize, sizeof(Row)))) {
        if (!rows_) throw std::bad_alloc();
    }
    Table(const Table& other) : Table() { std::memcpy(rows_, other.rows_, kBytes); }
    Table& operator=(const Table& other) {
        if (this != &other) std::memcpy(rows_, other.rows_, kBytes);
        return *this;
    }
    ~Table() { std::free(rows_); }

    Row& operator[](std::size_t n) { return rows_[n]; }
    const Row& operator[](std::size_t n) const { return rows_[n]; }

  private:
    static constexpr std::size_t kBytes = sizeof(Row) * kTableSize;
    Row* rows_;
};

// What the model and the renderers share: the settings, the colour slots, the tables and
// the drawing area (cx, wx, wy) they are laid out in. The main window derives from it, so
// these are the window's own fields; those that only the window reads are in Tform1.
struct LodraState {
    int32_t LineNo = 0;
    int32_t ModeNo = 0;
    uint32_t ModeColor[11] = {};
    Table<int64_t> lodraval;
    Table<int32_t> lodranum;
    Table<int64_t> lodralog;
    Table<CellPos> lodrapos;
    float lodrar = 0;
    float lodrarSqr = 0;
    int32_t cx = 0;
    int32_t wx = 0;
    int32_t wy = 0;
    bool bdrStyle = false;
    int32_t ShowvalMode = 0;
    int32_t Blineno = 0;

    // Needs 1 <= LineNo <= kMaxLines and 2 <= ModeNo <= 10; works with wx = wy = 0.
    void BuildTriangle();

    // The cell whose circle strictly contains the image point (X, Y), or (-1, -1); cells
    // with a radius below 2 are never hit. Tries at most two rows, no square root. Needs
    // 1 <= LineNo <= kMaxLines, and tables built for some count, not necessarily LineNo.
    CellRef HitTest(int32_t X, int32_t Y) const;
    // The colour slot of a cell of the tables: its residue, or 10 (the background) for no
    // cell.
    int32_t ColorSlotAt(CellRef cell) const;
};

}  // namespace lodra
