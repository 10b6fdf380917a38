// The typeface and the background of our windows.
#include <map>
#include <set>
#include <string>

#include "win32/Native.h"

namespace {

// Each installed face with the character sets it comes in.
using Faces = std::map<std::wstring, std::set<BYTE>>;

std::wstring CaseFolded(std::wstring name)
{
    for (wchar_t& c : name)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return name;
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/, LPARAM faces)
{
    (*reinterpret_cast<Faces*>(faces))[CaseFolded(font->lfFaceName)].insert(font->lfCharSet);
    return 1;
}

struct Typeface {
    std::wstring family;
    BYTE charset;
};

// The face, and the character set that has the Czech letters in it. A face
// that comes only in another set, as the raster "MS Sans Serif" of a Western
// Windows, which has no "č" or "ě", is passed over.
const Typeface& UiTypeface()
{
    static const Typeface typeface = [] {
        Faces faces;
        LOGFONTW all{};
        all.lfCharSet = DEFAULT_CHARSET;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
        ReleaseDC(nullptr, screen);
        for (const wchar_t* name : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Liberation Sans", L"Arimo",
                                    L"Nimbus Sans", L"Nimbus Sans L"}) {
            const auto face = faces.find(CaseFolded(name));
            if (face != faces.end() && face->second.count(EASTEUROPE_CHARSET))
                return Typeface{name, EASTEUROPE_CHARSET};
        }
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return Typeface{metrics.lfMessageFont.lfFaceName, DEFAULT_CHARSET};
        return Typeface{L"MS Shell Dlg 2", DEFAULT_CHARSET};
    }();
    return typeface;
}

}  // namespace

const std::wstring& UiFamily() { return UiTypeface().family; }

namespace {

HFONT CreateFace(int pixelHeight, int width)
{
    return CreateFontW(-pixelHeight, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, UiTypeface().charset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       UiFamily().c_str());
}

}  // namespace

HFONT CreateWindowFont(int pixelHeight, int stretch)
{
    if (pixelHeight <= 0)
        pixelHeight = 11;
    if (stretch <= 0 || stretch >= 100)
        return CreateFace(pixelHeight, 0);
    // A condensed font is asked for by its average character width.
    HFONT normal = CreateFace(pixelHeight, 0);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, normal);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(normal);
    return CreateFace(pixelHeight, std::max(1, MulDiv(int(metrics.tmAveCharWidth), stretch, 100)));
}

HBRUSH ButtonFaceBrush() { return GetSysColorBrush(COLOR_BTNFACE); }
