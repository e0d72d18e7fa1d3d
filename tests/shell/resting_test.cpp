// Resting when nothing happens: a pass that would repeat the last frame draws nothing and
// waits for input, while the players see every frame, hear every sound and meet every
// timing as when every pass drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "contestant.h"
#include "shell/shell.h"

namespace {

const std::vector<int> escape = {ALLEGRO_KEY_ESCAPE};

// One sample as the players heard it; the handle is named by its place in the media table.
struct heard_sample {
    double at;
    int file;
    float gain, speed;
    bool operator==(const heard_sample& other) const
    {
        return at == other.at && file == other.file && gain == other.gain && speed == other.speed;
    }
};

// What one run showed and played, when it ended and the state it ended in.
struct run_record {
    std::vector<logged_frame> frames;
    std::vector<heard_sample> samples;
    double ended_at = 0;
    std::string state;
};

// The media table's place of a loaded sample, or -1.
int sample_file(ALLEGRO_SAMPLE* sample)
{
    for (int i = 0; i < media_file_count; i++)
        if (media_files[i].sample && *media_files[i].sample == sample)
            return i;
    return -1;
}

// Plays the game from start-up, from the given stage on, with a new player from
// make_player, either resting as the game does or drawing every pass as it did before.
// Samples are named while they are still loaded, at the player's next decision.
run_record play(unsigned seed, int first_stage, bool every_pass,
                const std::function<bench_player_fn()>& make_player)
{
    bench_reset(seed);
    stage = first_stage;
    draw_every_pass = every_pass ? 1 : 0;
    bench_log_frames();
    run_record run;
    bench_player_fn player = make_player();
    bench_player([&](tape_step& step) {
        for (size_t i = run.samples.size(); i < bench_samples().size(); i++) {
            const played_sample& played = bench_samples()[i];
            run.samples.push_back({played.at, sample_file(played.sample), played.gain, played.speed});
        }
        return player(step);
    });
    EXPECT_EQ(bench_run_game(), 0);
    run.frames = bench_frame_log();
    run.ended_at = bench_now();
    copy_game_state(run.state);
    EXPECT_EQ(bench_stray_draws(), 0);
    return run;
}

// A player sees the same when every frame of the run that drew every pass is either
// presented by the resting run, at the same time with the same picture, or shows just
// what the screen showed already. Returns how many frames the resting run left out.
int expect_same_as_every_pass(unsigned seed, int first_stage,
                              const std::function<bench_player_fn()>& make_player)
{
    run_record every = play(seed, first_stage, true, make_player);
    run_record resting = play(seed, first_stage, false, make_player);
    size_t shown = 0;
    int left_out = 0;
    for (size_t i = 0; i < every.frames.size(); i++) {
        const logged_frame& frame = every.frames[i];
        if (shown < resting.frames.size() && resting.frames[shown].at == frame.at &&
            resting.frames[shown].hash == frame.hash) {
            shown++;
            continue;
        }
        EXPECT_TRUE(i > 0 && frame.hash == every.frames[i - 1].hash)
            << "the frame at " << frame.at << " s was left out, but it showed something new";
        left_out++;
    }
    EXPECT_EQ(shown, resting.frames.size()) << "the resting run showed frames of its own";
    EXPECT_TRUE(every.samples == resting.samples) << "the sounds differ";
    EXPECT_EQ(every.ended_at, resting.ended_at);
    EXPECT_TRUE(every.state == resting.state) << "the game ended in another state";
    return left_out;
}

// A player that follows a script of input by poll number and ends with Escape.
using script = std::function<void(int poll, tape_step& step)>;

std::function<bench_player_fn()> scripted(script lines, int last_poll)
{
    return [=]() -> bench_player_fn {
        auto polls = std::make_shared<int>(0);
        return [=](tape_step& step) {
            int poll = ++*polls;
            step = tape_step{};
            lines(poll, step);
            if (poll > last_poll)
                step.keys = escape;
            return true;
        };
    };
}

// The contestant, resting the hand for ten polls after each release and looking at the
// results for twenty before pressing Enter: the game rests meanwhile, in every state.
bench_player_fn pausing_contestant()
{
    auto player = std::make_shared<contestant>();
    auto decided = std::make_shared<tape_step>();
    auto pause = std::make_shared<int>(0);
    auto results_looked_at = std::make_shared<int>(0);
    return [=](tape_step& step) {
        if (stage == 6 && (*results_looked_at)++ < 20) {
            decided->buttons = 0;
            decided->keys.clear();
        } else if (*pause > 0) {
            (*pause)--;
        } else {
            player->decide(*decided);
            if (decided->buttons == 0)
                *pause = 10;
        }
        step = *decided;
        return true;
    };
}

}  // namespace

