// What the tests ask of the operating system, on Linux.
#include "bench_system.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

// Answers through POSIX and glibc calls: a stack is captured as lines of text that are cut down to
// names and demangled, and a rerun spawns the running executable and waits for it. Variables
// changed through bench_set_env reach that child, which is given environ.
const char* const bench_state_variable = "XDG_STATE_HOME";
const char* const bench_state_folder_name = "trebulon";

void bench_set_env(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

int bench_process_id()
{
    return static_cast<int>(getpid());
}

std::vector<std::string> bench_call_stack()
{
    void* frames[32];
    const int count = backtrace(frames, 32);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::vector<std::string> names;
    for (int i = 0; symbols && i < count; i++) {
        const std::string line = symbols.get()[i];
        // A line such as bench(_Z3runv+0x1c) [0x4011d6] yields _Z3runv; one with nothing between
        // the bracket and the plus carries no name and is skipped.
        const size_t open = line.find('('), plus = line.find('+', open);
        if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
            continue;
        const std::string mangled = line.substr(open + 1, plus - open - 1);
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> plain(
            abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
        // A name that is not mangled C++, such as main, fails to demangle and is kept as it
        // stands.
        names.push_back(status == 0 ? plain.get() : mangled);
    }
    // Drop this function's own frame and any above it (the sanitizers' build adds its
    // interceptor of backtrace there).
    for (size_t i = 0; i < names.size(); i++)
        if (names[i].rfind("bench_call_stack", 0) == 0) {
            // The prefix match ignores what demangling puts after the name; without a match the
            // list stays whole.
            names.erase(names.begin(), names.begin() + static_cast<long>(i) + 1);
            break;
        }
    return names;
}

std::vector<int> bench_crash_signals()
{
    return {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
}

bool bench_run_self(const std::vector<std::string>& arguments)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // These pointers borrow from self and arguments, which outlive the spawn.
    std::vector<char*> args{const_cast<char*>(self.c_str())};
    for (const std::string& argument : arguments)
        args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has not exited, so a crash gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
