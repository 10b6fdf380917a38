// The pixel rules of the canvas and the image's bitmap, read back from the
// layer's own bitmap, on every toolkit.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/TCanvas.h"
#include "platform/TImage.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr std::uint32_t White = 0xFFFFFFFFu;

struct Surface : TCanvasObserver {
    TBitmap bitmap{20, 20, White};
    std::vector<TRect> changed;
    TCanvas canvas{bitmap, this};

    void CanvasChanged(const TRect& r) override { changed.push_back(r); }

    std::uint32_t At(int x, int y) const { return bitmap.Row(y)[x]; }

    Pixels Painted() const
    {
        Pixels painted;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (At(x, y) != White)
                    painted.insert({x, y});
        return painted;
    }
};

}  // namespace

// A one-pixel line covers its start and every point up to its end, which it
// leaves out whichever way it runs.
TEST(CanvasLineTo, EndPointLeftOutInEveryDirection)
{
    struct Row {
        const char* name;
        int dx, dy;
    };
    const Row directions[] = {{"right", 1, 0}, {"left", -1, 0}, {"down", 0, 1}, {"up", 0, -1}};
    for (const Row& dir : directions) {
        for (const int length : {0, 1, 6}) {
            SCOPED_TRACE(testing::Message() << dir.name << " length " << length);
            Surface s;
            s.canvas.MoveTo(10, 10);
            s.canvas.LineTo(10 + dir.dx * length, 10 + dir.dy * length);
            Pixels expected;
            for (int i = 0; i < length; ++i)
                expected.insert({10 + dir.dx * i, 10 + dir.dy * i});
            EXPECT_EQ(s.Painted(), expected);
            EXPECT_EQ(s.canvas.PenPos(), (TPoint{10 + dir.dx * length, 10 + dir.dy * length}));
        }
    }
}

// Sloped lines in every octant, each drawn both ways. At each step along the
// longer axis the line takes the nearest pixel across; a tie (half way) goes
// away from the start, so a line and its reverse can differ. Worked out by
// hand from (10, 10): from the start i = 0..3 along the long axis, the exact
// offset across is i * 2 / 4 = 0, 0.5, 1, 1.5, rounded 0, 1, 1, 2.
TEST(CanvasLineTo, SlopedLinesInEveryOctantBothWays)
{
    struct Row {
        TPoint from, to;
        Pixels pen1;
    };
    const Row rows[] = {
        // x-major, first and last octants
        {{10, 10}, {14, 12}, {{10, 10}, {11, 11}, {12, 11}, {13, 12}}},
        {{14, 12}, {10, 10}, {{14, 12}, {13, 11}, {12, 11}, {11, 10}}},
        {{10, 10}, {14, 8}, {{10, 10}, {11, 9}, {12, 9}, {13, 8}}},
        {{14, 8}, {10, 10}, {{14, 8}, {13, 9}, {12, 9}, {11, 10}}},
        {{10, 10}, {6, 12}, {{10, 10}, {9, 11}, {8, 11}, {7, 12}}},
        {{6, 12}, {10, 10}, {{6, 12}, {7, 11}, {8, 11}, {9, 10}}},
        {{10, 10}, {6, 8}, {{10, 10}, {9, 9}, {8, 9}, {7, 8}}},
        {{6, 8}, {10, 10}, {{6, 8}, {7, 9}, {8, 9}, {9, 10}}},
        // y-major
        {{10, 10}, {12, 14}, {{10, 10}, {11, 11}, {11, 12}, {12, 13}}},
        {{12, 14}, {10, 10}, {{12, 14}, {11, 13}, {11, 12}, {10, 11}}},
        {{10, 10}, {8, 14}, {{10, 10}, {9, 11}, {9, 12}, {8, 13}}},
        {{8, 14}, {10, 10}, {{8, 14}, {9, 13}, {9, 12}, {10, 11}}},
        {{10, 10}, {12, 6}, {{10, 10}, {11, 9}, {11, 8}, {12, 7}}},
        {{12, 6}, {10, 10}, {{12, 6}, {11, 7}, {11, 8}, {10, 9}}},
        {{10, 10}, {8, 6}, {{10, 10}, {9, 9}, {9, 8}, {8, 7}}},
        {{8, 6}, {10, 10}, {{8, 6}, {9, 7}, {9, 8}, {10, 9}}},
        // no ties: 0, 0.4, 0.8, 1.2, 1.6 across
        {{10, 10}, {15, 12}, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}}},
        {{15, 12}, {10, 10}, {{15, 12}, {14, 12}, {13, 11}, {12, 11}, {11, 10}}},
    };
    for (const Row& row : rows) {
        for (const int width : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "(" << row.from.X << "," << row.from.Y << ") to (" << row.to.X << ","
                                            << row.to.Y << "), pen " << width);
            Surface s;
            s.canvas.Pen.Width = width;
            s.canvas.MoveTo(row.from.X, row.from.Y);
            s.canvas.LineTo(row.to.X, row.to.Y);
            Pixels expected;
            for (const auto& [x, y] : row.pen1)  // a 2-pixel pen: the point and the three up and left of it
                for (int dy = 1 - width; dy <= 0; ++dy)
                    for (int dx = 1 - width; dx <= 0; ++dx)
                        expected.insert({x + dx, y + dy});
            EXPECT_EQ(s.Painted(), expected);
        }
    }
}

