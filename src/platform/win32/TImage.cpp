#include "platform/TImage.h"

#include <windows.h>

#include <algorithm>

#include "common/Toolkit.h"
#include "win32/Accessibility.h"
#include "win32/Native.h"

namespace {

// Copies the dirty part of the bitmap to the screen, unscaled; nothing else.
// At a thousand segments a second, a repaint per segment would cost far more
// than the drawing, so repaints are paced to one a display frame: a change
// after a quiet frame goes to the screen at once, and the changes that follow
// it within the frame are gathered and go together at the frame's end.
class NativeImage final : public NativeControl {
public:
    using NativeControl::NativeControl;
    ~NativeImage() override
    {
        if (pending)
            DeleteObject(pending);
    }

    void Changed(const RECT& r)
    {
        if (frameActive) {
            Gather(r);
            return;
        }
        InvalidateRect(hwnd, &r, FALSE);
        UpdateWindow(hwnd);
        frameActive = SetTimer(hwnd, FrameTimer, FrameMs, nullptr) != 0;
    }

    // Hands what was gathered on now; the frame itself goes on.
    void Flush()
    {
        if (!pending)
            return;
        InvalidateRgn(hwnd, pending, FALSE);
        DeleteObject(pending);
        pending = nullptr;
        UpdateWindow(hwnd);
    }

    // A frame with nothing gathered ends the pacing: the next change is
    // again the first after a quiet frame.
    void FrameEnded()
    {
        if (!pending) {
            KillTimer(hwnd, FrameTimer);
            frameActive = false;
            return;
        }
        Flush();
    }

    static constexpr UINT_PTR FrameTimer = 1;
    static constexpr UINT FrameMs = 16;

private:
    void Gather(const RECT& r)
    {
        HRGN part = CreateRectRgnIndirect(&r);
        if (!pending) {
            pending = part;
            return;
        }
        CombineRgn(pending, pending, part, RGN_OR);
        DeleteObject(part);
    }

    bool frameActive = false;
    HRGN pending = nullptr;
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
        if (wParam == NativeImage::FrameTimer) {
            static_cast<NativeImage*>(image->Native())->FrameEnded();
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

NativeControl* NewImage(HWND window) { return new NativeImage(window); }

void Toolkit::FlushChanges(TImage& image) { static_cast<NativeImage*>(image.native_)->Flush(); }

void Toolkit::ShowBitmap(TImage& image) { InvalidateRect(image.native_->hwnd, nullptr, FALSE); }

void Toolkit::ShowChange(TImage& image, const TRect& r)
{
    static_cast<NativeImage*>(image.native_)->Changed(RECT{r.Left, r.Top, r.Right, r.Bottom});
}

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    NativeControl& native = *image.native_;
    native.accessibleName = String(name);
    native.accessibleDescription = String(description);
    // To a screen reader the picture is named by its window's text.
    SetWindowTextW(native.hwnd, WideString(name).c_str());
    AnnotateAccessible(native.hwnd, native.accessibleName, native.accessibleDescription, true);
}
