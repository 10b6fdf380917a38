#include "platform/TCanvas.h"

#include <algorithm>
#include <cstdint>

namespace {

using i64 = std::int64_t;
using i128 = __int128;

struct Bounds {
    i64 left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;  // inclusive
    void Add(i64 l, i64 t, i64 r, i64 b)
    {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    bool Empty() const { return right < left; }
};

}  // namespace

TBitmap::TBitmap(int width, int height, std::uint32_t argb)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), argb)
{
}

TCanvas::TCanvas(TBitmap& bitmap, TCanvasObserver* observer) : bitmap_(bitmap), observer_(observer) {}

void TCanvas::Changed(const TRect& rect)
{
    if (observer_)
        observer_->CanvasChanged(rect);
}

void TCanvas::MoveTo(int X, int Y) { penPos_ = {X, Y}; }

void TCanvas::LineTo(int X, int Y)
{
    const TPoint from = penPos_;
    penPos_ = {X, Y};

    const i64 x0 = from.X, y0 = from.Y;
    const i64 dx = i64{X} - x0, dy = i64{Y} - y0;
    const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const i64 steps = std::max(adx, ady);  // the end point itself is step `steps`, left out
    if (steps == 0)
        return;

    const i64 w = std::max(Pen.Width, 1);
    const i64 lo = -(w / 2);  // square of w pixels from lo to lo + w - 1
    const i64 width = bitmap_.Width(), height = bitmap_.Height();
    const bool xMajor = adx >= ady;
    const i64 major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const i64 majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 aMinor = xMajor ? ady : adx;
    const i64 majorLimit = xMajor ? width : height;
    const i64 minorLimit = xMajor ? height : width;

    // Only the steps whose square can touch the bitmap along the major axis;
    // this keeps a line of two billion pixels down to a few hundred steps.
    const i64 first = -(lo + w - 1), last = majorLimit - 1 - lo;  // major coordinate range
    i64 iBegin, iEnd;
    if (majorSign > 0) {
        iBegin = first - major0;
        iEnd = last - major0;
    } else {
        iBegin = major0 - last;
        iEnd = major0 - first;
    }
    iBegin = std::max<i64>(iBegin, 0);
    iEnd = std::min<i64>(iEnd, steps - 1);

    const std::uint32_t argb = ColorToArgb(Pen.Color);
    Bounds dirty;
    for (i64 i = iBegin; i <= iEnd; ++i) {
        // Nearest minor coordinate, halves rounded away from the start.
        const i64 offset = static_cast<i64>((i128{2} * i * aMinor + steps) / (i128{2} * steps));
        const i64 major = major0 + majorSign * i;
        const i64 minor = minor0 + minorSign * offset;
        if (minor + lo + w - 1 < 0 || minor + lo > minorLimit - 1)
            continue;
        const i64 px = xMajor ? major : minor, py = xMajor ? minor : major;
        const i64 l = std::max<i64>(px + lo, 0), r = std::min<i64>(px + lo + w - 1, width - 1);
        const i64 t = std::max<i64>(py + lo, 0), b = std::min<i64>(py + lo + w - 1, height - 1);
        if (Paint(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r + 1), static_cast<int>(b + 1), argb))
            dirty.Add(l, t, r, b);
    }
    if (!dirty.Empty())
        Changed({int(dirty.left), int(dirty.top), int(dirty.right + 1), int(dirty.bottom + 1)});
}

void TCanvas::FillRect(const TRect& rect)
{
    const int l = std::max(rect.Left, 0), t = std::max(rect.Top, 0);
    const int r = std::min(rect.Right, bitmap_.Width()), b = std::min(rect.Bottom, bitmap_.Height());
    if (r <= l || b <= t)
        return;
    if (Paint(l, t, r, b, ColorToArgb(Brush.Color)))
        Changed({l, t, r, b});
}

// Paints columns l..r-1 of rows t..b-1, and tells whether any pixel was
// another colour before. A tracer that goes on drawing over its own line
// changes nothing, and nothing is then repainted or kept awake for it.
bool TCanvas::Paint(int l, int t, int r, int b, std::uint32_t argb)
{
    bool changed = false;
    for (int row = t; row < b; ++row) {
        auto* line = bitmap_.Row(row);
        for (int x = l; x < r; ++x) {
            changed |= line[x] != argb;
            line[x] = argb;
        }
    }
    return changed;
}

TColor TCanvas::Pixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= bitmap_.Width() || Y >= bitmap_.Height())
        return 0xFFFFFFFFu;  // outside: no colour
    const std::uint32_t p = bitmap_.Row(Y)[X];
    return TColor((p >> 16) & 0xFF) | (TColor((p >> 8) & 0xFF) << 8) | (TColor(p & 0xFF) << 16);
}
