// The state folder: where it is, and writing, reading and setting aside its files.
#include "keep/state_folder.h"

#include <cstdio>
#include <string>

#include "system/system.h"

// One line on stderr for anything the state folder could not do.
static void tell(const std::string& what, const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "trebulon: %s %s: %s; the game plays on without it\n", what.c_str(),
                 path.c_str(), why.c_str());
}

std::string state_folder()
{
    std::string why;
    const std::string folder = system_state_folder(&why);
    if (folder.empty()) {
        std::fprintf(stderr, "trebulon: %s, so nothing is kept between games\n", why.c_str());
        return "";
    }
    if (!system_make_folders(folder, &why)) {
        // Both kept files look for the folder at start: one line says it for both.
        static std::string said;
        if (said != folder)
            tell("cannot make the state folder", folder, why);
        said = folder;
        return "";
    }
    return folder;
}

bool write_state_file(const std::string& path, const std::string& contents)
{
    std::string why;
    if (system_replace_file(path, contents, &why))
        return true;
    tell("cannot write", path, why);
    return false;
}

bool read_state_file(const std::string& path, std::string* contents)
{
    FILE* file = system_open(path, "rb");
    if (!file)
        return false;
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool whole = !std::ferror(file);
    std::fclose(file);
    if (whole)
        *contents = bytes;
    return whole;
}

// The first free name of path.damaged, path.damaged.1, path.damaged.2 ...: an older
// damaged file is never renamed over.
void set_state_file_aside(const std::string& path)
{
    for (int n = 0; n < 1000; n++) {
        const std::string aside = path + ".damaged" + (n ? "." + std::to_string(n) : "");
        if (system_exists(aside))
            continue;
        std::string why;
        if (system_rename(path, aside, &why))
            std::fprintf(stderr, "trebulon: %s was damaged and is kept as %s\n", path.c_str(),
                         aside.c_str());
        else
            tell("cannot set aside the damaged", path, why);
        return;
    }
    std::fprintf(stderr, "trebulon: %s was damaged and is left where it is\n", path.c_str());
}
