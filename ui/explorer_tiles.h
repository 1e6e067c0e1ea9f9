#pragma once
// The explorer's tiles: squares of device pixels on a zoom level's lattice, worked out on a
// pool of threads and shown as each is done, kept by level and place in a cache of bounded
// size. Circles need the drawing engine, which keeps one cache for the program, so their
// cells are found on the pool and drawn on the thread the window draws on; pixels of
// mean colours are made on the pool whole.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "model/explorer_grid.h"
#include "render/explorer_cells.h"
#include "render/explorer_style.h"
#include "ui/explorer_view.h"

namespace lodra {

// A tile of a level: lattice pixels a T .. a T + T - 1 across and b T .. down.
struct TileKey {
    Fixed stepU;
    Lattice a, b;
    uint64_t rows;
    bool operator==(const TileKey&) const = default;
};
size_t qHash(const TileKey& k, size_t seed = 0) noexcept;

class ExplorerTiles : public QObject {
  public:
    static constexpr int kTileSize = 256;
    // The cache's least size; it holds at least a quarter more tiles than a view has
    // (SetViewTiles).
    static constexpr qsizetype kCacheBytes = qsizetype(12) << 20;

    ExplorerTiles();
    ~ExplorerTiles() override;

    // Another look forgets every tile.
    void SetStyle(const ExplorerStyle& style);
    const ExplorerStyle& Style() const { return style_; }
    // Forgets every tile and drops the work not started.
    void Clear();
    // So many tiles make a view.
    void SetViewTiles(int count);

    // The tile's pixels if they are done.
    const QImage* Find(const TileKey& key) const;
    // Starts the work on a tile unless it is done or under way: `grid` its pixels, cells
    // `diameter` device pixels across; tiles `ahead` of the view wait for the others.
    void Request(const TileKey& key, const PixelGrid& grid, double diameter, bool ahead);
    // Drops the work not started on tiles other than these.
    void Keep(const std::vector<TileKey>& keys);
    // Runs on this thread for each tile done.
    std::function<void(const TileKey&)> OnReady;

    bool Busy() const { return !pending_.isEmpty(); }
    // Until no tile asked for is under way, running the events meanwhile.
    void WaitIdle();
    // Until none of these is under way.
    void WaitFor(const std::vector<TileKey>& keys);

    // Whether cells of this size are drawn as circles (otherwise as mean colours).
    static bool Circles(double diameter, double ratio);

  private:
    // Set when a tile's work is no longer wanted.
    using Flag = std::shared_ptr<std::atomic<bool>>;
    // A circle tile's cells, waiting to be drawn.
    struct Cells {
        TileKey key;
        Flag dropped;
        double diameter;
        bool ahead;
        std::vector<TileCell> cells;
    };
    void Queue(Cells cells);
    // Draws waiting circle tiles for a short while, then lets the window's events in.
    void PaintSome();
    void Done(const TileKey& key, const Flag& dropped, QImage image);
    QThreadPool pool_;
    QCache<TileKey, QImage> cache_;
    QHash<TileKey, Flag> pending_;
    std::deque<Cells> toPaint_;
    QTimer painter_;
    ExplorerStyle style_;
};

}  // namespace lodra
