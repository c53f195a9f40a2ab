/*
 * Holds a pair of integer coordinates, zero by default and compared memberwise.
 */
#pragma once

struct CPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const CPoint&, const CPoint&) = default;
};
