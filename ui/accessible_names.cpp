#include "ui/accessible_names.h"

#include <QCoreApplication>

#include "app/lodraform.h"
#include "ui/colour_names.h"

using namespace vcl;

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Tform1", text);
}

}  // namespace

namespace lodra {

void NameControls(Tform1& form) {
    for (TShape* s : {form.Shape1,  form.Shape2,  form.Shape3,  form.Shape4,  form.Shape5,
                      form.Shape6,  form.Shape7,  form.Shape8,  form.Shape9,  form.Shape10,
                      form.Shape11, form.Shape12, form.Shape13, form.Shape14, form.Shape15,
                      form.Shape16, form.Shape17, form.Shape18, form.Shape19, form.Shape20,
                      form.Shape21, form.Shape22, form.Shape23, form.Shape24})
        s->SetAccessibleText([](const TShape& shape) { return ColourName(shape.Brush().Color); });
    TShape* const circles[10] = {form.circle0, form.circle1, form.circle2, form.circle3,
                                 form.circle4, form.circle5, form.circle6, form.circle7,
                                 form.circle8, form.circle9};
    for (int i = 0; i < 10; ++i) {
        circles[i]->SetAccessibleText([i](const TShape& shape) {
            return Tr(QT_TRANSLATE_NOOP("Tform1", "剰余 %1: %2"))  // residue %1: colour
                .arg(i)
                .arg(ColourName(shape.Brush().Color));
        });
    }
    form.rect1->SetAccessibleText([](const TShape& shape) {
        return Tr(QT_TRANSLATE_NOOP("Tform1", "背景: %1"))  // background: colour
            .arg(ColourName(shape.Brush().Color));
    });
    // The triangle grows downwards: the lower button adds a row.
    form.btnUp->setAccessibleName(Tr(QT_TRANSLATE_NOOP("Tform1", "段数を減らす")));   // fewer rows
    form.btnDwn->setAccessibleName(Tr(QT_TRANSLATE_NOOP("Tform1", "段数を増やす")));  // more rows
    // Qt's own boxes beside a label are named by it. (On Linux Qt names a combo box by its
    // value whatever it is given.)
    form.Edit1->setAccessibleName(form.Label14->Caption());
    form.TrackBar1->setAccessibleName(form.Label14->Caption());
    form.PImage->setAccessibleName(Tr(QT_TRANSLATE_NOOP("Tform1", "三角形の図")));  // the triangle
}

void DescribeReadout(Tform1& form) {
    // Qt tells assistive technology of the new description itself.
    form.PImage->setAccessibleDescription(form.Sbar->accessibleName());
}

}  // namespace lodra
