// Where the game meets the operating system: files named by UTF-8 paths, the state
// folder, replacing a file atomically, random bytes, the LAN address, mapped files, the
// console and fatal messages. system_posix.cpp and system_windows.cpp implement it side
// by side and the build picks one; nothing else in the game asks the system itself.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A path of the game's own, always UTF-8, as the standard library takes it (wide on
// Windows, the same bytes on Linux).
inline std::filesystem::path system_path(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}

// A standard library path as the game's UTF-8 text.
inline std::string system_text(const std::filesystem::path& path)
{
    return path.u8string();
}

// Readies the process and gives its arguments in UTF-8: on Windows a program without a
// console of its own prints to the one it was started from, if any.
std::vector<std::string> system_start(int argc, char** argv);

// A fatal start-up error, already on stderr, shown where a player sees it: a message
// box on Windows; nothing more on Linux, where the terminal has it.
void system_show_fatal(const std::string& text);

// Whether a program started from a desktop rather than a terminal would show nothing of
// what it printed (Windows without a console): then a refusal needs a message box too.
bool system_output_unseen();

// Opens a file as std::fopen does, by its UTF-8 path.
FILE* system_open(const std::string& path, const char* mode);

// The folder where the game keeps its state, ending in a separator, not yet made:
// $XDG_STATE_HOME/trebulon/ (by default ~/.local/state/trebulon/) on Linux,
// %LOCALAPPDATA%\Trebulon\ on Windows. Empty when there is none, with the reason in why.
std::string system_state_folder(std::string* why);

// Makes the folder and its missing parents, the new ones private to the player; false
// with the reason in why when it cannot, or something else stands there.
bool system_make_folders(const std::string& folder, std::string* why);

// Replaces the file with contents atomically: a new file beside it, flushed to the
// disk, then renamed over the old, so a power cut leaves the old or the new. False,
// with the reason in why, when it could not; the old file then stands.
bool system_replace_file(const std::string& path, const std::string& contents, std::string* why);

// Whether anything (a file, a folder, a link) stands at path.
bool system_exists(const std::string& path);

// Renames from to to, replacing nothing that could not be replaced; false with why.
bool system_rename(const std::string& from, const std::string& to, std::string* why);

// The absolute path of an existing file, its links resolved; path itself when it
// cannot be had.
std::string system_full_path(const std::string& path);

// Fills bytes from the system's random source; false when there is none.
bool system_random_bytes(unsigned char* bytes, std::size_t count);

// A whole file mapped read-only into memory.
struct mapped_file {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    void* handle = nullptr;  // what the system needs to unmap it
};

// Maps the file at path; false with why ("cannot be read", "not a word file" for an
// empty one...) when it cannot.
bool system_map_file(const std::string& path, mapped_file* file, std::string* why);

// Unmaps a file mapped by system_map_file, leaving it empty.
void system_unmap_file(mapped_file* file);

// Sends stderr nowhere until system_restore_stderr is given what this returned: the
// sound libraries report a missing device in many lines of their own.
int system_quiet_stderr();
void system_restore_stderr(int kept);

// The LAN address of this machine's default route, IPv4 in dotted text; empty when
// there is none.
std::string system_lan_address();

// Whether text is a numeric IPv4 or IPv6 address.
bool system_numeric_address(const std::string& text);

// lan_choice.cpp: how the LAN address is chosen, apart from where the facts come from,
// the same on both systems.

// From the route table's text (as /proc/net/route gives it) and the interfaces' IPv4
// addresses by name: the default route with the lowest metric over an interface that
// is no loopback, container bridge, virtual pair or tunnel (lo, docker*, br-*, veth*,
// tun*, tap*, wg*, virbr*). Empty when there is none.
std::string pick_lan_address(const std::string& route_table,
                             const std::vector<std::pair<std::string, std::string>>& interfaces);

// A network adapter as Windows describes it.
struct network_adapter {
    std::string description;  // "Intel(R) Wi-Fi 6 AX201", "Hyper-V Virtual Ethernet Adapter"
    int type = 0;             // IANA interface type: 6 Ethernet, 71 Wi-Fi, 24 loopback, 131 tunnel
    bool up = false;
    bool gateway = false;     // it has a default gateway
    unsigned long metric = 0; // the IPv4 route metric
    std::string address;      // its first IPv4 address
};

// The address of the adapter that carries the default route with the lowest metric,
// skipping loopback, tunnels, point-to-point links and the adapters of virtual machines,
// containers and VPNs. Empty when there is none.
std::string pick_adapter_address(const std::vector<network_adapter>& adapters);
