// Helpers shared by the computer players' tests.
#pragma once

#include <string>
#include <vector>

#include "base/letters.h"
#include "brain/word_list.h"
#include "word_compiler.h"

// Key numbers (one byte 1..32 a letter) of a word written in the letter code.
inline std::string keys_of(const std::string& code)
{
    std::string keys;
    for (char c : code)
        keys += static_cast<char>(key_of_code(c));
    return keys;
}

// Makes these words, given as key numbers, the computer players' list.
inline void use_words(const std::vector<std::string>& key_words)
{
    std::string why;
    if (!read_word_list(word_file_bytes(key_words), why))
        throw why;
}
