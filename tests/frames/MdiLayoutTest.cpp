/*
 * Checks three layout calculations on plain rectangles, with no window created: tiling, lining up
 * icons and cascading. Each has a table of cases whose rows hold the input and the expected
 * outcome, and a parameterised test body that runs once for each row. Icons and cascade steps are
 * compared with exact positions. Tiles are checked by properties, such as covering the area
 * without overlap, and a separate test fixes the exact edges of one uneven split.
 */
#include "platform/docview/frames/MdiLayout.h"
#include "support/GeometryPrinting.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <ostream>

namespace {

struct TileCase {
    const char* label;
    QRect area;
    int count;
    // The tiles of each column, left to right.
    std::vector<int> rowsPerColumn;
};

// gtest finds this overload by argument-dependent lookup and prints the label for a failing case,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TileCase& tileCase, std::ostream* out)
{
    *out << tileCase.label;
}

class Tiles : public ::testing::TestWithParam<TileCase> {};

struct IconCase {
    const char* label;
    QRect area;
    std::vector<QSize> sizes;
    std::vector<QPoint> positions;
};

void PrintTo(const IconCase& iconCase, std::ostream* out)
{
    *out << iconCase.label;
}

class Icons : public ::testing::TestWithParam<IconCase> {};

// gtest makes this part of the test's name, so labels must be unique within a table and hold only
// letters, digits and underscores.
std::string Label(const auto& info)
{
    return info.param.label;
}

const QRect kArea(0, 0, 300, 200);
// Offset from the origin, and neither two nor three columns nor rows share it out evenly.
const QRect kUnevenArea(10, 20, 301, 199);

} // namespace

TEST_P(Tiles, CoverTheAreaInColumnsOfRowsWithoutOverlapOrGap)
{
    const TileCase& c = GetParam();
    const std::vector<QRect> tiles = TileRects(c.area, c.count);
    ASSERT_EQ(int(tiles.size()), c.count);

    int covered = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FALSE(tiles[i].isEmpty()) << i;
        EXPECT_TRUE(c.area.contains(tiles[i])) << i;
        covered += tiles[i].width() * tiles[i].height();
        for (size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i << ", " << j;
    }
    // Tiles that stay inside the area and do not overlap can add up to its full size only if no
    // pixel is left over, so this sum rules out gaps.
    EXPECT_EQ(covered, c.area.width() * c.area.height());

    // Column by column: each column spans the area's height in rows one above the next, the
    // columns side by side, shares that differ by one at most.
    size_t first = 0;
    int left = c.area.left();
    for (size_t column = 0; column < c.rowsPerColumn.size(); ++column) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        const size_t end = first + size_t(c.rowsPerColumn[column]);
        ASSERT_LE(end, tiles.size());
        EXPECT_EQ(tiles[first].left(), left);
        EXPECT_LE(std::abs(tiles[first].width() - c.area.width() / int(c.rowsPerColumn.size())), 1);
        int top = c.area.top();
        for (size_t i = first; i < end; ++i) {
            EXPECT_EQ(tiles[i].left(), tiles[first].left()) << i;
            EXPECT_EQ(tiles[i].width(), tiles[first].width()) << i;
            EXPECT_EQ(tiles[i].top(), top) << i;
            EXPECT_LE(std::abs(tiles[i].height() - c.area.height() / c.rowsPerColumn[column]), 1) << i;
            // QRect::bottom() is top + height - 1, so the next row starts one below it: a tile at
            // 20 with height 99 has its bottom at 118 and the next top at 119.
            top = tiles[i].bottom() + 1;
        }
        EXPECT_EQ(top, c.area.bottom() + 1);
        left = tiles[first].right() + 1;
        first = end;
    }
    EXPECT_EQ(first, tiles.size());
    EXPECT_EQ(left, c.area.right() + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Tiles,
                         ::testing::Values(TileCase{"One", kArea, 1, {1}},
                                           TileCase{"Two", kArea, 2, {2}},
                                           TileCase{"Three", kArea, 3, {3}},
                                           TileCase{"Four", kArea, 4, {2, 2}},
                                           TileCase{"Five", kArea, 5, {2, 3}},
                                           TileCase{"Seven", kArea, 7, {3, 4}},
                                           TileCase{"FiveInAnUnevenArea", kUnevenArea, 5, {2, 3}},
                                           TileCase{"TenInAnUnevenArea", kUnevenArea, 10, {3, 3, 4}}),
                         Label<::testing::TestParamInfo<TileCase>>);

