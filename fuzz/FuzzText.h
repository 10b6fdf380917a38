#pragma once
// Turns fuzzer bytes into a UTF-16 text. Bytes that are characters of the
// number grammars stand for themselves, so seed files are readable; every
// other byte picks from a small alphabet weighted towards digits, with the
// look-alikes a careless parser might take for blanks, signs or digits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            __builtin_trap();                                                                                          \
    } while (0)

inline std::u16string FuzzText(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::string_view Itself = "0123456789 +-.eExX$abcdefABCDEFg,";
    static constexpr char16_t Alphabet[] = {
        u'0',
        u'1',
        u'2',
        u'5',
        u'7',
        u'9',
        u'0',
        u'1',
        u'9',
        u'4',
        u'8',
        u'3',
        u'6',
        u' ',
        u'+',
        u'-',
        u'.',
        u'e',
        u'E',
        u'$',
        u'x',
        u'0',
        u'F',
        u'a',
        u'\t',
        u'\0',
        u'\u00A0',
        u'\u0661',
        u'\uFF10',
        u'\u2212',
        char16_t{0xD800},
        // Same low byte as '1', ' ', '.', 'e', '$': caught only if all 16 bits are read.
        u'\u0131',
        u'\u0120',
        u'\u012E',
        u'\u0165',
        u'\u0124',
    };
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b < 0x80 && Itself.find(static_cast<char>(b)) != std::string_view::npos)
            text += static_cast<char16_t>(b);
        else
            text += Alphabet[b % std::size(Alphabet)];
    }
    return text;
}
