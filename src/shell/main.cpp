// Trebulon: a word-guessing game with a prize wheel, for three players at one computer.
#include "shell/shell.h"

int main()
{
    return run_game();
}
