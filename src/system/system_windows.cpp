// Where the game meets the operating system, on Windows: the game's UTF-8 paths become
// wide ones here and only here, so that a player called "Łukasz" or a game unpacked
// into C:\Gry\Koło works whatever the system's code page.
#include "system/system.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <bcrypt.h>
#include <iphlpapi.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdlib>

// The wide form of UTF-8 text.
static std::wstring wide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // The first call only measures, the second fills. The byte count is given instead of -1, so no
    // terminator is counted: the two UTF-8 bytes of "Ł" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], length);
    return out;
}

// The UTF-8 form of wide text.
static std::string narrow(const wchar_t* text)
{
    // With -1 the count includes the terminator, so "ab" measures 3. A length of 1 is empty text
    // and 0 a failure; both come back as an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return std::string();
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

// What a system error code means, in the system's words.
static std::string error_text(DWORD code)
{
    wchar_t* message = nullptr;
    // The system allocates the buffer, hence the LocalFree below; on failure message stays null,
    // which LocalFree accepts. Inserts are ignored because no arguments are passed for
    // placeholders such as %1.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text = message ? narrow(message) : std::string();
    LocalFree(message);
    // System messages usually end in a full stop and a line break; without them the text fits
    // inside a longer sentence.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "Windows error " + std::to_string(code) : text;
}

// Whether a standard handle leads somewhere: a console, a file or a pipe.
static bool handle_open(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    // A program without the handle gets null, a failed query gives INVALID_HANDLE_VALUE, and a
    // handle that leads nowhere has an unknown type.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

static bool output_unseen;  // started without a console, nor output redirected

// A program built for the desktop has no console: when started from one, its output
// goes to that console; output already redirected to a file or a pipe stays there.
std::vector<std::string> system_start(int, char**)
{
    // Both are tested before a console is attached, so they tell how the program was started.
    const bool out_open = handle_open(STD_OUTPUT_HANDLE), err_open = handle_open(STD_ERROR_HANDLE);
    if (!out_open || !err_open) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!out_open)
                std::freopen("CONOUT$", "w", stdout);
            if (!err_open)
                std::freopen("CONOUT$", "w", stderr);
        } else if (!err_open) {
            // The error output alone decides this: with it redirected and only the standard output
            // closed, the flag stays false.
            output_unseen = true;
        }
    }
    SetConsoleOutputCP(CP_UTF8);
    // The arguments as typed, in UTF-8, rather than in the system's code page.
    int count = 0;
    // The pointers and their strings share one block, so a single LocalFree releases them all. If
    // parsing fails, the result is an empty list, without even the program's name.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 0; arguments && i < count; i++)
        utf8.push_back(narrow(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

void system_show_fatal(const std::string& text)
{
    MessageBoxW(nullptr, wide(text).c_str(), L"Trebulon", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool system_output_unseen()
{
    return output_unseen;
}

FILE* system_open(const std::string& path, const char* mode)
{
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

// %LOCALAPPDATA%, as the environment names it (so a test can choose it), else as the
// shell knows it.
std::string system_state_folder(std::string* why)
{
    std::string base;
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local && local[0])
        base = narrow(local);
    else {
        wchar_t* known = nullptr;
        if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK)
            base = narrow(known);
        // The shell's string has to be released whether or not the call succeeded; null is
        // accepted.
        CoTaskMemFree(known);
    }
    if (base.empty()) {
        *why = "the folder LOCALAPPDATA is not known";
        return "";
    }
    // "C:\Data" and "C:\Data\" give the same result, which ends in a backslash so that a file name
    // can be appended directly. The folder is not created here.
    if (base.back() != '\\' && base.back() != '/')
        base += '\\';
    return base + "Trebulon\\";
}

bool system_make_folders(const std::string& folder, std::string* why)
{
    std::error_code error;
    const std::filesystem::path path = system_path(folder);
    // The return value is also false for a folder that already exists, so only the error code
    // tells a failure.
    std::filesystem::create_directories(path, error);
    if (error) {
        *why = error.message();
        return false;
    }
    if (!std::filesystem::is_directory(path, error)) {
        *why = "not a folder";
        return false;
    }
    return true;
}

// Writes every byte, going on after a short write.
static bool write_all(HANDLE file, const std::string& contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        DWORD n = 0;
        // WriteFile takes a 32-bit length, so long contents go in parts of at most 1 GiB; 2.5 GiB
        // take at least three calls.
        const DWORD part = static_cast<DWORD>(std::min<size_t>(contents.size() - done, 1u << 30));
        if (!WriteFile(file, contents.data() + done, part, &n, nullptr) || n == 0)
            return false;
        done += n;
    }
    return true;
}

// The contents go to a new file beside the target, are flushed to disk and only then moved over
// it, so a failed write leaves the old file as it was. Staying in the same folder makes the move a
// rename, not a copy.
bool system_replace_file(const std::string& path, const std::string& contents, std::string* why)
{
    unsigned char salt[6];
    std::string temp = path + ".new-";
    // Each byte gives one hex digit from its low four bits: 0x3a adds "a". Without random bytes
    // the name just ends in ".new-".
    if (system_random_bytes(salt, sizeof salt))
        for (unsigned char b : salt)
            temp += "0123456789abcdef"[b & 15];
    const std::wstring wide_temp = wide(temp);
    // CREATE_NEW fails if the name is taken, so a file already there is neither overwritten nor
    // deleted on the way out.
    const HANDLE file = CreateFileW(wide_temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *why = error_text(GetLastError());
        return false;
    }
    bool written = write_all(file, contents) && FlushFileBuffers(file);
    // The code is saved at once, since closing or deleting the file may replace it.
    DWORD error = written ? 0 : GetLastError();
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    CloseHandle(file);
    if (written && !MoveFileExW(wide_temp.c_str(), wide(path).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileW(wide_temp.c_str());
        *why = error_text(error);
        return false;
    }
    return true;
}

bool system_exists(const std::string& path)
{
    // Folders count as well as files; a path whose attributes cannot be read counts as absent.
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool system_rename(const std::string& from, const std::string& to, std::string* why)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target file makes this fail, unlike the move
    // in system_replace_file.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    *why = error_text(GetLastError());
    return false;
}

std::string system_full_path(const std::string& path)
{
    std::error_code error;
    // canonical needs an existing path; for one it cannot resolve, the caller gets its own text
    // back unchanged.
    const std::filesystem::path full = std::filesystem::canonical(system_path(path), error);
    return error ? path : system_text(full);
}

bool system_random_bytes(unsigned char* bytes, std::size_t count)
{
    return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

// The reason is filled in first for the early returns and remains after success, so it means
// something only when the result is false. The file's fields are set only on success.
bool system_map_file(const std::string& path, mapped_file* file, std::string* why)
{
    *why = "cannot be read";
    const HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // Pipes and devices are refused here, as only a disk file has a fixed size to map.
    if (!GetFileSizeEx(handle, &size) || GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return false;
    }
    // Windows cannot map an empty file, so it is caught here and given its own reason.
    if (size.QuadPart == 0) {
        CloseHandle(handle);
        *why = "not a word file";
        return false;
    }
    const HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    // The mapping object keeps the file open by itself, so its handle is no longer needed, whether
    // or not the mapping succeeded.
    CloseHandle(handle);
    if (!mapping)
        return false;
    const void* at = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (!at) {
        CloseHandle(mapping);
        return false;
    }
    file->bytes = static_cast<const unsigned char*>(at);
    file->size = static_cast<std::size_t>(size.QuadPart);
    file->handle = mapping;
    return true;
}

void system_unmap_file(mapped_file* file)
{
    // Null members are skipped, so a partly filled record is accepted; the reset afterwards drops
    // the stale pointers.
    if (file->bytes)
        UnmapViewOfFile(file->bytes);
    if (file->handle)
        CloseHandle(static_cast<HANDLE>(file->handle));
    *file = mapped_file{};
}

int system_quiet_stderr()
{
    // Text still buffered must reach the real error output before descriptor 2 is switched.
    std::fflush(stderr);
    const int kept = _dup(2);
    const int quiet = _open("NUL", _O_WRONLY);
    // Nothing is silenced unless the old output was duplicated first, since it could not be
    // brought back. The caller owns the returned descriptor and hands it to system_restore_stderr,
    // which closes it and ignores a negative one.
    if (kept >= 0 && quiet >= 0)
        _dup2(quiet, 2);
    if (quiet >= 0)
        _close(quiet);
    return kept;
}

void system_restore_stderr(int kept)
{
    if (kept >= 0) {
        _dup2(kept, 2);
        _close(kept);
    }
}

// Each adapter with its type, state, default gateway, metric and first IPv4 address.
std::string system_lan_address()
{
    ULONG size = 16384;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // When the buffer is too small, the call stores the needed size in size and the next attempt
    // uses it. The list can grow between calls, hence up to three attempts; result starts as an
    // overflow to enter the loop.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; attempt++) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_INET, GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST |
                                                   GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        return "";
    std::vector<network_adapter> adapters;
    // The list's nodes lie inside buffer, which must therefore stay unchanged during the walk.
    for (auto* at = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); at; at = at->Next) {
        network_adapter adapter;
        adapter.description = narrow(at->Description ? at->Description : L"");
        adapter.type = static_cast<int>(at->IfType);
        adapter.up = at->OperStatus == IfOperStatusUp;
        adapter.gateway = at->FirstGatewayAddress != nullptr;
        adapter.metric = at->Ipv4Metric;
        for (auto* unicast = at->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            char text[INET_ADDRSTRLEN];
            if (address && address->sa_family == AF_INET &&
                inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text)) {
                adapter.address = text;
                break;
            }
        }
        // Adapters that are down or lack an IPv4 address are added too; the choice is left to
        // pick_adapter_address.
        adapters.push_back(adapter);
    }
    return pick_adapter_address(adapters);
}

bool system_numeric_address(const std::string& text)
{
    unsigned char bytes[16];
    // Sixteen bytes hold either kind of address. Names are not looked up, so "localhost" gives
    // false.
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}
