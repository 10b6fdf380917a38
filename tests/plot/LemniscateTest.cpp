#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "ExtendedPrint.h"
#include "X87.h"
#include "plot/Constants.h"
#include "plot/Lemniscate.h"
#include "plot/Val.h"

namespace {

// significand × 2^power, exactly.
Extended Scaled(std::uint64_t significand, std::int32_t power)
{
    return Extended::Round(false, significand, power, false);
}

Extended Number(const char16_t* text)
{
    Extended value;
    int code = -1;
    Val(text, value, code);
    EXPECT_EQ(code, 0);
    return value;
}

constexpr std::int32_t Cx = 272, Cy = 288;  // centre of the 545 x 577 surface

PixelPoint Pixel(std::int32_t a, double t)
{
    const CurvePoint p = LemniscatePoint(a, t);
    return ToPixel(p.x, p.y, Cx, Cy);
}

}  // namespace

TEST(Constants, SignificandsAndScales)
{
    EXPECT_EQ(PiValue.Significand(), 0xC90FDAA2922A7E48u);
    EXPECT_EQ(PiValue, Scaled(0xC90FDAA2922A7E48u, -62));
    EXPECT_EQ(ParamStep.Significand(), 0xB2B8C2579E5EA924u);
    EXPECT_EQ(ParamStep, Scaled(0xB2B8C2579E5EA924u, -67));
    // The nearest extended value to the decimal 3.141592654 / 36 ends in
    // ...A923: the step is one unit above it, since PiValue is not exactly
    // 3.141592654; 5 * PiValue is exact, so the step equals PiValue / 36.
    EXPECT_EQ(ParamStep, PiValue / Extended(36));
    EXPECT_EQ(Number(u"0.087266462611111111111111111").Significand(), 0xB2B8C2579E5EA923u);
    // The decimal the program reads, and the constant, are the same value.
    EXPECT_EQ(Number(u"3.141592654"), PiValue);
#if LEMNISKATA_HAVE_X87
    EXPECT_EQ(FromX87(3.141592654L), PiValue);
    EXPECT_EQ(FromX87(5.0L * 3.141592654L / 180.0L), ParamStep);
#endif
}

TEST(LemniscatePoint, PixelTable)
{
    struct Row {
        const char* name;
        std::int32_t a;
        double t;
        PixelPoint pixel;
    };
    const Row rows[] = {
        {"start after activation", 200, -70.0, {270, 286}},
        {"start after new input", 200, -90.0, {270, 286}},
        {"right vertex", 200, 1.0, {472, 288}},
        {"left vertex", 200, -1.0, {72, 288}},
        {"node", 200, 0.0, {272, 288}},
        // truncation toward zero keeps the offsets symmetric about the centre
        {"mirrored start", -200, -70.0, {274, 290}},
        {"off the surface, passed on unclipped", 1000, 0.5, {860, -64}},
        {"lower right", 150, 2.0, {360, 340}},
        {"zero scale", 0, -70.0, {272, 288}},
        {"zero scale at a vertex", 0, 1.0, {272, 288}},
        {"back at the node for large t", 200, 200.5, {272, 288}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Pixel(row.a, row.t), row.pixel);
    }
}

TEST(LemniscatePoint, ExactValues)
{
    const CurvePoint vertex = LemniscatePoint(200, 1.0);
    EXPECT_EQ(vertex.x, Extended(200));
    EXPECT_EQ(vertex.y, Extended(0));
    const CurvePoint left = LemniscatePoint(200, -1.0);
    EXPECT_EQ(left.x, Extended(-200));
    EXPECT_EQ(left.y, Extended(0));

    const CurvePoint far = LemniscatePoint(200, -70.0);
    EXPECT_NEAR(far.x.ToDouble(), -2.857, 0.001);
    EXPECT_NEAR(far.y.ToDouble(), 2.856, 0.001);

    const CurvePoint p = LemniscatePoint(1000, 0.5);
    EXPECT_NEAR(p.x.ToDouble(), 10000.0 / 17, 1e-9);
    EXPECT_NEAR(p.y.ToDouble(), 6000.0 / 17, 1e-9);
}

