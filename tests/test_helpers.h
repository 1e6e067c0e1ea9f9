#pragma once
// Small helpers that several test files share.
#include <QApplication>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "draw/raster.h"
#include "raster_image.h"
#include "platform/component.h"
#include "platform/screen.h"

// A control of `owner` placed on `parent`.
template <class C>
C* Add(vcl::TComponent* owner, vcl::TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new C(owner);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    return c;
}

// A monitor of w x h at (l, t) whose work area leaves out a task bar at the bottom.
inline vcl::TMonitor Monitor(int l, int t, int w, int h, int taskbar = 0) {
    return {vcl::Rect(l, t, l + w, t + h), vcl::Rect(l, t, l + w, t + h - taskbar)};
}

// A wheel turned by `angle` (eighths of a degree) with the pointer at (5, 5) of `target`.
inline void SendWheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF local(5, 5);
    QWheelEvent e(local, target->mapToGlobal(local), QPoint(), angle, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// The largest difference of one colour channel between two colour words.
inline int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

// Whether `happened` holds when a precise timer of `ms`, started now, fires; `then` runs
// right after the start. The event loop fires due timers in the order of their deadlines,
// so a busy machine that delays the timer under test delays this one alike.
inline bool HappenedWithin(int ms, const std::function<bool()>& happened,
                           const std::function<void()>& then = {}) {
    QTimer reference;
    reference.setSingleShot(true);
    reference.setTimerType(Qt::PreciseTimer);
    bool fired = false, within = false;
    QObject::connect(&reference, &QTimer::timeout, [&] {
        fired = true;
        within = happened();
    });
    reference.start(ms);
    if (then) then();
    (void)QTest::qWaitFor([&] { return fired; }, ms + 5000);
    return within;
}

// `onto` with the rectangle `src` of `from` stretched over `dst`, in pixels: each pixel of
// dst that lies on `onto` takes the pixel of `from` under its centre, where there is one.
inline QImage NearestStretch(QImage onto, const QImage& from, QRect src, QRect dst) {
    for (int y = std::max(dst.top(), 0); y <= std::min(dst.bottom(), onto.height() - 1); ++y)
        for (int x = std::max(dst.left(), 0); x <= std::min(dst.right(), onto.width() - 1); ++x) {
            // (x + 1/2 - left) * width / width of dst, in whole numbers
            const int sx =
                src.left() + (2 * (x - dst.left()) + 1) * src.width() / (2 * dst.width());
            const int sy =
                src.top() + (2 * (y - dst.top()) + 1) * src.height() / (2 * dst.height());
            if (from.rect().contains(sx, sy)) onto.setPixel(x, y, from.pixel(sx, sy));
        }
    return onto;
}