TEST(TileEdges, SplitAnUnevenAreaAtTheRoundedDownShares)
{
    // Five tiles make columns of two and three. The width 301 splits into 150 and 151, so the
    // second column starts at 10 + 150 = 160. The height 199 splits into 99 and 100, or into 66,
    // 66 and 67.
    EXPECT_EQ(TileRects(kUnevenArea, 5), (std::vector<QRect>{
                                             QRect(10, 20, 150, 99),
                                             QRect(10, 119, 150, 100),
                                             QRect(160, 20, 151, 66),
                                             QRect(160, 86, 151, 66),
                                             QRect(160, 152, 151, 67),
                                         }));
    EXPECT_TRUE(TileRects(kArea, 0).empty());
}

TEST_P(Icons, LineUpAlongTheBottomRowAfterRow)
{
    const IconCase& c = GetParam();
    EXPECT_EQ(IconPositions(c.area, c.sizes), c.positions);
}

// In DifferentHeights two icons take 200 of the 250 pixels and a third would reach 300, so it
// opens a new row. The first row's bottom is 300, giving tops of 250 and 270; its tallest icon is
// 50 high, so the next row's bottom is 250, giving tops of 230 and 210.
INSTANTIATE_TEST_SUITE_P(
    Table, Icons,
    ::testing::Values(
        IconCase{"OneRow", QRect(0, 0, 400, 300), {{100, 30}, {100, 30}, {100, 30}, {100, 30}},
                 {{0, 270}, {100, 270}, {200, 270}, {300, 270}}},
        // A row that ends exactly on the right edge is full; the next icon starts the row above.
        IconCase{"OverflowContinuesAbove", QRect(5, 10, 300, 200), {{100, 30}, {100, 30}, {100, 30}, {100, 30}},
                 {{5, 180}, {105, 180}, {205, 180}, {5, 150}}},
        // Icons of a row share its bottom; the row above starts on the tallest, not the last.
        IconCase{"DifferentHeights", QRect(0, 0, 250, 300), {{100, 50}, {100, 30}, {100, 20}, {60, 40}},
                 {{0, 250}, {100, 270}, {0, 230}, {100, 210}}},
        // Each icon then stands alone in its row, at the left edge.
        IconCase{"AreaNarrowerThanAnIcon", QRect(0, 0, 80, 300), {{100, 30}, {100, 30}, {100, 20}},
                 {{0, 270}, {0, 240}, {0, 220}}},
        IconCase{"None", QRect(0, 0, 80, 300), {}, {}}),
    Label<::testing::TestParamInfo<IconCase>>);

namespace {

struct CascadeCase {
    const char* label;
    QRect area;
    QSize size;
    // Empty when there is no window to step on from; the cascade then starts at the area's top
    // left corner.
    std::optional<QPoint> previous;
    QPoint next;
};

void PrintTo(const CascadeCase& cascadeCase, std::ostream* out)
{
    *out << cascadeCase.label;
}

class Cascade : public ::testing::TestWithParam<CascadeCase> {};

} // namespace

TEST_P(Cascade, GoesOneStepFurtherUntilTheWindowWouldLeaveTheArea)
{
    const CascadeCase& c = GetParam();
    EXPECT_EQ(NextCascadePosition(c.area, c.size, 20, c.previous), c.next);
}

// The step is 20 both ways. From (80, 80) a 200 x 100 window goes to (100, 100) and ends exactly
// at 300 x 200, which still fits. PastTheBottom and PastTheRight both step to (120, 120) and would
// end at (320, 220), beyond one edge each, so either edge alone sends the cascade back to the
// corner.
INSTANTIATE_TEST_SUITE_P(
    Table, Cascade,
    ::testing::Values(CascadeCase{"First", kArea, {200, 100}, std::nullopt, {0, 0}},
                      CascadeCase{"FirstInAnOffsetArea", kUnevenArea, {200, 100}, std::nullopt, {10, 20}},
                      CascadeCase{"Second", kArea, {200, 100}, QPoint(0, 0), {20, 20}},
                      // 300 x 200 holds a 200 x 100 window up to (100, 100).
                      CascadeCase{"LastThatFits", kArea, {200, 100}, QPoint(80, 80), {100, 100}},
                      CascadeCase{"PastTheBottom", QRect(0, 0, 400, 200), {200, 100}, QPoint(100, 100), {0, 0}},
                      CascadeCase{"PastTheRight", QRect(0, 0, 300, 400), {200, 100}, QPoint(100, 100), {0, 0}},
                      CascadeCase{"FromAWindowTheUserMovedAway", kArea, {200, 100}, QPoint(250, 10), {0, 0}},
                      CascadeCase{"LargerThanTheArea", kArea, {400, 300}, QPoint(0, 0), {0, 0}},
                      CascadeCase{"LargerThanTheOffsetArea", kUnevenArea, {400, 300}, QPoint(10, 20), {10, 20}}),
    Label<::testing::TestParamInfo<CascadeCase>>);
