// Command line of the word compiler: word_compiler DICTIONARY OUTPUT
#include <cstdio>

#include "word_compiler.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: word_compiler DICTIONARY OUTPUT\n"
                             "  keeps the words the board can show, in the game's word file\n");
        return 1;
    }
    return compile_words(argv[1], argv[2]);
}
