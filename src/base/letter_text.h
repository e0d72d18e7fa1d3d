// Written text read into the letter code: UTF-8 characters, their code points, and the
// letter key each written letter stands for. The typist, the phrase book and the word
// compiler all read text through these, so the game and its tools agree on what a
// letter is.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/letters.h"

// 1 when byte i of text continues a UTF-8 character and lies between low and high.
constexpr int utf8_continues(std::string_view text, std::size_t i, unsigned char low = 0x80,
                             unsigned char high = 0xBF)
{
    if (i >= text.size())
        return 0;
    const unsigned char b = static_cast<unsigned char>(text[i]);
    return b >= low && b <= high;
}

// Length of the well-formed UTF-8 character at text[i] (1..4), or 0: no overlong forms,
// no surrogates, nothing past U+10FFFF.
constexpr int utf8_length(std::string_view text, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return utf8_continues(text, i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        return utf8_continues(text, i + 1, low, high) && utf8_continues(text, i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        return utf8_continues(text, i + 1, low, high) && utf8_continues(text, i + 2) &&
                       utf8_continues(text, i + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

// The code point of the UTF-8 character at text[i], moving i past it; -1, with i moved
// one byte on, when the bytes there are no well-formed character.
constexpr long next_code_point(std::string_view text, std::size_t& i)
{
    const int n = utf8_length(text, i);
    if (n == 0) {
        i++;
        return -1;
    }
    const unsigned char first = static_cast<unsigned char>(text[i]);
    long point = n == 1 ? first : first & (0x7F >> n);
    for (int b = 1; b < n; b++)
        point = (point << 6) | (static_cast<unsigned char>(text[i + b]) & 0x3F);
    i += n;
    return point;
}

// The code point of a whole UTF-8 text of one character, such as a letter's name.
constexpr long code_point_of(std::string_view utf8)
{
    std::size_t i = 0;
    return next_code_point(utf8, i);
}

// The letter key (1..32) of a written letter's code point, capital or small, or 0: q,
// v, x, digits and everything else have no key.
constexpr int key_of_code_point(long code_point)
{
    for (int k = 1; k <= letter_count; k++)
        if (code_point == code_point_of(letter_names[k]) ||
            code_point == code_point_of(letter_names_lower[k]))
            return k;
    return 0;
}

static_assert(key_of_code_point(code_point_of("Ż")) == letter_count, "Ż is the last key");
static_assert(key_of_code_point(code_point_of("ą")) == 2 && key_of_code_point('q') == 0,
              "small letters have keys, q has none");
