// Trebulon: a word-guessing game with a prize wheel, for three players at one computer.
#include "game/game.h"
#include "game/options.h"

int main(int argc, char** argv)
{
    int status = read_options(argc, argv);
    if (status >= 0)
        return status;
    return run_game();
}
