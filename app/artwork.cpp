/*
 * Paints four small pictures with QPainter at fixed pixel sizes. Each starts as a blank image,
 * either transparent or flooded with a key colour. The two window pictures are returned as images,
 * while the two button glyphs are assigned to a bitmap that the caller passes in. Every call
 * paints from scratch and keeps nothing for the next.
 */
#include "app/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "platform/graphics.h"

namespace lodra {

namespace {

constexpr QRgb kKey = 0xFFFF00FF;  // transparent colour of the glyphs

// One flag picks both format and ground. The opaque kind is flooded with the key colour, and the
// glyph painters leave the bottom-left pixel untouched and antialiasing off, so that pixel keeps
// the exact key and no edge blends with it.
QImage Blank(int w, int h, bool alpha) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // So that the name's points do not follow the screen.
    vcl::SetDesignDpi(img);
    img.fill(alpha ? QColor(Qt::transparent) : QColor::fromRgb(kKey));
    return img;
}

}  // namespace

QImage TitleBanner() {
    QImage img = Blank(127, 25, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A row of three small circles, the triangle's motif, before the name.
    const QColor dots[3] = {QColor(0, 96, 200), QColor(230, 120, 0), QColor(0, 150, 90)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(40, 40, 80), 1));
        p.setBrush(dots[i]);
        p.drawEllipse(QPointF(8 + i * 9.5, 12.5), 4.3, 4.3);
    }
    QFont f = vcl::ToQFont("Times New Roman", 22, vcl::fsBold | vcl::fsItalic);
    p.setFont(f);
    QLinearGradient g(0, 0, 0, 25);
    g.setColorAt(0, QColor(30, 40, 140));
    g.setColorAt(1, QColor(90, 20, 120));
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(QRect(36, 0, 91, 25), Qt::AlignVCenter | Qt::AlignLeft, "Lodra");
    return img;
}

QImage AboutPicture() {
    QImage img = Blank(32, 36, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Rows 0 .. 4 of the triangle with the odd entries dark: the program's picture, in small.
    const double r = 3.15;
    // Centres the five rows: they span 4 * sqrt(3) * 3.15 + 6.3, about 28.1 of the 36 pixels, so
    // the first row's centre lies near 7.1.
    const double top = (36 - (4 * std::sqrt(3.0) * r + 2 * r)) / 2 + r;
    for (int n = 0; n < 5; ++n) {
        for (int k = 0; k <= n; ++k) {
            // No shared binary digit means an odd entry: n = 3, k = 1 gives 1 & 2 = 0 and C = 3; n
            // = 4, k = 2 gives 2 & 2 = 2 and C = 6.
            const bool odd = (k & (n - k)) == 0;  // C(n, k) is odd
            p.setPen(QPen(QColor(60, 60, 90), 0.7));
            p.setBrush(odd ? QColor(40, 70, 170) : QColor(250, 250, 255));
            p.drawEllipse(QPointF(16 + (k - n / 2.0) * 2 * r, top + n * std::sqrt(3.0) * r),
                          r - 0.35, r - 0.35);
        }
    }
    return img;
}

void CopyGlyph(vcl::TBitmap& out) {
    QImage img = Blank(84, 21, false);
    QPainter p(&img);
    // Two overlapping sheets, one per state: up, disabled, down, held.
    const QColor ink[4] = {QColor(30, 30, 60), QColor(150, 150, 150), QColor(20, 20, 40),
                           QColor(20, 20, 40)};
    const QColor paper[4] = {QColor(255, 255, 255), QColor(230, 230, 230), QColor(225, 235, 255),
                             QColor(225, 235, 255)};
    for (int s = 0; s < 4; ++s) {
        // The last two states sit one pixel right and down, so the picture seems to sink: state 2
        // starts at x = 43 instead of 42.
        const int x = s * 21 + (s >= 2 ? 1 : 0);
        const int y = s >= 2 ? 1 : 0;
        p.setPen(ink[s]);
        p.setBrush(paper[s]);
        p.drawRect(x + 4, y + 3, 9, 11);
        p.drawRect(x + 8, y + 6, 9, 11);
        for (int l = 0; l < 3; ++l) p.drawLine(x + 10, y + 9 + 2 * l, x + 15, y + 9 + 2 * l);
    }
    p.end();
    out.Assign(img);
}

void ArrowGlyph(vcl::TBitmap& out, bool up) {
    QImage img = Blank(11, 7, false);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    QPolygon tri;
    if (up)
        tri << QPoint(5, 1) << QPoint(9, 5) << QPoint(1, 5);
    else
        tri << QPoint(1, 1) << QPoint(9, 1) << QPoint(5, 5);
    p.drawPolygon(tri);
    p.end();
    out.Assign(img);
}

}  // namespace lodra
