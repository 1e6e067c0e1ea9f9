#include "platform/comctrls.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>

#include "platform/dispatch.h"

namespace vcl {

namespace {

constexpr int kPanelGap = 2;  // between a status bar's panels

// The thumb is as long across the groove as the track bar's thumb length, and about half
// as wide along it, like a native track bar's thumb. Each track bar has its own instance
// (the base style asks some metrics without naming the widget).
class ThumbStyle : public QProxyStyle {
  public:
    // A base of its own, so the base's internal metric queries come back here.
    explicit ThumbStyle(const TTrackBar* bar)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), bar_(bar) {}
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        if (m == PM_SliderThickness || m == PM_SliderControlThickness) return bar_->ThumbLength();
        if (m == PM_SliderLength) return bar_->ThumbLength() / 2 + 3;
        return QProxyStyle::pixelMetric(m, opt, w);
    }
    // The groove is drawn as it looks with the thumb at its start, so that the style fills
    // none of it: a fill up to the thumb would read as a selection range.
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (cc != CC_Slider || !slider || !(slider->subControls & SC_SliderGroove))
            return QProxyStyle::drawComplexControl(cc, opt, p, w);
        QStyleOptionSlider groove = *slider;
        groove.subControls = SC_SliderGroove;
        groove.activeSubControls = SC_None;
        groove.sliderPosition = groove.sliderValue =
            slider->upsideDown ? slider->maximum : slider->minimum;
        QProxyStyle::drawComplexControl(cc, &groove, p, w);
        QStyleOptionSlider rest = *slider;
        rest.subControls &= ~SC_SliderGroove;
        QProxyStyle::drawComplexControl(cc, &rest, p, w);
    }

  private:
    const TTrackBar* bar_;
};

}  // namespace

TTrackBar::TTrackBar(TComponent* owner)
    : QSlider(Qt::Horizontal, nullptr), TWinControl(owner, this) {
    auto* style = new ThumbStyle(this);
    style->setParent(this);
    setStyle(style);
    SetParentColor(true);
    SetStyle(TBS_ENABLESELRANGE);
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(this, &QSlider::valueChanged, this, [this](int) { Dispatch(OnChange, this); });
    // Qt sends the move before the value follows it: the tip shows where the thumb went.
    QObject::connect(this, &QSlider::sliderMoved, this,
                     [this](int position) { ShowPositionTip(position); });
}

void TTrackBar::SetSelEnd(int v) {
    selEnd_ = v;
    update();
}

void TTrackBar::SetTickMarks(TTickMark t) {
    setTickPosition(t == TTickMark::tmTopLeft       ? QSlider::TicksAbove
                    : t == TTickMark::tmBottomRight ? QSlider::TicksBelow
                                                    : QSlider::TicksBothSides);
}

void TTrackBar::SetThumbLength(int v) {
    thumbLength_ = v;
    updateGeometry();
    update();
}

void TTrackBar::ShowPositionTip(int position) {
    if (PositionToolTip == TPositionToolTip::ptNone) return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.sliderPosition = position;
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QPoint at = PositionToolTip == TPositionToolTip::ptTop ? handle.topLeft() - QPoint(0, 28)
                                                                 : handle.bottomLeft();
    QToolTip::showText(mapToGlobal(at), QString::number(position), this);
}

void TTrackBar::paintEvent(QPaintEvent* e) {
    QSlider::paintEvent(e);
    if (!(Style() & TBS_ENABLESELRANGE) || selEnd_ <= minimum()) return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int span = groove.width();
    auto x = [&](int v) {
        return groove.left() + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span);
    };
    QPainter p(this);
    p.fillRect(QRect(x(minimum()), groove.center().y() - 2, x(selEnd_) - x(minimum()), 4),
               palette().color(QPalette::Highlight));
}

TStatusBar::TStatusBar(TComponent* owner) : QWidget(nullptr), TWinControl(owner, this) {
    InstallAccessibleControls();
}

void TStatusBar::UpdateAccessibleName() {
    QStringList texts;
    for (const TStatusPanel& panel : panels_)
        if (!panel.Text.trimmed().isEmpty()) texts << panel.Text.trimmed();
    // Qt tells assistive technology of the new name itself.
    setAccessibleName(texts.join(QStringLiteral("  ")));
}

void TStatusBar::AddPanel(int width) {
    panels_.push_back(TStatusPanel{width, QString()});
    update();
}

void TStatusBar::SetPanelWidth(int i, int width) {
    panels_.at(i).Width = width;
    update();
}

void TStatusBar::SetPanelText(int i, const QString& text) {
    if (panels_.at(i).Text == text) return;
    panels_.at(i).Text = text;
    update();
    UpdateAccessibleName();
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setFont(ToQFont(Font()));
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        // A bar narrower than the panels before the last leaves the last one no room.
        const int w = last ? std::max(0, width() - x) : panels_[i].Width;
        const QRect r(x, 0, w, height());
        // Each panel sunken in its own frame, a gap of the bar's face between neighbours;
        // styles such as Fusion draw no status bar item frames of their own.
        const QRect frame = r.adjusted(0, 1, -kPanelGap, 0);
        if (!frame.isEmpty()) qDrawShadePanel(&p, frame, palette(), true, 1);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   panels_[i].Text);
        x += w;
    }
}

}  // namespace vcl
