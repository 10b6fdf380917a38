#pragma once
// The x87 control word for the program's arithmetic: 64-bit significands,
// round to nearest, every exception masked. Windows starts a thread with
// 53-bit significands, and under Wine _controlfp_s does not change the
// precision of a thread made by CreateThread, so the word is loaded directly.
// Every thread that computes sets it first.

inline void UseExtendedPrecision()
{
    const unsigned short word = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(word));
}

inline unsigned short X87ControlWord()
{
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
