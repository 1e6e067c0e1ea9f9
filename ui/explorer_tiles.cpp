#include "ui/explorer_tiles.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <algorithm>
#include <exception>

#include "platform/types.h"
#include "render/explorer_cells.h"
#include "render/explorer_circles.h"
#include "render/explorer_shares.h"

namespace lodra {

namespace {

// Circles while a cell is more than this many of the window's pixels across; smaller ones
// are little but outline, and a view holds millions of them.
constexpr double kCircleMinDiameter = 1.5;
// How long the drawing of circle tiles may hold the window's thread at a time, in ms.
constexpr int kPaintSlice = 4;
// The pool takes the tiles of the view before those ahead of it.
constexpr int kViewPriority = 1, kAheadPriority = 0;
// Memory from this size up is mapped for itself (see the constructor).
constexpr int kMapped = 1 << 20;

}  // namespace

size_t qHash(const TileKey& k, size_t seed) noexcept {
    auto word = [](__int128 v) { return static_cast<quint64>(v) ^ static_cast<quint64>(v >> 64); };
    return qHashMulti(seed, word(k.stepU), word(k.a), word(k.b), k.rows);
}

bool ExplorerTiles::Circles(double diameter, double ratio) {
    return diameter / ratio > kCircleMinDiameter;
}

ExplorerTiles::ExplorerTiles() {
    // The workers' buffers, a megabyte and more each, come and go by the thousand. Left to
    // itself glibc raises its threshold for mapping memory past them and gives each worker a
    // heap of its own, which keeps what the worker freed: hundreds of megabytes after a
    // sweep of deep views. Two heaps, and memory from a megabyte up mapped and given back.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, kMapped);
    // One core stays with the window.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    cache_.setMaxCost(kCacheBytes);
    painter_.setSingleShot(true);
    painter_.setInterval(0);
    QObject::connect(&painter_, &QTimer::timeout, this, [this] { PaintSome(); });
}

ExplorerTiles::~ExplorerTiles() {
    for (const Flag& f : std::as_const(pending_)) *f = true;
    pool_.clear();
    pool_.waitForDone();
}

void ExplorerTiles::SetStyle(const ExplorerStyle& style) {
    if (style == style_) return;
    style_ = style;
    Clear();
}

void ExplorerTiles::Clear() {
    cache_.clear();
    for (const Flag& f : std::as_const(pending_)) *f = true;
    pending_.clear();
    toPaint_.clear();
}

void ExplorerTiles::SetViewTiles(int count) {
    const qsizetype tile = qsizetype(kTileSize) * kTileSize * 4;
    cache_.setMaxCost(std::max(kCacheBytes, tile * count * 5 / 4));
}

const QImage* ExplorerTiles::Find(const TileKey& key) const {
    return cache_.object(key);
}

void ExplorerTiles::Request(const TileKey& key, const PixelGrid& grid, double diameter,
                            bool ahead) {
    if (cache_.contains(key) || pending_.contains(key)) return;
    const Flag dropped = std::make_shared<std::atomic<bool>>(false);
    pending_.insert(key, dropped);
    const ExplorerStyle style = style_;
    pool_.start([this, key, grid, diameter, ahead, style, dropped] {
        if (*dropped) return;
        // Nothing may escape into the pool; a tile that fails shows the background.
        try {
            if (Circles(diameter, style.ratio)) {
                Cells cells{
                    key, dropped, diameter, ahead,
                    CellsInTile(grid, key.rows, style.modulus, style.textMode == 2, diameter / 2)};
                QMetaObject::invokeMethod(
                    this, [this, c = std::move(cells)]() mutable { Queue(std::move(c)); },
                    Qt::QueuedConnection);
                return;
            }
            QImage image = PaintSharesTile(grid, key.rows, style, ShareBlock(diameter));
            QMetaObject::invokeMethod(
                this, [this, key, dropped, image = std::move(image)] { Done(key, dropped, image); },
                Qt::QueuedConnection);
        } catch (const std::exception& e) {
            qWarning("explorer: a tile failed: %s", e.what());
            QImage blank(grid.width, grid.height, QImage::Format_RGB32);
            blank.fill(vcl::ToQColor(style.colours[10]));
            QMetaObject::invokeMethod(
                this, [this, key, dropped, blank] { Done(key, dropped, blank); },
                Qt::QueuedConnection);
        }
    }, ahead ? kAheadPriority : kViewPriority);
}

void ExplorerTiles::Keep(const std::vector<TileKey>& keys) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) {
            ++it;
            continue;
        }
        *it.value() = true;
        it = pending_.erase(it);
    }
}

void ExplorerTiles::Queue(Cells cells) {
    if (*cells.dropped) return;
    // The view's tiles are drawn before those ahead of it.
    const auto at = cells.ahead ? toPaint_.end()
                                : std::find_if(toPaint_.begin(), toPaint_.end(),
                                               [](const Cells& c) { return c.ahead; });
    toPaint_.insert(at, std::move(cells));
    if (!painter_.isActive()) painter_.start();
}

void ExplorerTiles::PaintSome() {
    QElapsedTimer slice;
    slice.start();
    while (!toPaint_.empty() && slice.elapsed() < kPaintSlice) {
        Cells c = std::move(toPaint_.front());
        toPaint_.pop_front();
        if (*c.dropped) continue;
        Done(c.key, c.dropped, PaintCircleTile(c.cells, style_, c.diameter, kTileSize));
    }
    if (!toPaint_.empty()) painter_.start();
}

void ExplorerTiles::Done(const TileKey& key, const Flag& dropped, QImage image) {
    if (*dropped) return;
    pending_.remove(key);
    const qsizetype bytes = image.sizeInBytes();
    cache_.insert(key, new QImage(std::move(image)), bytes);
    if (OnReady) OnReady(key);
    // The workers' heaps keep what a view's work freed; given back once it is all done.
    if (pending_.isEmpty()) malloc_trim(0);
}

void ExplorerTiles::WaitFor(const std::vector<TileKey>& keys) {
    const auto busy = [&] {
        return std::any_of(keys.begin(), keys.end(),
                           [&](const TileKey& k) { return pending_.contains(k); });
    };
    // Each tile done is an event: a finished tile, or cells waiting to be drawn.
    while (busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ExplorerTiles::WaitIdle() {
    while (Busy()) {
        pool_.waitForDone();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

}  // namespace lodra
