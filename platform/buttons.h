#pragma once
// Speed buttons: flat, take no focus, show a glyph of NumGlyphs images side by side
// (up, disabled, down, held) and a caption.
#include <QWidget>

#include "platform/component.h"
#include "platform/graphics.h"

namespace vcl {

class TSpeedButton : public QWidget, public TControl {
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

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

  private:
    QString caption_;
    int numGlyphs_ = 1;
    TBitmap glyph_;
    bool down_ = false;
    bool hover_ = false;
};

}  // namespace vcl
