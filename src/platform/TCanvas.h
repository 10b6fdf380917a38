#pragma once
#include <cstdint>
#include <functional>

#include "platform/Colors.h"

class QImage;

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

// Draws on a 32-bit bitmap owned by someone else and reports every rectangle
// it changes. All pixel rules live here:
//  - LineTo paints from the current position up to, but not including, the
//    end point, in the direction of travel; a zero-length line paints nothing;
//  - a pen of width w paints a w x w square at each point of the line, offset
//    up and left by w / 2;
//  - FillRect paints columns Left..Right-1 and rows Top..Bottom-1;
//  - anything outside the bitmap is clipped, for any 32-bit coordinates.
class TCanvas {
public:
    using ChangedFn = std::function<void(const TRect&)>;
    TCanvas(QImage& bitmap, ChangedFn changed);

    TPen Pen;
    TBrush Brush;

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void FillRect(const TRect& rect);

    TPoint PenPos() const { return penPos_; }
    // The pixel as 0x00BBGGRR.
    TColor Pixel(int X, int Y) const;

private:
    QImage& bitmap_;
    ChangedFn changed_;
    TPoint penPos_;
};
