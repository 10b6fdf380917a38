// The tracer on the layer's own bitmap, read back pixel by pixel. It needs
// no toolkit of its own: it runs on the null toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/TImage.h"
#include "plot/Constants.h"
#include "plot/Lemniscate.h"
#include "plot/Tracer.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFu, Black = 0xFF000000u;

std::uint32_t At(const TBitmap& bitmap, int x, int y) { return bitmap.Row(y)[x]; }

struct Segment {
    TPoint from, to;
    double startT;
};

// A real 545 x 577 drawing surface and the state that drives it.
class Tracer : public testing::Test {
protected:
    TImage image{nullptr};
    PlotState state;

    Tracer() { image.SetBounds(0, 0, 545, 577); }

    void Open(std::int32_t a, double t)
    {
        state.a = a;
        state.t = t;
        state.tUpper = (Extended(30) * PiValue / Extended(180)).ToDouble();
    }

    // Where the next segment will start, from the curve itself.
    TPoint Start() const
    {
        const CurvePoint p = LemniscatePoint(state.a, state.t);
        const PixelPoint px = ToPixel(p.x, p.y, 272, 288);
        return {px.X, px.Y};
    }

    std::vector<Segment> Run(int ticks)
    {
        std::vector<Segment> trace;
        for (int i = 0; i < ticks; ++i) {
            const Segment s{Start(), {}, state.t};
            TraceTick(state, image);
            trace.push_back({s.from, image.Canvas()->PenPos(), s.startT});
        }
        return trace;
    }
};

}  // namespace

TEST_F(Tracer, WorkedTraceFromMinus70)
{
    Open(200, -70.0);
    const std::vector<Segment> trace = Run(3200);

    struct Row {
        int tick;
        TPoint moveTo, lineTo;
    };
    const Row rows[] = {
        {1, {270, 286}, {270, 286}},   {39, {270, 286}, {269, 285}},  {780, {156, 218}, {150, 218}},
        {791, {73, 277}, {73, 293}},   {797, {145, 358}, {169, 356}}, {800, {214, 338}, {234, 324}},
        {803, {270, 290}, {287, 274}}, {814, {471, 278}, {471, 294}}, {826, {390, 358}, {384, 358}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tick);
        const Segment& s = trace[row.tick - 1];
        EXPECT_EQ(s.from, row.moveTo);
        EXPECT_EQ(s.to, row.lineTo);
        if (!(s.from == s.to)) {
            // The same tick again, alone on a clean surface: its pixels show
            // where the line really started, not just where it ended.
            TImage single(nullptr);
            single.SetBounds(0, 0, 545, 577);
            PlotState replay = state;
            replay.t = s.startT;
            TraceTick(replay, single);
            EXPECT_EQ(single.Canvas()->PenPos(), row.lineTo);
            // the 2-pixel pen square of the first point covers x-1..x, y-1..y
            EXPECT_EQ(single.Canvas()->Pixel(row.moveTo.X, row.moveTo.Y), clBlack);
            EXPECT_EQ(single.Canvas()->Pixel(row.moveTo.X - 1, row.moveTo.Y - 1), clBlack);
            const TBitmap& bitmap = *single.Bitmap();
            const int left = std::min(row.moveTo.X, row.lineTo.X) - 1, right = std::max(row.moveTo.X, row.lineTo.X);
            const int top = std::min(row.moveTo.Y, row.lineTo.Y) - 1, bottom = std::max(row.moveTo.Y, row.lineTo.Y);
            for (int y = 0; y < bitmap.Height(); ++y) {
                for (int x = 0; x < bitmap.Width(); ++x) {
                    if (At(bitmap, x, y) != White) {
                        ASSERT_TRUE(x >= left && x <= right && y >= top && y <= bottom) << x << "," << y;
                    }
                }
            }
        }
    }

    int nonZero = 0, lastNonZero = -1;
    for (int i = 0; i < int(trace.size()); ++i) {
        const Segment& s = trace[i];
        EXPECT_GE(s.to.X, 73);
        EXPECT_LE(s.to.X, 471);
        EXPECT_GE(s.to.Y, 218);
        EXPECT_LE(s.to.Y, 358);
        if (i > 0) {
            EXPECT_EQ(s.from, trace[i - 1].to) << "segments join up, tick " << i + 1;
        }
        if (!(s.from == s.to)) {
            ++nonZero;
            lastNonZero = i;
        }
    }
    EXPECT_EQ(nonZero, 246);
    ASSERT_GE(lastNonZero, 1);
    EXPECT_EQ(trace[lastNonZero].to, (TPoint{272, 288}));
    EXPECT_GT(trace[lastNonZero].startT, 200.0);
    EXPECT_LE(trace[lastNonZero - 1].startT, 200.0);  // the first start above 200
    EXPECT_EQ(image.Canvas()->Pen.Color, clBlack);
    EXPECT_EQ(image.Canvas()->Pen.Width, 2);
}

