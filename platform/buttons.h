#pragma once
// Speed buttons: flat, show a glyph of NumGlyphs images side by side (up, disabled, down,
// held) and a caption. A click takes no focus; Tab does, and then Space and Enter press
// the button and a focus frame shows. Assistive technology sees a push button.
#include <QWidget>

#include "platform/accessible.h"
#include "platform/component.h"
#include "platform/graphics.h"

namespace vcl {

class TSpeedButton : public QWidget, public TControl, public TAccessibleControl {
  public:
    explicit TSpeedButton(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool Flat = false;
    int NumGlyphs() const { return numGlyphs_; }  // for the tests
    void SetNumGlyphs(int n);
    const TBitmap& Glyph() const { return glyph_; }
    // The button keeps its own copy.
    void SetGlyph(const TBitmap& b);
    // The image of one state, with the colour of its bottom-left pixel made transparent.
    QImage GlyphImage(int index) const;

    TNotifyEvent OnClick;
    // Runs the click as a user's release over the button would.
    void Click();

    QAccessible::Role AccessibleRole() const override { return QAccessible::Button; }
    std::function<void()> AccessiblePress() override;
    QString AccessibleFallbackName() const override { return caption_; }
    bool AccessibleFocusable() const override { return focusPolicy() != Qt::NoFocus; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QString caption_;
    int numGlyphs_ = 1;
    TBitmap glyph_;
    bool down_ = false;
    bool hover_ = false;
};

}  // namespace vcl
