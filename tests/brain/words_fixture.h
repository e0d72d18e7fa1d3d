// Helpers shared by the computer players' tests.
#pragma once

#include <string>

#include "base/letters.h"

// Key numbers (one byte 1..32 a letter) of a word written in the letter code.
inline std::string keys_of(const std::string& code)
{
    std::string keys;
    for (char c : code)
        keys += static_cast<char>(key_of_code(c));
    return keys;
}
