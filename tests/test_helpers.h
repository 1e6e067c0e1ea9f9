#pragma once
// Small helpers that several test files share.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/component.h"

// A control of `owner` placed on `parent`.
template <class C>
C* Add(vcl::TComponent* owner, vcl::TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new C(owner);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    return c;
}

// The largest difference of one colour channel between two colour words.
inline int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)));
    return d;
}
