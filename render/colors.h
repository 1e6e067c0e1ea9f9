#pragma once
// Colour words 0x00BBGGRR and the brightness test that picks white or black text.
#include <cstdint>

namespace lodra {

// Dark when G + B / 4 + R / 2 < 232 (integer divisions); the high byte is ignored.
constexpr bool IsDarkColor(uint32_t c) {
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return g + b / 4 + r / 2 < 232;
}

}  // namespace lodra
