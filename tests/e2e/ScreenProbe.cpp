// Reads a screenshot of the real window and answers the questions the
// end-to-end cases ask about it. Every expected pixel is derived here from the
// curve's equations and the drawing area's geometry, never from the program.
//
//   ScreenProbe pixel   SHOT X Y              prints the colour as rrggbb
//   ScreenProbe uniform SHOT X Y W H RRGGBB   exit 0 when every pixel has that colour
//   ScreenProbe extent  SHOT X Y W H RRGGBB   prints "count left top right bottom" of the pixels
//                                             of that colour, or of any other with !RRGGBB;
//                                             "0 -1 -1 -1 -1" when there are none
//   ScreenProbe marks   SHOT X Y W H GAP      prints "left right" for each run of columns that hold
//                                             a pixel other than the region's commonest colour,
//                                             runs fewer than GAP columns apart counted as one
//   ScreenProbe drawing SHOT X Y A T0 [W H]   checks the drawing area whose top-left is (X, Y),
//                                             545 x 577 unless W x H is given (a window scaled
//                                             to its desktop's DPI): exit 0 when the whole curve
//                                             is drawn, 3 while it is still growing, 4 when the
//                                             area is not shown (less than half of it white),
//                                             1 when a pixel breaks a rule
//
// Coordinates of the answers are relative to (X, Y).

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

int AreaWidth = 545;
int AreaHeight = 577;
int CentreX = AreaWidth / 2;  // 272
int CentreY = AreaHeight / 2;  // 288
constexpr int AxisMargin = 10;

constexpr QRgb White = 0xffffff;
constexpr QRgb Yellow = 0xffff00;
constexpr QRgb Black = 0x000000;

// How far a painted pixel may lie from the segment it belongs to: a pen two
// pixels wide reaches one pixel from the centre line, and where its end is
// squared off and the rasteriser puts the odd half pixel it reaches up to one
// more. Taking a wrong scale by 1 in 200 already puts pixels beyond it.
constexpr double PenReach = 2.0;

struct Point {
    int x;
    int y;
};

[[noreturn]] void Usage()
{
    std::fprintf(stderr,
                 "usage: ScreenProbe pixel SHOT X Y\n"
                 "       ScreenProbe uniform SHOT X Y W H RRGGBB\n"
                 "       ScreenProbe extent SHOT X Y W H [!]RRGGBB\n"
                 "       ScreenProbe marks SHOT X Y W H GAP\n"
                 "       ScreenProbe drawing SHOT X Y A T0 [W H]\n");
    std::exit(2);
}

