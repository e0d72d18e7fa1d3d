// What the tests ask of the operating system, on Windows.
#include "bench_system.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>

// Answers through Win32 and the C runtime, widening UTF-8 text first; a rerun joins its arguments
// into one command line, quoted so that the child's runtime splits it back into the same strings.
const char* const bench_state_variable = "LOCALAPPDATA";
const char* const bench_state_folder_name = "Trebulon";

// The wide form of UTF-8 text.
static std::wstring wide(const std::string& text)
{
    // With -1 the count includes the terminating null: abc gives 4, and the last resize leaves 3.
    // A failed conversion gives 0 and ends as an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], length);
    out.resize(out.size() - 1);
    return out;
}

void bench_set_env(const char* name, const char* value)
{
    // An empty value makes _wputenv_s remove the variable.
    _wputenv_s(wide(name).c_str(), value ? wide(value).c_str() : L"");
}

int bench_process_id()
{
    return static_cast<int>(GetCurrentProcessId());
}

// One argument quoted as the C runtime reads it back.
static std::wstring quoted(const std::wstring& argument)
{
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            slashes++;
            continue;
        }
        // Backslashes are special only before a quote: one there becomes three, two for itself and
        // one to escape the quote.
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    // Doubled so that a trailing backslash does not escape the closing quote.
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

std::vector<std::string> bench_call_stack()
{
    return {};
}

std::vector<int> bench_crash_signals()
{
    return {SIGSEGV, SIGABRT, SIGFPE, SIGILL};
}

bool bench_run_self(const std::vector<std::string>& arguments)
{
    wchar_t self[MAX_PATH * 4];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH * 4) == 0)
        return false;
    std::wstring line = quoted(self);
    for (const std::string& argument : arguments)
        line += L" " + quoted(wide(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a mutable buffer.
    if (!CreateProcessW(self, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, in case the exit code cannot be read.
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status == 0;
}
