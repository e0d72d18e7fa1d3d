// Where the game meets the operating system, on Linux and other POSIX systems: paths
// are bytes, taken as they are.
#include "system/system.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Carries out the game's system calls with POSIX and Linux functions, passing paths on as plain
// bytes. Operations that can fail return false or an empty string, and those given a why put the
// reason there, mostly the text of errno. Saving relies on a fixed order: the new contents are
// written and flushed under a temporary name, then renamed over the old file, then the folder is
// flushed. Two pairs of calls belong together: a mapped file is released by the unmapping call,
// and a silenced stderr comes back when the returned descriptor is handed to the restoring call.
std::vector<std::string> system_start(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void system_show_fatal(const std::string&) {}

bool system_output_unseen()
{
    return false;
}

FILE* system_open(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

// A relative $XDG_STATE_HOME is to be ignored, as the base directory rules say; then
// the default under $HOME stands.
std::string system_state_folder(std::string* why)
{
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable fails this test as a relative one does, since its first character is the
    // terminating zero.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/trebulon/";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/trebulon/";
    *why = "neither XDG_STATE_HOME nor HOME is set";
    return "";
}

// Makes every missing folder of path, as mkdir -p does; the new ones are private to
// the player, as the base directory rules ask.
bool system_make_folders(const std::string& path, std::string* why)
{
    // Only the parts that end before a slash are made, so the path needs its trailing slash:
    // "/a/b/" makes "/a" and then "/a/b", while "/a/b" makes just "/a". Starting at 1 skips the
    // root's own slash.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST also comes back when a plain file has the name; the stat after the loop catches
        // that for the last part.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *why = std::strerror(errno);
            return false;
        }
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = std::strerror(ENOTDIR);
        return false;
    }
    return true;
}

// Writes every byte, going on after a short write.
static bool write_all(int fd, const std::string& contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, otherwise the loop could go round
        // forever.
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
    // The slash stays in the folder's name, so a file directly under the root gives "/" and not an
    // empty string.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool system_replace_file(const std::string& path, const std::string& contents, std::string* why)
{
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // mkstemp overwrites the six X's in this string, which then holds the real name.
    std::string temp = path + ".new-XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    bool written = write_all(fd, contents) && fsync(fd) == 0;
    // Saved at once, because close may change errno. A failing close is reported only when the
    // write and flush succeeded, so the first error is the one kept.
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
        *why = std::strerror(error);
        return false;
    }
    sync_folder_of(path);
    return true;
}

bool system_exists(const std::string& path)
{
    struct stat info;
    // lstat looks at a link itself, so a link whose target is missing still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

bool system_rename(const std::string& from, const std::string& to, std::string* why)
{
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    *why = std::strerror(errno);
    return false;
}

std::string system_full_path(const std::string& path)
{
    char* full = realpath(path.c_str(), nullptr);
    const std::string found = full ? full : path;
    // realpath allocated the text; after a failure this frees null, which does nothing.
    std::free(full);
    return found;
}

bool system_random_bytes(unsigned char* bytes, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        // getrandom may give fewer bytes than asked, so each call continues where the last one
        // ended.
        const ssize_t n = getrandom(bytes + got, count - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool system_map_file(const std::string& path, mapped_file* file, std::string* why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat about;
    if (fd < 0 || fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        // Kept before close and readlink can overwrite it; it is looked at only when open itself
        // failed.
        const int failure = errno;
        if (fd >= 0)
            close(fd);
        *why = "cannot be read";
        // The package's list is a link to the one built when it was installed: say
        // where it leads when that is what is missing.
        char target[512];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        // readlink adds no terminating zero and cuts silently, so a length of 512 may be a
        // truncated target and is left out of the message.
        if (fd < 0 && failure == ENOENT && length > 0 && length < static_cast<ssize_t>(sizeof target))
            *why += ": it links to " + std::string(target, static_cast<size_t>(length)) + ", which is missing";
        return false;
    }
    const size_t size = static_cast<size_t>(about.st_size);
    // mmap refuses a length of 0, so an empty file goes straight to the failure branch, where size
    // picks the message.
    void* at = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (at == MAP_FAILED) {
        *why = size > 0 ? "cannot be read" : "not a word file";
        return false;
    }
    file->bytes = static_cast<const unsigned char*>(at);
    file->size = size;
    return true;
}

void system_unmap_file(mapped_file* file)
{
    if (file->bytes)
        munmap(const_cast<unsigned char*>(file->bytes), file->size);
    *file = mapped_file{};
}

int system_quiet_stderr()
{
    // Text still buffered must go to the old stderr before the descriptor changes.
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    // Without a saved copy stderr could not be brought back, so it is then left alone; the -1
    // returned makes the restoring call do nothing.
    if (kept >= 0 && quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    if (quiet >= 0)
        close(quiet);
    return kept;
}

void system_restore_stderr(int kept)
{
    if (kept >= 0) {
        dup2(kept, STDERR_FILENO);
        close(kept);
    }
}

std::string system_lan_address()
{
    std::ifstream file("/proc/net/route");
    std::stringstream table;
    table << file.rdbuf();
    std::vector<std::pair<std::string, std::string>> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* at = list; at; at = at->ifa_next) {
            // An interface may have no address at all, so the null test must come before the
            // family is read.
            if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET || !(at->ifa_flags & IFF_UP))
                continue;
            char text[INET_ADDRSTRLEN];
            const auto* address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                interfaces.emplace_back(at->ifa_name, text);
        }
        freeifaddrs(list);
    }
    // If the route file could not be read the table is empty, and so is the address returned.
    return pick_lan_address(table.str(), interfaces);
}

bool system_numeric_address(const std::string& text)
{
    // Sixteen bytes hold an IPv6 address, the larger of the two forms; the parsed value itself is
    // dropped.
    unsigned char bytes[16];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}
