/*
 * Translates Qt key numbers into virtual-key codes, with 0 for keys outside the handled set.
 */
#include "platform/keys.h"

#include <Qt>

namespace vcl {

uint16_t VirtualKeyFromQt(int qtKey) {
    // Qt numbers these keys by their ASCII character, Key_A being 0x41, so the value passes
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        default:
            return 0;
    }
}

}  // namespace vcl
