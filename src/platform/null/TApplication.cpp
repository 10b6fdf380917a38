/*
 * Writes error lines to stderr as UTF-8, and starts a program by passing its path, its bare file
 * name and its body to the common entry routine.
 */
#include "platform/TApplication.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/Toolkit.h"
#include "null/Desktop.h"

namespace {

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A surrogate pair becomes one code point, and ++i uses up its second unit: D83D DE00
        // gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The size check comes first, so a high half at
        // the end reads nothing beyond the text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

void Toolkit::WriteErrorLine(std::u16string_view line)
{
    std::fprintf(stderr, "%s\n", ToUtf8(line).c_str());
    std::fflush(stderr);
}

int RunApplication(int argc, char* argv[], const std::function<void()>& body)
{
    const std::string path = argc > 0 ? argv[0] : "";
    // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string module = path.substr(path.find_last_of('/') + 1);
    return RunEntryRoutine(String(path.begin(), path.end()), String(module.begin(), module.end()), body);
}
