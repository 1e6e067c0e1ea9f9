#include "platform/system_drawn.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

double scale = 1;

// The default font (message boxes, tool tips) at the scale.
QFont ScaledDefaultFont() {
    QFont font = QApplication::font();
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(1, SystemDrawnPixels(pixels)));
    return font;
}

// Every length of the style at the scale. A base of its own, so that the base's queries of
// one metric through another come back here; only the outermost query is scaled, or a
// metric derived from another would be scaled twice.
class SystemDrawnStyle : public QProxyStyle {
  public:
    SystemDrawnStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        return Outermost([&] { return QProxyStyle::pixelMetric(m, opt, w); });
    }
    int layoutSpacing(QSizePolicy::ControlType a, QSizePolicy::ControlType b,
                      Qt::Orientation o, const QStyleOption* opt,
                      const QWidget* w) const override {
        return Outermost([&] { return QProxyStyle::layoutSpacing(a, b, o, opt, w); });
    }
    // Icons in pixmaps of fixed sizes (the message box's) grow with the rest; an icon asked
    // for at a larger size than it has is not enlarged by Qt.
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt,
                       const QWidget* w) const override {
        ++depth_;
        const QIcon icon = QProxyStyle::standardIcon(sp, opt, w);
        --depth_;
        if (depth_ > 0 || icon.availableSizes().isEmpty()) return icon;
        QIcon scaled;
        for (const QSize& size : icon.availableSizes())
            scaled.addPixmap(icon.pixmap(size).scaled(SystemDrawnPixels(size.width()),
                                                      SystemDrawnPixels(size.height()),
                                                      Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
        return scaled;
    }

  private:
    // Negative answers mean "ask elsewhere" and stay as they are.
    template <class Query>
    int Outermost(Query query) const {
        ++depth_;
        const int v = query();
        --depth_;
        return depth_ == 0 && v > 0 ? SystemDrawnPixels(v) : v;
    }
    mutable int depth_ = 0;
};

}  // namespace

void SetSystemDrawnScale(double s) {
    scale = std::max(1.0, s);
    QToolTip::setFont(ScaledDefaultFont());
}

int SystemDrawnPixels(int n) {
    return static_cast<int>(std::lround(n * scale));
}

void DrawAsTheSystem(QMessageBox* box) {
    auto* style = new SystemDrawnStyle;
    style->setParent(box);
    box->setStyle(style);
    // A widget's style is not its children's: the buttons' margins and icons too.
    for (QWidget* part : box->findChildren<QWidget*>()) part->setStyle(style);
    box->setFont(ScaledDefaultFont());
    // The box took its icon from the style it was made with.
    box->setIcon(box->icon());
}

}  // namespace vcl
