// The letter code: the 32 letters of the Polish alphabet, one byte each.
//
// Letter key i (1..32) is byte i - 1 of key_alphabet. A lower-case byte stands for
// the letter with a diacritic that follows its plain letter in the alphabet. Phrases,
// letter keys and glyphs all use this code; the phrase compiler, the word compiler and
// the media generator include this header instead of keeping copies of it. Written
// text (UTF-8) is read into the code here too, once for the game and its tools.
#pragma once

#include <cstddef>
#include <string_view>

// Number of letter keys and glyphs.
constexpr int letter_count = 32;

// The code byte of each letter key, in alphabet order.
constexpr char key_alphabet[] = "AaBCcDEeFGHIJKLlMNnOoPRSsTUWYZxz";

// Position by position with key_alphabet: a consonant's byte, or a blank.
constexpr char consonant_set[] = "  BCcD  FGH JKLlMNn  PRSsT W Zxz";

// Position by position with key_alphabet: a vowel's byte, or a blank.
constexpr char vowel_set[] = "Aa    Ee   I       Oo     U Y   ";

// Each key's letter as it is written, upper case, in UTF-8; entry 0 is unused.
constexpr const char* letter_names[letter_count + 1] = {
    "",  "A", "Ą", "B", "C", "Ć", "D", "E", "Ę", "F", "G", "H",
    "I", "J", "K", "L", "Ł", "M", "N", "Ń", "O", "Ó", "P", "R",
    "S", "Ś", "T", "U", "W", "Y", "Z", "Ź", "Ż",
};

// Each key's letter in lower case, UTF-8; entry 0 is unused.
constexpr const char* letter_names_lower[letter_count + 1] = {
    "",  "a", "ą", "b", "c", "ć", "d", "e", "ę", "f", "g", "h",
    "i", "j", "k", "l", "ł", "m", "n", "ń", "o", "ó", "p", "r",
    "s", "ś", "t", "u", "w", "y", "z", "ź", "ż",
};

// The key (1..32) whose code byte is c, or 0 when c is no letter.
constexpr int key_of_code(char c)
{
    for (int i = 0; i < letter_count; i++)
        if (key_alphabet[i] == c)
            return i + 1;
    return 0;
}

// 1 when letter key k (1..32) is a vowel.
constexpr int key_is_vowel(int k) { return vowel_set[k - 1] > ' '; }

// 1 when letter key k (1..32) is a consonant.
constexpr int key_is_consonant(int k) { return consonant_set[k - 1] > ' '; }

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
