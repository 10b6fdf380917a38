// The typeface and the background of our windows.
#include <set>
#include <string>

#include "win32/Native.h"

namespace {

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/, LPARAM families)
{
    reinterpret_cast<std::set<std::wstring>*>(families)->insert(font->lfFaceName);
    return 1;
}

std::wstring CaseFolded(std::wstring name)
{
    for (wchar_t& c : name)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return name;
}

}  // namespace

const std::wstring& UiFamily()
{
    static const std::wstring family = [] {
        std::set<std::wstring> installed;
        LOGFONTW all{};
        all.lfCharSet = DEFAULT_CHARSET;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &all, CollectFamily, reinterpret_cast<LPARAM>(&installed), 0);
        ReleaseDC(nullptr, screen);
        std::set<std::wstring> folded;
        for (const std::wstring& name : installed)
            folded.insert(CaseFolded(name));
        for (const wchar_t* name : {L"MS Sans Serif", L"Liberation Sans", L"Arimo", L"Nimbus Sans", L"Nimbus Sans L"})
            if (folded.count(CaseFolded(name)))
                return std::wstring(name);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return std::wstring(metrics.lfMessageFont.lfFaceName);
        return std::wstring(L"MS Shell Dlg 2");
    }();
    return family;
}

namespace {

HFONT CreateFace(int pixelHeight, int width)
{
    return CreateFontW(-pixelHeight, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, UiFamily().c_str());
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
