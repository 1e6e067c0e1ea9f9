/*
 * Lets the keyboard do what dragging colours with the mouse does. Arrows move the focus within a
 * group of shapes, Space or Enter picks a shape up, and the same keys on another shape drop it
 * there through the form's own drag handlers. The handlers of all the shapes share one ColourKeys,
 * so a shape picked up in one group can be dropped in the other.
 */
#include "ui/keyboard.h"

#include <QApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/lodraform.h"

using namespace vcl;

namespace {

// Shapes the arrows move through, row by row, `columns` a row.
struct KeyGroup {
    std::vector<TShape*> shapes;
    int columns;
};

struct ColourKeys {
    std::vector<KeyGroup> groups;
    TShape* held = nullptr;  // the shape picked up, if any

    void Release() {
        if (held) held->SetMarked(false);
        held = nullptr;
    }
    bool Owns(const QWidget* w) const {
        for (const KeyGroup& g : groups)
            if (std::find(g.shapes.begin(), g.shapes.end(), w) != g.shapes.end()) return true;
        return false;
    }
};

// The index `key` moves to from `i`, or i where the arrow leads out of the group.
int Step(const KeyGroup& g, int i, int key) {
    // With 24 shapes in 6 columns, Right from 5 stays at the row's end, and Down from 20 would
    // reach 26, past the last, so it stays too. In a single column Left and Right do nothing.
    const int n = static_cast<int>(g.shapes.size());
    int to = i;
    if (key == Qt::Key_Left && i % g.columns > 0) to = i - 1;
    if (key == Qt::Key_Right && i % g.columns < g.columns - 1) to = i + 1;
    if (key == Qt::Key_Up) to = i - g.columns;
    if (key == Qt::Key_Down) to = i + g.columns;
    return to >= 0 && to < n ? to : i;
}

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down;
}

// The mouse's drop on `target` and the end of the drag from `source`, in that order,
// with Ctrl as the key that dropped it had it.
void Drop(Tform1& form, TShape* source, TShape* target, bool copy) {
    // CtrlOn is set just for the two handlers and then put back, so the form's own record of the
    // key is unchanged.
    const bool ctrl = form.CtrlOn;
    form.CtrlOn = copy;
    form.Image0DragDrop(target, source, 0, 0);
    form.Image0enddrag(source, target, 0, 0);
    form.CtrlOn = ctrl;
}

bool ColourKey(Tform1& form, ColourKeys& keys, KeyGroup& group, TShape* shape, int key,
               Qt::KeyboardModifiers mods) {
    const auto at = std::find(group.shapes.begin(), group.shapes.end(), shape);
    const int i = static_cast<int>(at - group.shapes.begin());
    if (IsArrow(key)) {
        TShape* next = group.shapes[Step(group, i, key)];
        if (next != shape) {
            // The Tab stop travels with the focus, so that Tab returns to the shape the arrows
            // last reached.
            next->SetTabStop(true);
            next->setFocus(Qt::TabFocusReason);
            shape->SetTabStop(false);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        // With nothing held, Escape is reported as not handled.
        if (!keys.held) return false;
        keys.Release();
        return true;
    }
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (!keys.held) {
        keys.held = shape;
        shape->SetMarked(true);
        return true;
    }
    // Copied first, because Release clears held. The mark is gone before the drop runs, and a
    // second press on the same shape drops it on itself.
    TShape* source = keys.held;
    keys.Release();
    Drop(form, source, shape, (mods & Qt::ControlModifier) != 0);
    return true;
}

}  // namespace

namespace lodra {

void BindKeyboard(Tform1& form) {
    auto keys = std::make_shared<ColourKeys>();
    std::vector<TShape*> palette = {
        form.Shape1,  form.Shape2,  form.Shape3,  form.Shape4,  form.Shape5,  form.Shape6,
        form.Shape7,  form.Shape8,  form.Shape9,  form.Shape10, form.Shape11, form.Shape12,
        form.Shape13, form.Shape14, form.Shape15, form.Shape16, form.Shape17, form.Shape18,
        form.Shape19, form.Shape20, form.Shape21, form.Shape22, form.Shape23, form.Shape24};
    // As the grid shows them: row by row, left to right.
    std::sort(palette.begin(), palette.end(), [](const TShape* a, const TShape* b) {
        return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
    });
    // The columns are the shapes level with the first one, so this needs the sort above and an
    // equal Top across a row.
    const int paletteColumns = static_cast<int>(
        std::count_if(palette.begin(), palette.end(),
                      [&](const TShape* s) { return s->Top() == palette.front()->Top(); }));
    keys->groups.push_back({palette, paletteColumns});
    keys->groups.push_back({{form.circle0, form.circle1, form.circle2, form.circle3, form.circle4,
                             form.circle5, form.circle6, form.circle7, form.circle8, form.circle9,
                             form.rect1},
                            1});
    for (size_t g = 0; g < keys->groups.size(); ++g) {
        keys->groups[g].shapes.front()->SetTabStop(true);
        for (TShape* s : keys->groups[g].shapes) {
            s->OnKey = [&form, keys, g](TShape* sender, int key, Qt::KeyboardModifiers mods) {
                return ColourKey(form, *keys, keys->groups[g], sender, key, mods);
            };
        }
    }
    // Moving the focus between the two groups keeps the held shape; moving it anywhere else, or
    // out of the program, where now is null, lets it go.
    QObject::connect(qApp, &QApplication::focusChanged, &form, [keys](QWidget*, QWidget* now) {
        if (!keys->Owns(now)) keys->Release();
    });

    // Each call puts its second widget right after its first, so the pairs run in order to form
    // one chain.
    QWidget::setTabOrder(form.Edit1, form.btnUp);
    QWidget::setTabOrder(form.btnUp, form.btnDwn);
    QWidget::setTabOrder(form.btnDwn, form.TrackBar1);
    QWidget::setTabOrder(form.TrackBar1, form.BtnCopy);
    QWidget::setTabOrder(form.BtnCopy, form.btninit);
}

}  // namespace lodra
