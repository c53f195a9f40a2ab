/*
 * Computes window placements as plain geometry, without touching any window: a grid of tiles, rows
 * of icons filled from the bottom up, and the next step of a cascade. Nothing is kept between
 * calls, so the caller of the cascade has to pass in the previous position itself.
 */
#include "MdiLayout.h"

#include <algorithm>
#include <cmath>

std::vector<QRect> TileRects(const QRect& area, int count)
{
    std::vector<QRect> tiles;
    if (count < 1)
        return tiles;
    const int columns = std::max(1, int(std::sqrt(double(count))));
    for (int column = 0; column < columns; ++column) {
        // The remainder goes to the last columns, one tile each: a count of 5 gives 2 columns, the
        // first with 2 rows and the second with 3.
        const int rows = count / columns + (column >= columns - count % columns ? 1 : 0);
        // Each edge is placed by its share of the area, so that rounding leaves no gap.
        const int left = area.left() + area.width() * column / columns;
        const int right = area.left() + area.width() * (column + 1) / columns;
        for (int row = 0; row < rows; ++row) {
            const int top = area.top() + area.height() * row / rows;
            const int bottom = area.top() + area.height() * (row + 1) / rows;
            tiles.emplace_back(left, top, right - left, bottom - top);
        }
    }
    return tiles;
}

std::vector<QPoint> IconPositions(const QRect& area, const std::vector<QSize>& iconSizes)
{
    std::vector<QPoint> positions;
    int x = area.left();
    // QRect::bottom() is the last row inside the rectangle, so one more gives the edge that the
    // icons stand on.
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize& size : iconSizes) {
        // A row that is full continues above it.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        positions.emplace_back(x, bottom - size.height());
        x += size.width();
    }
    return positions;
}

QPoint NextCascadePosition(const QRect& area, const QSize& size, int step, const std::optional<QPoint>& previous)
{
    if (!previous)
        return area.topLeft();
    const QPoint next = *previous + QPoint(step, step);
    // The whole window must fit, not just its corner: with a step of 30 in an 800 by 600 area at
    // the origin, a 400 by 300 window after (300, 300) would end below the area and starts over at
    // (0, 0).
    return area.contains(QRect(next, size)) ? next : area.topLeft();
}