// Facts of the curve itself, checked over a spread of parameters: odd
// symmetry, the lemniscate's own equation and its bounds.
TEST(LemniscatePoint, GeometryOfTheCurve)
{
    for (double t = -6.0; t <= 6.0; t += 0.173) {
        SCOPED_TRACE(t);
        const CurvePoint p = LemniscatePoint(200, t);
        const CurvePoint m = LemniscatePoint(200, -t);
        EXPECT_EQ(m.x, -p.x);
        EXPECT_EQ(m.y, -p.y);
        const Extended r2 = p.x * p.x + p.y * p.y;
        EXPECT_NEAR((r2 * r2).ToDouble(), (Extended(200 * 200) * (p.x * p.x - p.y * p.y)).ToDouble(),
                    1e-6 * 200.0 * 200.0 * 200.0 * 200.0);
        EXPECT_LE(std::fabs(p.y.ToDouble()), 200.0 / (2 * std::sqrt(2.0)) + 1e-9);
        EXPECT_LE(std::fabs(p.x.ToDouble()), 200.0 + 1e-9);
    }
}

TEST(ToPixel, TruncatesTowardZero)
{
    const auto x = [](double v) { return Extended(v); };
    EXPECT_EQ(ToPixel(x(-2.857), x(2.857), Cx, Cy), (PixelPoint{270, 286}));
    EXPECT_EQ(ToPixel(x(2.856), x(-2.856), Cx, Cy), (PixelPoint{274, 290}));
    EXPECT_EQ(ToPixel(x(-0.999), x(0.999), Cx, Cy), (PixelPoint{Cx, Cy}));
}

TEST(ToPixel, WrapsModulo32Bits)
{
    // Far beyond any reachable state: the sum wraps instead of overflowing.
    const Extended zero;
    EXPECT_EQ(ToPixel(Extended(2147483647), zero, 272, 288).X, -2147483648 + 271);
    EXPECT_EQ(ToPixel(zero, Extended(-2147483647 - 1), 0, 288).Y, -2147483648 + 288);
    EXPECT_EQ(ToPixel(Extended(std::uint64_t{4294967296} + 5), zero, 0, 0).X, 5);  // only the low 32 bits count
    // Outside the 64-bit range the truncation gives the x87 "indefinite"
    // value, whose low 32 bits are zero.
    EXPECT_EQ(ToPixel(Extended(1e30), Extended(1e30), 10, 20), (PixelPoint{10, 20}));
    EXPECT_EQ(ToPixel(Extended::Infinity(), -Extended::Infinity(), 10, 20), (PixelPoint{10, 20}));
}

// With the extreme scales, every parameter the tracer can reach from -70 or
// -90 still lands within 32 bits without wrapping.
TEST(ToPixel, ExtremeScalesNeverWrapOnReachableStates)
{
    for (const std::int32_t a : {INT32_MAX, INT32_MIN}) {
        for (const double start : {-70.0, -90.0}) {
            SCOPED_TRACE(testing::Message() << "a=" << a << " from " << start);
            double t = start;
            for (int tick = 0; tick < 4000; ++tick) {
                const CurvePoint p = LemniscatePoint(a, t);
                const PixelPoint px = ToPixel(p.x, p.y, Cx, Cy);
                const std::int64_t wideX = Cx + TruncToInt64(p.x);
                const std::int64_t wideY = Cy - TruncToInt64(p.y);
                ASSERT_EQ(px.X, wideX) << "t=" << t;
                ASSERT_EQ(px.Y, wideY) << "t=" << t;
                t = (ParamStep + Extended(t)).ToDouble();
            }
        }
    }
}
