// What the tests ask of the operating system, asked the same way on Linux and Windows:
// bench_system_posix.cpp and bench_system_windows.cpp answer, and the build picks one.
#pragma once

#include <string>
#include <vector>

// The variable that names where the state folder goes: XDG_STATE_HOME on Linux (the
// folder is trebulon/ in it), LOCALAPPDATA on Windows (Trebulon\ in it).
extern const char* const bench_state_variable;

// The state folder's own name inside that variable's folder.
extern const char* const bench_state_folder_name;

// Sets a variable of the environment, UTF-8; a null value removes it.
void bench_set_env(const char* name, const char* value);

// A number of this process, for scratch folders of its own.
int bench_process_id();

// The names of the functions on the stack of the caller, innermost first, demangled;
// those without an exported name are left out. Empty where the system cannot tell
// (Windows).
std::vector<std::string> bench_call_stack();

// The signals that end a process that crashed.
std::vector<int> bench_crash_signals();

// Runs this program again with the arguments; true when it ended with status 0.
bool bench_run_self(const std::vector<std::string>& arguments);
