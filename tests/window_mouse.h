#pragma once
// Mouse input delivered to a shown window as the window system delivers it: through the
// window, which routes it to the widget under the pointer and keeps sending it to the
// pressed widget until the button is released.
#include <QTest>
#include <QWidget>
#include <QWindow>

struct WindowMouse {
    QWidget* window;

    // A point of `w` in the window's coordinates.
    QPoint At(const QWidget* w, QPoint p) const { return w->mapTo(window, p); }
    QPoint Centre(const QWidget* w) const { return At(w, w->rect().center()); }

    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(window->windowHandle(), b, Qt::NoModifier, p);
    }
    void Move(QPoint p) { QTest::mouseMove(window->windowHandle(), p); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(window->windowHandle(), b, Qt::NoModifier, p);
    }
    // Press at `from`, move there in a few steps, release at `to`.
    void Drag(QPoint from, QPoint to) {
        Press(from);
        for (int i = 1; i <= 3; ++i) Move(from + (to - from) * i / 3);
        Release(to);
    }
    void Click(QPoint p) {
        Press(p);
        Release(p);
    }
};
