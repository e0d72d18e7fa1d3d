// Command line of the phrase compiler:
// phrase_compiler [--preview] [--refused FILE] [-o DIR] SOURCE...
#include "phrase_compiler.h"

#include <iostream>
#include <string>
#include <vector>

// Reads the options, then compiles the sources into one phrase file per category.
int main(int argc, char** argv)
{
    // Both stay empty unless given: without -o, compile_phrases checks and reports but writes no
    // files, and without --refused it skips that comparison.
    std::string out_dir, refused;
    bool preview = false;
    std::vector<std::string> sources;
    // Options and sources may come in any order; a repeated -o or --refused replaces the earlier
    // value.
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // The i + 1 < argc tests below keep argv[++i] in range, so a trailing -o ends up as an
        // unknown option.
        if (arg == "--preview")
            preview = true;
        else if (arg == "-o" && i + 1 < argc)
            out_dir = argv[++i];
        else if (arg == "--refused" && i + 1 < argc)
            refused = argv[++i];
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "unknown option " << arg << "\n";
            return 1;
        } else
            sources.push_back(arg);
    }
    if (sources.empty()) {
        std::cerr << "usage: phrase_compiler [--preview] [--refused FILE] [-o DIR] SOURCE...\n"
                     "  each phrase goes into the phrase file of the category whose heading\n"
                     "  stands above it, hh0.txt to hh7.txt in DIR;\n"
                     "  --preview prints every phrase as it stands on the board;\n"
                     "  --refused refuses the phrases of FILE, refused once, and near repeats\n";
        return 1;
    }
    // Becomes the exit status: 1 if a phrase is refused or a file cannot be written.
    return compile_phrases(sources, out_dir, preview, std::cout, std::cerr, refused);
}
