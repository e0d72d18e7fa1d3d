// The folder where the game keeps what outlives a run: the game in progress and the
// phrases already played. $XDG_STATE_HOME/trebulon/, by default ~/.local/state/trebulon/;
// %LOCALAPPDATA%\Trebulon\ on Windows.
// Nothing here ever ends a game: a folder that cannot be made or a file that cannot be
// written costs one line on stderr, and the game plays on as if nothing were kept.
#pragma once

#include <string>

// The folder's path, with a trailing slash, made (with its parents) when missing;
// empty, after one line on stderr, when there is none to be had.
std::string state_folder();

// Writes the file atomically: a new file beside it, flushed, then renamed over the
// old, so a power cut leaves the old or the new, never half of one. False, after one
// line on stderr, when it could not be written; the old file then stands.
bool write_state_file(const std::string& path, const std::string& contents);

// Reads a whole file; false when it is missing or cannot be read.
bool read_state_file(const std::string& path, std::string* contents);

// Moves a damaged file aside (renamed with a suffix, never deleted), after one line on
// stderr naming it.
void set_state_file_aside(const std::string& path);
