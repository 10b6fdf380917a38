#include "platform/TImage.h"

#include <windows.h>

#include <algorithm>

#include "common/Toolkit.h"
#include "win32/Accessibility.h"
#include "win32/Native.h"

namespace {

// Copies the dirty part of the bitmap to the screen, unscaled; nothing else.
// When a change is painted is the layer's rule (RepaintPacer); the window
// keeps the display frame's time with a timer of its own.
constexpr UINT_PTR FrameTimer = 1;
constexpr UINT FrameMs = 16;

class NativeImage final : public NativeControl {
public:
    using NativeControl::NativeControl;
};

}  // namespace

LRESULT CALLBACK ImageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* image = dynamic_cast<TImage*>(ControlOf(window));
    if (!image)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        // Opaque once there is a picture; before, the window's background.
        if (image->HasPicture())
            return 1;
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (const TBitmap* bitmap = image->Bitmap()) {
            const RECT& r = paint.rcPaint;
            const int left = std::max(0, int(r.left)), top = std::max(0, int(r.top));
            const int right = std::min(bitmap->Width(), int(r.right));
            const int bottom = std::min(bitmap->Height(), int(r.bottom));
            if (right > left && bottom > top) {
                // The rows of the dirty part, handed on as a top-down DIB of
                // their own, so that no row has to be counted from the bottom.
                BITMAPINFO info{};
                info.bmiHeader.biSize = sizeof info.bmiHeader;
                info.bmiHeader.biWidth = bitmap->Width();
                info.bmiHeader.biHeight = -(bottom - top);
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 32;
                info.bmiHeader.biCompression = BI_RGB;
                SetDIBitsToDevice(dc, left, top, DWORD(right - left), DWORD(bottom - top), left, 0, 0,
                                  UINT(bottom - top), bitmap->Row(top), &info, DIB_RGB_COLORS);
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam == FrameTimer) {
            KillTimer(window, FrameTimer);
            Toolkit::FrameEnded(*image);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

NativeControl* NewImage(HWND window) { return new NativeImage(window); }

void Toolkit::ShowBitmap(TImage& image) { InvalidateRect(image.native_->hwnd, nullptr, FALSE); }

void Toolkit::PaintNow(TImage& image, std::span<const TRect> rects) noexcept
{
    for (const TRect& r : rects) {
        const RECT rect{r.Left, r.Top, r.Right, r.Bottom};
        InvalidateRect(image.native_->hwnd, &rect, FALSE);
    }
    UpdateWindow(image.native_->hwnd);
}

bool Toolkit::StartFrame(TImage& image) noexcept
{
    return SetTimer(image.native_->hwnd, FrameTimer, FrameMs, nullptr) != 0;
}

void Toolkit::CancelFrame(TImage& image) noexcept { KillTimer(image.native_->hwnd, FrameTimer); }

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    NativeControl& native = *image.native_;
    native.accessibleName = String(name);
    native.accessibleDescription = String(description);
    // To a screen reader the picture is named by its window's text.
    SetWindowTextW(native.hwnd, WideString(name).c_str());
    AnnotateAccessible(native.hwnd, native.accessibleName, native.accessibleDescription, true);
}