// The same for one 2-pixel line written out in full.
TEST(CanvasLineTo, TwoPixelPenSlopedLineInFull)
{
    Surface s;
    s.canvas.Pen.Width = 2;
    s.canvas.MoveTo(10, 10);
    s.canvas.LineTo(14, 12);
    EXPECT_EQ(s.Painted(),
              (Pixels{{9, 9},
                      {10, 9},
                      {9, 10},
                      {10, 10},  // (10, 10)
                      {10, 10},
                      {11, 10},
                      {10, 11},
                      {11, 11},  // (11, 11)
                      {11, 10},
                      {12, 10},
                      {11, 11},
                      {12, 11},  // (12, 11)
                      {12, 11},
                      {13, 11},
                      {12, 12},
                      {13, 12}}));  // (13, 12)
}

TEST(CanvasLineTo, Diagonal)
{
    Surface s;
    s.canvas.MoveTo(2, 2);
    s.canvas.LineTo(7, 7);
    EXPECT_EQ(s.Painted(), (Pixels{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
}

TEST(CanvasLineTo, WidePenPaintsASquareAtEachPoint)
{
    Surface s;
    s.canvas.Pen.Width = 2;
    s.canvas.MoveTo(5, 10);
    s.canvas.LineTo(9, 10);
    Pixels expected;
    for (int x = 4; x <= 8; ++x)
        for (int y = 9; y <= 10; ++y)
            expected.insert({x, y});
    EXPECT_EQ(s.Painted(), expected);
    ASSERT_EQ(s.changed.size(), 1u);
    EXPECT_EQ(s.changed[0], (TRect{4, 9, 9, 11}));  // exactly what was painted
}

TEST(CanvasLineTo, ColourAndPenPosition)
{
    Surface s;
    s.canvas.Pen.Color = clYellow;
    s.canvas.MoveTo(1, 1);
    EXPECT_TRUE(s.Painted().empty());  // MoveTo draws nothing
    s.canvas.LineTo(3, 1);
    EXPECT_EQ(s.canvas.Pixel(1, 1), clYellow);
    EXPECT_EQ(s.At(1, 1), 0xFFFFFF00u);  // clYellow as 0xAARRGGBB
    EXPECT_EQ(s.canvas.PenPos(), (TPoint{3, 1}));
    s.canvas.LineTo(3, 4);  // continues from the last end point
    EXPECT_EQ(s.canvas.Pixel(3, 1), clYellow);
    EXPECT_EQ(s.canvas.Pixel(3, 3), clYellow);
    EXPECT_EQ(s.canvas.Pixel(3, 4), clWhite);
}

// Coordinates anywhere in the 32-bit range are clipped, never wrapped, and a
// line two billion pixels long costs no more than one across the bitmap.
TEST(CanvasLineTo, ClipsFarOutCoordinates)
{
    Surface across;
    across.canvas.MoveTo(-2000000000, 7);
    across.canvas.LineTo(2000000000, 7);
    Pixels row;
    for (int x = 0; x < 20; ++x)
        row.insert({x, 7});
    EXPECT_EQ(across.Painted(), row);

    Surface down;
    down.canvas.MoveTo(5, INT32_MIN);
    down.canvas.LineTo(5, INT32_MAX);
    EXPECT_EQ(down.Painted().size(), 20u);

    Surface outside;
    outside.canvas.MoveTo(860, -64);
    outside.canvas.LineTo(INT32_MAX, INT32_MIN);
    EXPECT_TRUE(outside.Painted().empty());
    EXPECT_TRUE(outside.changed.empty());

    // Steep line entering from far above: the visible part still follows the
    // line through its true end points.
    Surface steep;
    steep.canvas.MoveTo(0, -1000000);
    steep.canvas.LineTo(19, 1000000);  // crosses the bitmap around x = 9 or 10
    for (const auto& [x, y] : steep.Painted())
        EXPECT_TRUE(x == 9 || x == 10) << x << "," << y;
}

TEST(CanvasFillRect, RightAndBottomEdgesExcluded)
{
    Surface s;
    s.canvas.Brush.Color = clRed;
    s.canvas.FillRect({2, 3, 6, 8});
    Pixels expected;
    for (int x = 2; x < 6; ++x)
        for (int y = 3; y < 8; ++y)
            expected.insert({x, y});
    EXPECT_EQ(s.Painted(), expected);
    EXPECT_EQ(s.canvas.Pixel(2, 3), clRed);
    ASSERT_EQ(s.changed.size(), 1u);
    EXPECT_EQ(s.changed[0], (TRect{2, 3, 6, 8}));

    const TPoint before = s.canvas.PenPos();
    s.canvas.Brush.Color = clWhite;
    s.canvas.FillRect({-100, -100, 1000, 1000});  // clipped to the whole bitmap
    EXPECT_TRUE(s.Painted().empty());
    EXPECT_EQ(s.changed.back(), (TRect{0, 0, 20, 20}));
    EXPECT_EQ(s.canvas.PenPos(), before);  // the brush only

    s.canvas.FillRect({5, 5, 5, 9});  // empty
    EXPECT_EQ(s.changed.size(), 2u);
}

// The observer hears only of pixels that took another colour: an operation
// that paints nothing, or paints pixels the colour they have, changes
// nothing. Its rectangle bounds the changed pixels, not the painted ones.
TEST(CanvasObserver, OnlyPixelsThatTakeAnotherColourAreChanges)
{
    Surface s;
    s.canvas.MoveTo(3, 3);
    s.canvas.LineTo(3, 3);  // zero length
    s.canvas.MoveTo(-60, -60);
    s.canvas.LineTo(-50, -50);  // wholly outside
    s.canvas.FillRect({5, 5, 5, 9});  // empty
    s.canvas.Brush.Color = clWhite;
    s.canvas.FillRect({0, 0, 20, 20});  // white on white
    EXPECT_TRUE(s.changed.empty());
    EXPECT_TRUE(s.Painted().empty());

    s.canvas.Brush.Color = clBlack;
    s.canvas.FillRect({0, 0, 2, 1});
    EXPECT_EQ(s.changed, (std::vector<TRect>{{0, 0, 2, 1}}));
    s.canvas.FillRect({0, 0, 2, 1});
    EXPECT_EQ(s.changed.size(), 1u) << "black on black";

    s.canvas.Pen.Color = clBlack;
    s.canvas.MoveTo(0, 0);
    s.canvas.LineTo(2, 0);  // over the black pixels only
    EXPECT_EQ(s.changed.size(), 1u);
    s.canvas.MoveTo(0, 0);
    s.canvas.LineTo(6, 0);  // on over (2, 0) .. (5, 0)
    ASSERT_EQ(s.changed.size(), 2u);
    EXPECT_EQ(s.changed.back(), (TRect{2, 0, 6, 1}));
    s.canvas.Pen.Color = clRed;
    s.canvas.MoveTo(0, 0);
    s.canvas.LineTo(6, 0);
    EXPECT_EQ(s.changed.back(), (TRect{0, 0, 6, 1})) << "another colour changes them all";
}

// No bitmap until the canvas is first asked for; then a white one of the
// control's size, which the control's later sizes leave alone.
TEST(Image, BitmapAppearsOnFirstCanvasRequestAndKeepsItsSize)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 545, 577);
    EXPECT_FALSE(image.HasPicture());
    EXPECT_EQ(image.Bitmap(), nullptr);
    EXPECT_EQ(image.ClientWidth(), 545);
    EXPECT_EQ(image.ClientHeight(), 577);

    TCanvas* canvas = image.Canvas();
    ASSERT_TRUE(image.HasPicture());
    EXPECT_EQ(image.Canvas(), canvas);
    const TBitmap& bitmap = *image.Bitmap();
    EXPECT_EQ(bitmap.Width(), 545);
    EXPECT_EQ(bitmap.Height(), 577);
    for (const auto& [x, y] : {std::pair{0, 0}, {544, 576}, {272, 288}})
        EXPECT_EQ(bitmap.Row(y)[x], White);

    image.SetBounds(0, 0, 100, 100);
    EXPECT_EQ(image.Bitmap()->Width(), 545);  // never resized
    EXPECT_EQ(image.Bitmap()->Height(), 577);

    canvas->Pen.Color = clRed;
    canvas->MoveTo(10, 500);
    canvas->LineTo(200, 500);
    EXPECT_EQ(image.Bitmap()->Row(500)[150], 0xFFFF0000u) << "drawing beyond the control's new size";
}
