// The phrase compiler: Polish phrase lists in, the game's scrambled phrase files out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Compiles the lists in sources, each phrase into the phrase file of the category its
// heading names, in out_dir (no file when out_dir is empty), printing a report to out,
// every phrase's board too when preview is set, and refusals to err. A phrase that
// repeats one of the list of refused phrases at refused_path, or nearly does, is refused
// as a near repeat is (no such list when the path is empty). Writes nothing unless
// every phrase is good. Returns the exit status: 0 done, 1 refused or failed.
int compile_phrases(const std::vector<std::string>& sources, const std::string& out_dir,
                    bool preview, std::ostream& out, std::ostream& err,
                    const std::string& refused_path = "");