// The black pixels of a whole curve are exactly the 2-pixel footprints of its
// segments, worked out here apart from the canvas: at each step along the
// longer axis the nearest pixel across, halves away from the segment's start,
// the end point left out, and a 2 x 2 square up and left of each point.
TEST_F(Tracer, PixelsAfterAWholeCurve)
{
    Open(200, -70.0);
    const std::vector<Segment> trace = Run(3200);
    std::set<std::pair<int, int>> footprint;
    for (const Segment& s : trace) {
        const int dx = s.to.X - s.from.X, dy = s.to.Y - s.from.Y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int i = 0; i < steps; ++i) {
            const auto along = [&](int d) {  // i steps of d / steps, the half away from the start
                const double exact = std::abs(double(i) * d / steps);
                return (d < 0 ? -1 : 1) * int(std::floor(exact + 0.5));
            };
            const int x = s.from.X + along(dx), y = s.from.Y + along(dy);
            for (const int px : {x - 1, x})
                for (const int py : {y - 1, y})
                    footprint.insert({px, py});
        }
    }

    const TBitmap& bitmap = *image.Bitmap();
    std::set<std::pair<int, int>> black;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t p = At(bitmap, x, y);
            if (p == White)
                continue;
            ASSERT_EQ(p, Black) << x << "," << y;
            black.insert({x, y});
        }
    }
    EXPECT_GT(black.size(), 1000u);
    EXPECT_EQ(black, footprint);
}

TEST_F(Tracer, NegativeScaleTurnsThePictureHalfARevolution)
{
    Open(-200, -70.0);
    const std::vector<Segment> trace = Run(814);
    EXPECT_EQ(trace[0].from, (TPoint{274, 290}));
    EXPECT_EQ(trace[0].to, (TPoint{274, 290}));
    EXPECT_EQ(trace[790].from, (TPoint{471, 299}));
    EXPECT_EQ(trace[790].to, (TPoint{471, 283}));
    EXPECT_EQ(trace[813].from, (TPoint{73, 298}));
    EXPECT_EQ(trace[813].to, (TPoint{73, 282}));
}

TEST_F(Tracer, FirstTickFromMinus90)
{
    Open(200, -90.0);
    const std::vector<Segment> trace = Run(1);
    EXPECT_EQ(state.t, (Extended(-90.0) + ParamStep).ToDouble());
    EXPECT_NEAR(state.t, -89.9127, 1e-4);
    EXPECT_EQ(trace[0].from, (TPoint{270, 286}));
    EXPECT_EQ(trace[0].to, (TPoint{270, 286}));
}

// The step is added in extended precision and only the sum is rounded:
// from -70 the stored t first parts from plain double steps at tick 800,
// by one unit in the last place.
TEST_F(Tracer, ParameterAdvancesInExtendedPrecision)
{
    Open(200, -70.0);
    double plain = -70.0;
    const double step = ParamStep.ToDouble();
    for (int tick = 1; tick <= 800; ++tick) {
        TraceTick(state, image);
        plain = plain + step;
        if (tick < 800) {
            ASSERT_EQ(state.t, plain) << tick;
        }
    }
    EXPECT_NE(state.t, plain);
    EXPECT_TRUE(state.t == std::nextafter(plain, INFINITY) || state.t == std::nextafter(plain, -INFINITY));
}

TEST_F(Tracer, ClosedGateTouchesNothing)
{
    for (const double tUpper : {0.0, -0.0, -0.5}) {
        SCOPED_TRACE(tUpper);
        state = {-70.0, tUpper, 200};
        for (int i = 0; i < 5; ++i)
            TraceTick(state, image);
        EXPECT_FALSE(image.HasPicture());  // the surface is not even requested
        EXPECT_EQ(state.t, -70.0);
    }

    TCanvas* canvas = image.Canvas();
    canvas->Pen.Color = clYellow;
    canvas->Pen.Width = 1;
    canvas->MoveTo(3, 4);
    state = {-70.0, 0.0, 200};
    TraceTick(state, image);
    EXPECT_EQ(canvas->Pen.Color, clYellow);
    EXPECT_EQ(canvas->Pen.Width, 1);
    EXPECT_EQ(canvas->PenPos(), (TPoint{3, 4}));
}

TEST_F(Tracer, ZeroScaleDrawsNothingButStillAdvances)
{
    Open(0, -70.0);
    const std::vector<Segment> trace = Run(50);
    for (const Segment& s : trace) {
        EXPECT_EQ(s.from, (TPoint{272, 288}));
        EXPECT_EQ(s.to, (TPoint{272, 288}));
    }
    EXPECT_NEAR(state.t, -70.0 + 50 * 0.0872664626, 1e-6);
}

// A tracer that the rejected-entry path leaves running is the first to use
// the surface: it gets the white bitmap then.
TEST_F(Tracer, FirstUseCreatesTheWhiteBitmap)
{
    Open(200, -1.2);
    TraceTick(state, image);
    ASSERT_TRUE(image.HasPicture());
    EXPECT_EQ(image.Bitmap()->Width(), 545);
    EXPECT_EQ(image.Bitmap()->Height(), 577);
    EXPECT_EQ(At(*image.Bitmap(), 0, 0), White);
    EXPECT_EQ(image.Canvas()->Pixel(0, 0), clWhite);
}
