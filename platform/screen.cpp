/*
 * Lists the monitors and picks the one a rectangle belongs to. Both lookups go through Monitors(),
 * which asks Sys() again on each call and lowers the work area where the platform reports none.
 * SystemMonitors() builds its list from Qt with the primary screen first, the place
 * PrimaryMonitor() reads.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "platform/system_calls.h"

namespace vcl {

namespace {

TRect FromQRect(const QRect& r) {
    // QRect::right() is left + width - 1, so the exclusive edge comes from the width: 0 and 1920
    // give 1920.
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

bool ReportsWorkArea(const QString& platform) {
    return !platform.startsWith("wayland");
}

long long Overlap(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    // Both sides are tested because two negative ones would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between the nearest points of two rectangles.
long long Gap(const TRect& a, const TRect& b) {
    const long long dx = std::max({0, a.Left - b.Right, b.Left - a.Right});
    const long long dy = std::max({0, a.Top - b.Bottom, b.Top - a.Bottom});
    return dx * dx + dy * dy;
}

}  // namespace

std::vector<TMonitor> SystemMonitors() {
    std::vector<TMonitor> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out.push_back({FromQRect(primary->geometry()), FromQRect(primary->availableGeometry())});
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            out.push_back({FromQRect(s->geometry()), FromQRect(s->availableGeometry())});
    return out;
}

std::vector<TMonitor> TScreen::Monitors() const {
    std::vector<TMonitor> all = Sys().monitors();
    if (ReportsWorkArea(Sys().platformName())) return all;
    for (TMonitor& m : all)
        if (m.WorkareaRect == m.BoundsRect)
            m.WorkareaRect.Bottom =
                std::max(m.WorkareaRect.Top, m.WorkareaRect.Bottom - kUnreportedPanelsHeight);
    // A work area that already differs from the bounds is kept, and the max stops a short
    // monitor's from turning negative.
    return all;
}

TMonitor TScreen::PrimaryMonitor() const {
    const std::vector<TMonitor> all = Monitors();
    return all.empty() ? TMonitor{} : all.front();
}

TMonitor TScreen::MonitorFromRect(const TRect& r) const {
    const std::vector<TMonitor> all = Monitors();
    if (all.empty()) return TMonitor{};
    const TMonitor* best = &all.front();
    long long bestArea = -1;
    for (const TMonitor& m : all) {
        const long long area = Overlap(r, m.BoundsRect);
        if (area > bestArea) {
            bestArea = area;
            best = &m;
        }
    }
    // No overlap: the nearest monitor wins, so a rectangle starting 80 pixels right of one, level
    // with it, scores 6400.
    if (bestArea > 0) return *best;
    long long bestGap = std::numeric_limits<long long>::max();
    for (const TMonitor& m : all) {
        const long long gap = Gap(r, m.BoundsRect);
        if (gap < bestGap) {
            bestGap = gap;
            best = &m;
        }
    }
    return *best;
}

TScreen* Screen() {
    static TScreen screen;
    return &screen;
}

}  // namespace vcl
