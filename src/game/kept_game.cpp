// The game in progress kept in the state folder: read at start, offered after the
// title, written after the passes that change it, removed at the results.
#include "game/kept_game.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "game/saved_game.h"
#include "keep/state_folder.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "system/system.h"

namespace {

// The writer beside the game. Flushing a file to the disk takes milliseconds (two
// flushes, the file's and its folder's, some 20 ms on a plain disk), far longer than a
// pass, so the main loop only hands the text over and goes on; the writer writes the
// newest text it was given, one file at a time, and a text handed over while it writes
// replaces any that still waits. An empty text removes the file. It is made at the first
// hand-over and lives until the process ends, never destroyed, so that a run that stops
// anywhere leaves it waiting harmlessly.
struct kept_game_writer {
    std::mutex lock;
    std::condition_variable wake;   // a text to write, or nothing left to do
    std::string path;               // the file
    std::string waiting;            // the newest text handed over, not yet taken
    bool has_waiting = false;
    bool writing = false;           // a text is being written
    bool failed = false;            // a write failed (said on stderr): keeping stops
};

kept_game_writer* writer;

// The file's path, found when the game reads the kept game at start, so that a pass
// never looks for the folder.
std::string kept_game_path;

// The path as found at start, or found now.
const std::string& kept_path()
{
    if (kept_game_path.empty())
        kept_game_path = saved_game_path();
    return kept_game_path;
}

void write_in_turn()
{
    std::unique_lock<std::mutex> held(writer->lock);
    for (;;) {
        writer->wake.wait(held, [] { return writer->has_waiting; });
        const std::string text = std::move(writer->waiting);
        const std::string path = writer->path;
        writer->has_waiting = false;
        writer->writing = true;
        held.unlock();
        bool done = true;
        if (text.empty())
            system_remove(path);
        else
            done = write_state_file(path, text);
        held.lock();
        writer->writing = false;
        writer->failed = writer->failed || !done;
        writer->wake.notify_all();
    }
}

// Hands a text (or the removal, as an empty one) to the writer.
void hand_over(const std::string& path, const std::string& text)
{
    if (!writer) {
        writer = new kept_game_writer;
        std::thread(write_in_turn).detach();
    }
    std::lock_guard<std::mutex> held(writer->lock);
    writer->path = path;
    writer->waiting = text;
    writer->has_waiting = true;
    writer->wake.notify_all();
}

// Keeping stops for the rest of the run once a write has failed: that cost one line.
void stop_after_a_failure()
{
    if (!writer)
        return;
    std::lock_guard<std::mutex> held(writer->lock);
    if (writer->failed)
        keep_game = 0;
    writer->failed = false;
}

}  // namespace

void finish_keeping()
{
    if (!writer)
        return;
    {
        std::unique_lock<std::mutex> held(writer->lock);
        writer->wake.wait(held, [] { return !writer->has_waiting && !writer->writing; });
    }
    stop_after_a_failure();
}

std::string saved_game_path()
{
    const std::string folder = state_folder();
    return folder.empty() ? folder : folder + saved_game_file_name;
}

void read_kept_game()
{
    kept_game_text.clear();
    kept_game_path.clear();
    if (keep_game == 0)
        return;
    const std::string path = kept_path();
    if (path.empty()) {
        keep_game = 0;  // said once; the game plays on without keeping
        return;
    }
    std::string text;
    if (!read_state_file(path, &text))
        return;
    saved_game game;
    if (read_saved_game(text, game)) {
        set_state_file_aside(path);
        return;
    }
    kept_game_text = text;
}

void offer_kept_game()
{
    if (kept_game_text.empty() || start_new_game_only)
        return;
    saved_game game;
    if (read_saved_game(kept_game_text, game))
        return;
    // The question is shown over the kept game's table, but asked as the results screen
    // is, between games: a letter or Enter typed meanwhile finds no turn to act on, and
    // a computer seat leaves the mouse to the people.
    const saved_game fresh = take_saved_game();
    restore_saved_game(game);
    show_finish_question();
    restore_saved_game(fresh);
    stage = stage_count + 1;
    const int finish = ask_to_finish_game();
    restore_saved_game(fresh);
    if (finish) {
        restore_saved_game(game);
        // The table as the stage left it: the next pass draws the board, the keys, the
        // prompt and the money over it.
        if (stage_prepared == 1)
            compose_backdrop();
    }
}

void keep_game_after_pass()
{
    stop_after_a_failure();
    if (keep_game == 0)
        return;
    if (stage > stage_count) {
        if (!kept_game_text.empty()) {
            const std::string& path = kept_path();
            if (!path.empty())
                hand_over(path, "");
            kept_game_text.clear();
        }
        return;
    }
    if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE))
        return;
    std::string text = saved_game_text(take_saved_game());
    if (text == kept_game_text)
        return;
    const std::string& path = kept_path();
    if (path.empty()) {
        keep_game = 0;  // one line said; the game plays on without keeping
        return;
    }
    hand_over(path, text);
    kept_game_text = std::move(text);
    kept_game_writes++;
}
