// Trebulon: a word-guessing game with a prize wheel, for three players at one computer.
#include "game/game.h"
#include "game/options.h"
#include "shell/state.h"
#include "system/system.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The arguments in UTF-8 whatever the system: Windows hands them over in its code
    // page, where a path such as C:\Gry\Koło may not fit.
    std::vector<std::string> arguments = system_start(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    // The phrases played are remembered across games; the test bench leaves this off.
    keep_played = 1;
    int status = read_options(static_cast<int>(arguments.size()), pointers.data());
    if (status >= 0)
        return status;
    // The game in progress is kept in the state folder; the test bench, which runs the
    // same loop, keeps nothing unless a test asks it to.
    keep_game = 1;
    return run_game();
}
