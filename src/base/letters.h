// The letter code: the 32 letters of the Polish alphabet, one byte each.
//
// Letter key i (1..32) is byte i - 1 of key_alphabet. A lower-case byte stands for
// the letter with a diacritic that follows its plain letter in the alphabet. Phrases,
// letter keys and glyphs all use this code; the phrase compiler and the media
// generator include this header instead of keeping copies of it.
#pragma once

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
