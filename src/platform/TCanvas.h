#pragma once
#include <cstdint>
#include <vector>

#include "platform/Colors.h"

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top belong to the rectangle, right and bottom do not.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

// A bitmap of the layer's own: 32-bit pixels 0xFFRRGGBB, row after row from
// the top, with no padding. Every toolkit shows it as it is.
class TBitmap {
public:
    TBitmap(int width, int height, std::uint32_t argb);
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* Data() const { return pixels_.data(); }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// Hears of what a canvas changes.
class TCanvasObserver {
public:
    // Some pixels of `rect` took another colour. An operation that paints
    // pixels in the colour they already have, or none at all (a zero-length
    // line, a line wholly outside), changes nothing and is not told.
    virtual void CanvasChanged(const TRect& rect) = 0;

protected:
    ~TCanvasObserver() = default;
};

// Draws on a 32-bit bitmap owned by someone else and tells its observer of
// every rectangle it changes. All pixel rules live here:
//  - LineTo paints from the current position up to, but not including, the
//    end point, in the direction of travel; a zero-length line paints nothing;
//  - a pen of width w paints a w x w square at each point of the line, offset
//    up and left by w / 2;
//  - FillRect paints columns Left..Right-1 and rows Top..Bottom-1;
//  - anything outside the bitmap is clipped, for any 32-bit coordinates.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap, TCanvasObserver* observer = nullptr);

    TPen Pen;
    TBrush Brush;

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void FillRect(const TRect& rect);

    TPoint PenPos() const { return penPos_; }
    // The pixel as 0x00BBGGRR.
    TColor Pixel(int X, int Y) const;

private:
    bool Paint(int l, int t, int r, int b, std::uint32_t argb);
    void Changed(const TRect& rect);

    TBitmap& bitmap_;
    TCanvasObserver* observer_;
    TPoint penPos_;
};
