// Trebulon: a word-guessing game with a prize wheel, for three players at one computer.
#include "game/game.h"
#include "game/options.h"
#include "shell/state.h"

int main(int argc, char** argv)
{
    // The phrases played are remembered across games; the test bench leaves this off.
    keep_played = 1;
    int status = read_options(argc, argv);
    if (status >= 0)
        return status;
    // The game in progress is kept in the state folder; the test bench, which runs the
    // same loop, keeps nothing unless a test asks it to.
    keep_game = 1;
    return run_game();
}