TEST(resting, a_still_pointer_brings_no_new_frames_while_the_passes_go_on)
{
    bench_reset();
    stage_prepared = 1;
    int polls = 0, frames_at_first = 0, frames_at_tenth = 0, frames_at_last = 0;
    double time_at_tenth = 0, time_at_last = 0;
    bench_player([&](tape_step& step) {
        if (++polls == 1)
            frames_at_first = bench_frames();
        if (polls == 10)
            frames_at_tenth = bench_frames(), time_at_tenth = bench_now();
        if (polls == 200)
            frames_at_last = bench_frames(), time_at_last = bench_now();
        step.x = 300, step.y = 200;
        step.keys = polls > 200 ? escape : std::vector<int>{};
        return true;
    });
    bench_run_game();
    // The first poll finds the pointer, the second takes it as the previous one; then
    // the passes draw until one leaves the canvas as it found it (the veil's edge darkens
    // for a few passes). From then on no frame, but still a pass every millisecond.
    EXPECT_GE(frames_at_tenth - frames_at_first, 4);
    EXPECT_LE(frames_at_tenth - frames_at_first, 9);
    EXPECT_EQ(frames_at_last, frames_at_tenth);
    EXPECT_NEAR(time_at_last - time_at_tenth, 0.190, 1e-9);
}

TEST(resting, a_change_of_input_shows_on_the_same_pass_as_when_every_pass_drew)
{
    // From the table's set-up: still, onto the wheel, onto a key, onto a button, the info
    // panel held, a short spin, a consonant owed or a new turn, a letter clicked, still.
    script lines = [](int poll, tape_step& step) {
        step.x = 300, step.y = 200;
        if (poll > 40)
            step.x = 702, step.y = 470;  // the wheel
        if (poll > 60)
            step.x = 100, step.y = 470;  // letter key 3
        if (poll > 80)
            step.x = 200, step.y = 583;  // "OPIS GRY", not pressed
        if (poll > 100)
            step.x = 323, step.y = 583, step.buttons = poll <= 130;  // "INFO" held
        if (poll > 160)
            step.x = 702, step.y = 470, step.buttons = poll <= 163;  // a short spin
        if (poll > 260)
            point_at_key(step, std::max(hidden_key(true), 1)), step.buttons = poll <= 262;
    };
    int left_out = expect_same_as_every_pass(11, 1, scripted(lines, 360));
    EXPECT_GT(left_out, 200) << "the script should leave the game still most of the time";
}

TEST(resting, two_stages_the_results_and_a_new_game_look_and_sound_the_same)
{
    int left_out = expect_same_as_every_pass(2024, 4, pausing_contestant);
    EXPECT_GT(left_out, 100);
}

TEST(resting, an_uncovered_window_gets_the_last_frame_again)
{
    bench_reset();
    stage_prepared = 1;
    bench_log_frames();
    int polls = 0;
    double exposed_at = 0;
    bench_player([&](tape_step& step) {
        if (++polls == 50)
            bench_expose(), exposed_at = bench_now();
        step.x = 300, step.y = 200;
        step.keys = polls > 100 ? escape : std::vector<int>{};
        return true;
    });
    bench_run_game();
    // The pass of poll 50 has nothing to draw; after its wait the last frame comes again.
    const std::vector<logged_frame>& frames = bench_frame_log();
    size_t again = 0;
    while (again < frames.size() && frames[again].at < exposed_at)
        again++;
    ASSERT_GT(again, 0u);
    ASSERT_LT(again, frames.size());
    EXPECT_EQ(frames[again].hash, frames[again - 1].hash);
    EXPECT_NEAR(frames[again].at, exposed_at + 0.001, 1e-9);
    EXPECT_LT(frames[again - 1].at, exposed_at - 0.030);
}

TEST(resting, a_held_panel_reads_the_mouse_about_once_a_millisecond)
{
    bench_reset();
    stage_prepared = 1;
    int reads = 0, reads_in_panel = 0;
    bench_player([&](tape_step& step) {
        reads++;
        step.x = 323, step.y = 583;  // "INFO"
        step.buttons = reads >= 3 && bench_tape_time() < 0.5;
        reads_in_panel += step.buttons && reads > 4;
        step.keys = bench_tape_time() > 0.6 ? escape : std::vector<int>{};
        return true;
    });
    bench_run_game();
    // About half a second of holding: a busy loop would read the mouse a thousand times
    // a millisecond.
    EXPECT_GT(reads_in_panel, 400);
    EXPECT_LT(reads_in_panel, 600);
}

// A variable left out of the copy would let the game rest while it changes.
TEST(resting, every_variable_of_the_game_state_is_compared)
{
    namespace fs = std::filesystem;
    auto read = [](const char* name) {
        std::ifstream in(fs::path(SOURCE_DIR) / "src/shell" / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string header = read("state.h"), source = read("state.cpp");
    std::string header_kept = header.substr(0, header.find("---- Resting"));
    size_t copy_at = source.find("void copy_game_state");
    ASSERT_NE(copy_at, std::string::npos);
    std::string copy = source.substr(copy_at);
    std::regex declaration(R"(extern [^;(]*?(\w+)(\[[^\]]*\])*;)");
    int names = 0;
    for (std::sregex_iterator it(header_kept.begin(), header_kept.end(), declaration), end; it != end;
         ++it) {
        std::string name = (*it)[1];
        names++;
        EXPECT_TRUE(std::regex_search(copy, std::regex("\\b" + name + "\\b"))) << name;
    }
    EXPECT_GT(names, 50);
}