QImage Load(const char* path)
{
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QRgb ParseColour(const char* text) { return static_cast<QRgb>(std::strtoul(text, nullptr, 16)); }

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

// The vertices of the traced curve from T0 on, five degrees of t per segment,
// mapped to pixels by truncation: X = 272 + trunc(x), Y = 288 - trunc(y). Past
// t = 2000 every vertex is the centre, so the list stops there. Repeated
// vertices are dropped: they draw nothing new.
std::vector<Point> CurveVertices(int a, long double t0)
{
    const long double step = 5.0L * 3.141592654L / 180.0L;
    std::vector<Point> points;
    for (long double t = t0; t < 2000.0L; t += step) {
        const long double t2 = t * t;
        const long double q = 1.0L + t2 * t2;
        const long double x = a * t * (1.0L + t2) / q;
        const long double y = a * t * (1.0L - t2) / q;
        const Point p{CentreX + static_cast<int>(std::trunc(x)), CentreY - static_cast<int>(std::trunc(y))};
        if (points.empty() || points.back().x != p.x || points.back().y != p.y)
            points.push_back(p);
    }
    return points;
}

double DistanceToSegment(double px, double py, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double s = length2 == 0 ? 0 : ((px - a.x) * dx + (py - a.y) * dy) / length2;
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(px - (a.x + s * dx), py - (a.y + s * dy));
}

bool OnAxis(int x, int y)
{
    const bool horizontal = y == CentreY && x >= AxisMargin && x <= AreaWidth - AxisMargin - 1;
    const bool vertical = x == CentreX && y >= AxisMargin && y <= AreaHeight - 1;
    return horizontal || vertical;
}

int Drawing(const QImage& shot, int ox, int oy, int a, long double t0)
{
    if (ox < 0 || oy < 0 || ox + AreaWidth > shot.width() || oy + AreaHeight > shot.height()) {
        std::printf("drawing area (%d,%d) is not on the screen\n", ox, oy);
        return 1;
    }
    auto pixel = [&](int x, int y) { return At(shot, ox + x, oy + y); };

    // Whatever is drawn, most of the area stays white. A window that is not
    // on the screen (not yet mapped, or gone) leaves Xvfb's black there, and
    // that is no drawing at all, let alone a finished one.
    long white = 0;
    for (int y = 0; y < AreaHeight; ++y)
        for (int x = 0; x < AreaWidth; ++x)
            white += pixel(x, y) == White;
    if (white * 2 < long{AreaWidth} * AreaHeight) {
        std::printf("the drawing area is not shown: %ld of %d pixels are white, (0,0) is %06x\n", white,
                    AreaWidth * AreaHeight, pixel(0, 0));
        return 4;
    }

    int faults = 0;
    auto fault = [&](const char* rule, int x, int y) {
        if (++faults <= 10)
            std::printf("(%d,%d) is %06x: %s\n", x, y, pixel(x, y), rule);
    };

    // Ends of the axes: each starts ten pixels inside the left and top edges; the
    // horizontal one stops ten pixels short of the right edge, the vertical one
    // runs down to the last row.
    const struct {
        int x, y;
        QRgb colour;
        const char* rule;
    } ends[] = {
        {AxisMargin, CentreY, Yellow, "left end of the horizontal axis"},
        {AreaWidth - AxisMargin - 1, CentreY, Yellow, "right end of the horizontal axis"},
        {CentreX, AxisMargin, Yellow, "top end of the vertical axis"},
        {CentreX, AreaHeight - 1, Yellow, "vertical axis reaches the bottom row"},
        {AxisMargin - 1, CentreY, White, "left of the horizontal axis"},
        {AreaWidth - AxisMargin, CentreY, White, "right of the horizontal axis"},
        {CentreX, AxisMargin - 1, White, "above the vertical axis"},
    };
    for (const auto& end : ends)
        if (pixel(end.x, end.y) != end.colour)
            fault(end.rule, end.x, end.y);

    const std::vector<Point> vertices = CurveVertices(a, t0);
    std::vector<Point> black;
    for (int y = 0; y < AreaHeight; ++y) {
        for (int x = 0; x < AreaWidth; ++x) {
            const QRgb c = pixel(x, y);
            if (c == Black) {
                black.push_back({x, y});
            } else if (c == Yellow) {
                if (!OnAxis(x, y))
                    fault("yellow off the axes", x, y);
            } else if (c != White) {
                fault("neither white, yellow nor black", x, y);
            } else if (OnAxis(x, y)) {
                fault("white on an axis", x, y);
            }
        }
    }
    for (const Point& p : black) {
        bool near = vertices.size() == 1 && std::hypot(p.x - vertices[0].x, p.y - vertices[0].y) <= PenReach;
        for (size_t i = 1; i < vertices.size() && !near; ++i)
            near = DistanceToSegment(p.x, p.y, vertices[i - 1], vertices[i]) <= PenReach;
        if (!near)
            fault("black away from the curve", p.x, p.y);
    }

    // Drawn so far: the vertices with a black pixel next to them.
    size_t drawn = 0;
    for (const Point& v : vertices) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const int x = v.x + dx, y = v.y + dy;
                found = x >= 0 && y >= 0 && x < AreaWidth && y < AreaHeight && pixel(x, y) == Black;
            }
        drawn += found;
    }
    std::printf("black pixels %zu, curve vertices drawn %zu of %zu\n", black.size(), drawn, vertices.size());
    if (faults > 0) {
        std::printf("%d pixels break the rules\n", faults);
        return 1;
    }
    return drawn == vertices.size() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        Usage();
    const std::string command = argv[1];
    const QImage shot = Load(argv[2]);
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);

    if (command == "pixel" && argc == 5) {
        if (!shot.valid(x, y))
            return 2;
        std::printf("%06x\n", At(shot, x, y));
        return 0;
    }
    if ((command == "uniform" || command == "extent") && argc == 8) {
        const QRect region = QRect(x, y, std::atoi(argv[5]), std::atoi(argv[6])).intersected(shot.rect());
        const bool other = argv[7][0] == '!';
        const QRgb colour = ParseColour(argv[7] + other);
        int count = 0, left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
        for (int j = region.top(); j <= region.bottom(); ++j)
            for (int i = region.left(); i <= region.right(); ++i)
                if ((At(shot, i, j) == colour) != other) {
                    ++count;
                    left = std::min(left, i - x), right = std::max(right, i - x);
                    top = std::min(top, j - y), bottom = std::max(bottom, j - y);
                }
        if (command == "extent") {
            if (count == 0)
                left = top = -1;
            std::printf("%d %d %d %d %d\n", count, left, top, right, bottom);
            return 0;
        }
        const int area = std::atoi(argv[5]) * std::atoi(argv[6]);
        if (count == area)
            return 0;
        std::printf("%d of %d pixels are not %06x\n", area - count, area, colour);
        return 1;
    }
    if (command == "marks" && argc == 8) {
        const QRect region = QRect(x, y, std::atoi(argv[5]), std::atoi(argv[6])).intersected(shot.rect());
        const int gap = std::atoi(argv[7]);
        std::map<QRgb, int> counts;
        for (int j = region.top(); j <= region.bottom(); ++j)
            for (int i = region.left(); i <= region.right(); ++i)
                ++counts[At(shot, i, j)];
        if (counts.empty())
            return 0;
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](auto& l, auto& r) { return l.second < r.second; })->first;
        int start = -1, last = -1;
        for (int i = region.left(); i <= region.right(); ++i) {
            bool marked = false;
            for (int j = region.top(); j <= region.bottom() && !marked; ++j)
                marked = At(shot, i, j) != background;
            if (!marked)
                continue;
            if (start >= 0 && i - last > gap) {
                std::printf("%d %d\n", start - x, last - x);
                start = -1;
            }
            if (start < 0)
                start = i;
            last = i;
        }
        if (start >= 0)
            std::printf("%d %d\n", start - x, last - x);
        return 0;
    }
    if (command == "drawing" && (argc == 7 || argc == 9)) {
        if (argc == 9) {
            AreaWidth = std::atoi(argv[7]), AreaHeight = std::atoi(argv[8]);
            CentreX = AreaWidth / 2, CentreY = AreaHeight / 2;
        }
        return Drawing(shot, x, y, std::atoi(argv[5]), std::strtold(argv[6], nullptr));
    }
    Usage();
}
