// Trebulon: a word-guessing game with a prize wheel, for three players at one computer.
#include "game/game.h"

int main()
{
    return run_game();
}
