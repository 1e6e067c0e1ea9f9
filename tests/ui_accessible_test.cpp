// What assistive technology reads of the window through Qt's accessibility: the role and
// name of every painted control, names that follow the colours and the readout, and the
// press action. (Qt hands change events on only to a live bridge: the AT-SPI end-to-end
// test hears them.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "cells.h"
#include "form_fixture.h"
#include "window_mouse.h"

namespace {

QAccessibleInterface* Of(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

QString Name(QWidget* w) {
    return Of(w)->text(QAccessible::Name);
}

class AccessibleTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
    }
    std::unique_ptr<Tform1> form;
};

struct RoleCase {
    const char* control;
    QAccessible::Role role;
    const char* name;
};

// The names as the window's own language writes them; colours worked out from the
// palette's RGB values by eye, not from the program's table.
const RoleCase kRoles[] = {
    {"Shape1", QAccessible::Button, "赤"},         {"Shape8", QAccessible::Button, "青"},
    {"Shape4", QAccessible::Button, "黒"},         {"Shape10", QAccessible::Button, "白"},
    {"Shape16", QAccessible::Button, "黄色"},      {"Shape2", QAccessible::Button, "灰色"},
    {"circle0", QAccessible::Button, "剰余 0: 白"}, {"circle9", QAccessible::Button, "剰余 9: 白"},
    {"rect1", QAccessible::Button, "背景: 白"},     {"BtnCopy", QAccessible::Button, "copy"},
    {"btnUp", QAccessible::Button, "段数を減らす"}, {"btnDwn", QAccessible::Button, "段数を増やす"},
    {"btninit", QAccessible::Button, "初期化"},     {"PImage", QAccessible::Graphic, "三角形の図"},
    {"Sbar", QAccessible::StatusBar, ""},          {"Edit1", QAccessible::EditableText, "段 数"},
    {"TrackBar1", QAccessible::Slider, "段 数"},
};

TEST_F(AccessibleTest, EveryPaintedControlHasItsRoleAndName) {
    for (const RoleCase& c : kRoles) {
        SCOPED_TRACE(c.control);
        auto* w = dynamic_cast<QWidget*>(form->FindComponent(c.control));
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* a = Of(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(Of(form->btninit)->text(QAccessible::Description), QString::fromUtf8("色の初期化"));
}

TEST_F(AccessibleTest, AllTwentyFourSwatchesHaveNamesOfTheirOwn) {
    QStringList names;
    for (int i = 1; i <= 24; ++i) {
        auto* s = dynamic_cast<vcl::TShape*>(form->FindComponent(QString("Shape%1").arg(i)));
        ASSERT_NE(s, nullptr);
        const QString n = Name(s);
        EXPECT_FALSE(n.isEmpty() || n.startsWith('#')) << i << ": " << n.toStdString();
        names << n;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 24);
}

TEST_F(AccessibleTest, SlotNamesFollowTheirColours) {
    form->ModeColor[3] = 0x000000FF;
    form->ModeColor[10] = 0x00000000;
    form->Redraw();
    EXPECT_EQ(Name(form->circle3), QString::fromUtf8("剰余 3: 赤"));
    EXPECT_EQ(Name(form->rect1), QString::fromUtf8("背景: 黒"));
    EXPECT_EQ(Name(form->circle4), QString::fromUtf8("剰余 4: 白"));
}

TEST_F(AccessibleTest, ThePictureDescribesTheCellUnderThePointer) {
    WindowMouse mouse{form.get()};
    mouse.Move(mouse.At(form->PImage, CellPixel(*form, 5, 2)));
    const QString readout = QString::fromUtf8("( n , r ) = ( 5 , 2 )  nCr=10 , nCr ≡ 2 (mod 4)");
    EXPECT_EQ(Of(form->PImage)->text(QAccessible::Description), readout);
    EXPECT_EQ(Name(form->Sbar), readout);
    mouse.Move(mouse.At(form->PImage, QPoint(3, 3)));
    EXPECT_EQ(Of(form->PImage)->text(QAccessible::Description), QString());
    EXPECT_EQ(Name(form->Sbar), QString());
}

TEST_F(AccessibleTest, ButtonsAndShapesOfferPressAsTheirKeysDo) {
    QAccessibleActionInterface* up = Of(form->btnUp)->actionInterface();
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(up->actionNames().contains(QAccessibleActionInterface::pressAction()));
    up->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->LineNo, 5) << "the upper button takes a row away";

    // Pressing a swatch and then a slot is the key's pick-up and drop.
    Of(form->Shape1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form->Shape1->Marked());
    Of(form->circle2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->ModeColor[2], 0x000000FFu);
    EXPECT_TRUE(Of(form->circle2)->state().focusable);
    EXPECT_FALSE(Of(form->Label4)->state().focusable);
}

}  // namespace
