#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

// The places of the document windows in the client area, for Cascade, Tile, Arrange Icons and
// new windows.

// count tiles that cover the area without overlap or gap: the integer square root of count
// columns of equal width, each split into rows of equal height, the last columns taking one
// tile more when the tiles do not share out evenly. Column by column, each from the top; none
// for a count below 1.
std::vector<QRect> TileRects(const QRect& area, int count);

// The top-left corners of icons of these sizes, in turn: side by side from the area's bottom
// left corner, each row's bottom on the area's bottom or on the top of the row's tallest icon
// below it. An icon that would reach past the right edge starts the next row above, unless it is
// the first of its row.
std::vector<QPoint> IconPositions(const QRect& area, const std::vector<QSize>& iconSizes);

// Where the next window of this size in a cascade goes: `step` further right and down than the
// previous one, or the area's top left corner for the first, and again for one that would reach
// past the area's right or bottom edge.
QPoint NextCascadePosition(const QRect& area, const QSize& size, int step, const std::optional<QPoint>& previous);
