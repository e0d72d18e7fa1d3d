// Fuzzing the computer players' reading of the word file: any bytes are taken or refused
// with a reason, and a list that was taken is walked for board words of every length
// without ever reading outside it. The address sanitizer keeps the promise of the
// walks; the promises below keep the answers sane.
#include <cstdint>
#include <string>

#include "brain/word_list.h"
#include "promise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (!read_word_list(bytes, why)) {
        require(!why.empty(), "a refused file is refused with a reason");
        require(word_list_size() == 0, "a refused file leaves no list");
        return 0;
    }
    // Board words of each length: hidden cells, with a letter shown now and then and a
    // few letters used, taken from the input's last bytes.
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    const uint32_t used = size > 4 ? static_cast<uint32_t>(data[size - 2]) << 8 | data[size - 3] : 0;
    for (int length = 1; length <= longest_word; length++) {
        int pattern[longest_word] = {};
        for (int i = 0; i < length; i++)
            if ((pick >> (i % 8)) & 1)
                pattern[i] = 1 + (pick + 7 * i) % letter_count;
        const word_guess guess = guess_word(pattern, length, used);
        require(guess.fits >= 0, "fits are counted, never negative");
        require(guess.only.empty() || guess.only.size() == static_cast<size_t>(length),
                "the one fitting word is as long as the board word");
    }
    clear_word_list();
    return 0;
}
