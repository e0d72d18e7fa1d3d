// The state folder: where it is, and writing, reading and setting aside its files.
#include "keep/state_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// One line on stderr for anything the state folder could not do.
static void tell(const std::string& what, const std::string& path, int error)
{
    std::fprintf(stderr, "trebulon: %s %s: %s; the game plays on without it\n", what.c_str(),
                 path.c_str(), std::strerror(error));
}

// Makes every missing folder of path, as mkdir -p does; the new ones are private to
// the player, as the base directory rules ask. errno holds the fault on false.
static bool make_folders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// A relative $XDG_STATE_HOME is to be ignored, as the base directory rules say; then
// the default under $HOME stands.
std::string state_folder()
{
    std::string base;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/state";
    else {
        std::fprintf(stderr, "trebulon: neither XDG_STATE_HOME nor HOME is set, so nothing is "
                             "kept between games\n");
        return "";
    }
    const std::string folder = base + "/trebulon/";
    if (!make_folders(folder)) {
        // Both kept files look for the folder at start: one line says it for both.
        static std::string said;
        if (said != folder)
            tell("cannot make the state folder", folder, errno);
        said = folder;
        return "";
    }
    return folder;
}

// Writes every byte, going on after a short write.
static bool write_all(int fd, const std::string& contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder's own entry is flushed too, so that the rename itself outlives a power cut.
static void sync_folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool write_state_file(const std::string& path, const std::string& contents)
{
    std::string temp = path + ".new-XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        tell("cannot write", path, errno);
        return false;
    }
    bool written = write_all(fd, contents) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temp.c_str());
        tell("cannot write", path, error);
        return false;
    }
    sync_folder_of(path);
    return true;
}

bool read_state_file(const std::string& path, std::string* contents)
{
    FILE* file = std::fopen(path.c_str(), "rb");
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
        struct stat info;
        if (lstat(aside.c_str(), &info) == 0)
            continue;
        if (rename(path.c_str(), aside.c_str()) == 0)
            std::fprintf(stderr, "trebulon: %s was damaged and is kept as %s\n", path.c_str(),
                         aside.c_str());
        else
            tell("cannot set aside the damaged", path, errno);
        return;
    }
    std::fprintf(stderr, "trebulon: %s was damaged and is left where it is\n", path.c_str());
}
