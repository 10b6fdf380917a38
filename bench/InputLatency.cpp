// bench_input_latency WINDOW X Y W H [--curve A] [--corner]
//
// Presses Space (press and release, through XTest) in the focused X window
// and watches the rectangle X, Y, W, H of WINDOW on the screen, reading it
// back with XGetImage whenever XDamage reports that the window changed (and
// at least every 20 ms besides). Prints, as CLOCK_MONOTONIC nanoseconds:
//   press NS          just before the key press was sent
//   first NS          the first read-back in which any pixel of the rectangle
//                     differs from how it looked before the press
//   black NS          with --curve: the first black pixel (the curve's pen)
//   curvetick K       with --curve A: the first tick, counted from 0 at
//                     t = -70, whose segment paints anything at a = A
//   corner NS         with --corner: the rectangle's top-left pixel changed
// A figure that did not come within 5 s is printed as -1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "plot/Constants.h"
#include "plot/Lemniscate.h"

namespace {

std::int64_t Now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// The tick from t = -70 on whose segment first has a length on a 545 x 577
// surface, as the tracer steps t.
int FirstVisibleTick(std::int32_t a)
{
    double t = -70.0;
    for (int tick = 0; tick < 100000; ++tick) {
        const CurvePoint p = LemniscatePoint(a, t);
        t = (ParamStep + Extended(t)).ToDouble();
        const CurvePoint q = LemniscatePoint(a, t);
        if (!(ToPixel(p.x, p.y, 272, 288) == ToPixel(q.x, q.y, 272, 288)))
            return tick;
    }
    return -1;
}

std::vector<std::uint32_t> Grab(Display* display, Window root, int x, int y, int w, int h)
{
    XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int row = 0; row < h; ++row) {
        std::uint32_t* out = pixels.data() + std::size_t(row) * w;
        if (image->bits_per_pixel == 32) {
            std::memcpy(out, image->data + std::size_t(row) * image->bytes_per_line, std::size_t(w) * 4);
            for (int col = 0; col < w; ++col)
                out[col] &= 0xFFFFFF;
        } else {
            for (int col = 0; col < w; ++col)
                out[col] = XGetPixel(image, col, row) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s WINDOW X Y W H [--curve A] [--corner]\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    bool curve = false, corner = false;
    std::int32_t a = 0;
    for (int i = 6; i < argc; ++i) {
        if (std::strcmp(argv[i], "--curve") == 0 && i + 1 < argc) {
            curve = true;
            a = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--corner") == 0) {
            corner = true;
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_input_latency: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) ||
        !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "bench_input_latency: the server lacks XDamage or XTest\n");
        return 1;
    }
    XDamageQueryExtension(display, &eventBase, &errorBase);
    const Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child);
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    const KeyCode space = XKeysymToKeycode(display, XK_space);

    const std::vector<std::uint32_t> before = Grab(display, root, rootX, rootY, w, h);
    XSync(display, False);

    const std::int64_t press = Now();
    XTestFakeKeyEvent(display, space, True, CurrentTime);
    XTestFakeKeyEvent(display, space, False, CurrentTime);
    XFlush(display);

    std::int64_t first = -1, black = -1, cornerChanged = -1;
    const std::int64_t deadline = press + 5000000000LL;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Now() < deadline) {
        if (XPending(display) == 0)
            poll(&connection, 1, 20);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == eventBase + XDamageNotify)
                XDamageSubtract(display, damage, None, None);
        }
        // The server reads the screen when it takes the request, before the
        // pixels travel back. Timed as the request goes out: a paint the
        // server takes first still counts as seen then, so a figure can be
        // early by the time the request waits in the server.
        const std::int64_t seen = Now();
        const std::vector<std::uint32_t> now = Grab(display, root, rootX, rootY, w, h);
        if (now.size() != before.size())
            continue;
        if (first < 0 && now != before)
            first = seen;
        if (curve && black < 0) {
            for (const std::uint32_t pixel : now)
                if (pixel == 0) {
                    black = seen;
                    break;
                }
        }
        if (corner && cornerChanged < 0 && now[0] != before[0])
            cornerChanged = seen;
        if (first >= 0 && (!curve || black >= 0) && (!corner || cornerChanged >= 0))
            break;
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);

    std::printf("press %lld\nfirst %lld\n", static_cast<long long>(press), static_cast<long long>(first));
    if (curve)
        std::printf("black %lld\ncurvetick %d\n", static_cast<long long>(black), FirstVisibleTick(a));
    if (corner)
        std::printf("corner %lld\n", static_cast<long long>(cornerChanged));
    return 0;
}
