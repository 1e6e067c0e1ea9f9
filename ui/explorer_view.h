#pragma once
// Where the explorer looks: a zoom level, the view's place on the lattice of device pixels
// of that level, and the rows of the triangle it shows. Positions are exact integers of the
// fixed point of model/explorer_grid.h, so a cell of row 2^62 - 1 is placed to a tiny
// fraction of a pixel at any zoom. Plain C++.
#include <cstdint>
#include <optional>

#include "model/explorer_grid.h"

namespace lodra {

// The view's picture in the window's pixels, and the device pixels to one of them.
struct ViewPort {
    int width = 1, height = 1;
    double ratio = 1;
    // The picture's device pixels, as the window's bitmaps round them.
    int DeviceWidth() const;
    int DeviceHeight() const;
    bool operator==(const ViewPort&) const = default;
};

// A cell (n, r), 0 <= r <= n.
struct ExplorerCell {
    uint64_t n, r;
    bool operator==(const ExplorerCell&) const = default;
};

// A pixel index on a level's lattice: pixel i covers u from i stepU to (i + 1) stepU.
using Lattice = __int128;

class ExplorerView {
  public:
    // Zoom levels per doubling of the scale; a wheel notch and a key are kLevelsPerStep.
    static constexpr int kLevelsPerOctave = 16;
    static constexpr int kLevelsPerStep = 4;
    // The diameter a cell is given by GoTo, in the window's pixels.
    static constexpr double kGoToCellPixels = 64;

    // The whole of rows 0 .. rows - 1 in view, as the window lays them out.
    ExplorerView(ViewPort port, uint64_t rows);

    const ViewPort& Port() const { return port_; }
    uint64_t Rows() const { return rows_; }
    Fixed StepU() const { return stepU_; }
    Fixed StepV() const { return stepV_; }
    // The lattice pixel of the view's top-left device pixel.
    Lattice Left() const { return left_; }
    Lattice Top() const { return top_; }
    // A cell's diameter in device pixels.
    double CellPixels() const;
    // The grid of the view's device pixels.
    PixelGrid Grid() const;

    // The point (v, u) at a point of the view in device pixels (pixel (i, j) is the square
    // from (i, j) to (i + 1, j + 1)).
    struct Point {
        Fixed v, u;
    };
    Point At(double x, double y) const;

    // Another size or ratio: the point at the centre stays, and so does the size of a cell
    // in the window's pixels.
    void Resize(ViewPort port);
    // The whole of the rows in view again, as the view opened on them.
    void Home();
    // The picture moves by (dx, dy) device pixels, as under a dragging pointer.
    void Pan(int64_t dx, int64_t dy);
    // Zooms in by `levels` (out where negative) about a point of the view, which stays put.
    // Zooming out past the bottom of the triangle adds rows. False when at a limit already.
    bool Zoom(int levels, double x, double y);
    // The zoom nearest a scale `factor` times the present one, about a point (a pinch).
    bool ZoomBy(double factor, double x, double y);
    // The cell in the middle of the view, kGoToCellPixels across, with the rows it needs.
    void GoTo(ExplorerCell cell);

    // The cell whose circle holds a point of the view, in device pixels; none off the
    // cells, and none while circles are less than 2 of the window's pixels in radius (as in
    // the window's readout).
    std::optional<ExplorerCell> CellAt(double x, double y) const;

  private:
    // The step for a level; limits of the level for the port.
    Fixed StepOf(int level) const;
    int MostIn() const;
    int MostOut() const;
    void SetLevel(int level);
    // Puts the point (u, v) at the view's point (x, y), to the nearest lattice pixel.
    void Place(Fixed v, Fixed u, double x, double y);
    // The rows' middle in the middle of the drawing area, as Home places them.
    void PlaceRows();
    // Keeps the centre over the rows' bounding box.
    void Clamp();
    // Adds the rows whose cells lie above the view's bottom edge.
    void GrowToBottom();

    ViewPort port_;
    uint64_t rows_;
    Fixed base_ = 0;  // the step of level 0, which fits the rows of the last Home
    int level_ = 0;
    Fixed stepU_ = 0, stepV_ = 0;
    Lattice left_ = 0, top_ = 0;
};

// The step across of the view of port that shows rows 0 .. rows - 1 as the window would.
Fixed HomeStep(const ViewPort& port, uint64_t rows);

}  // namespace lodra
