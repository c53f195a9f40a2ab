#pragma once

#include "CPoint.h"

// A rectangle whose left and top edges are inside and whose right and bottom edges are outside.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    friend bool operator==(const CRect&, const CRect&) = default;
};
