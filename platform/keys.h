#pragma once
// Virtual-key codes, the numbers the window's key messages carry.
#include <cstdint>

namespace vcl {

constexpr uint16_t VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
                   VK_ESCAPE = 0x1B, VK_SPACE = 0x20;

// The code of a Qt key: letters and digits by their upper-case character, the keys above
// by name; 0 for the rest, which the window does not tell apart.
uint16_t VirtualKeyFromQt(int qtKey);

}  // namespace vcl
