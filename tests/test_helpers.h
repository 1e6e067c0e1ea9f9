#pragma once
// Small helpers that several test files share.
#include <QObject>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/component.h"

// A control of `owner` placed on `parent`.
template <class C>
C* Add(vcl::TComponent* owner, vcl::TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new C(owner);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    return c;
}

// The largest difference of one colour channel between two colour words.
inline int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

// Whether `happened` holds when a precise timer of `ms`, started now, fires. The event loop
// fires due timers in the order of their deadlines, so a busy machine that delays the
// timer under test delays this one alike.
inline bool HappenedWithin(int ms, const std::function<bool()>& happened) {
    QTimer reference;
    reference.setSingleShot(true);
    reference.setTimerType(Qt::PreciseTimer);
    bool fired = false, within = false;
    QObject::connect(&reference, &QTimer::timeout, [&] {
        fired = true;
        within = happened();
    });
    reference.start(ms);
    (void)QTest::qWaitFor([&] { return fired; }, ms + 5000);
    return within;
}
