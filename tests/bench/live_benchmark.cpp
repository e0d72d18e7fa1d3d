// Runs the real game under the live platform layer in a private X server, beside a bare
// Allegro loop of its own (800x600: clear, flip, rest 1 ms), and prints what each costs:
// the share of a core and the frames presented per second in the states a table rests
// in, the time to the first frame and where it goes, and the pace of the blocking
// animations against their designed rests. Not a test: the figures belong to the machine;
// the targets are printed beside them.
//
// The game runs in a child process from its own entry, run_game(). The Allegro calls of
// start-up and the frames presented are timed through the linker (--wrap); the game's own
// steps (the title, a stage's tiles, a spin, the wheel lit) through its watch points
// (shell/watch.h), which are empty in the game. Input comes from xdotool and, where its time matters, from
// moving the pointer with Xlib.
#include <X11/Xlib.h>
#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "shell/watch.h"

namespace {

// Seconds on the monotonic clock, which all processes of the run share.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleep_for(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// One timed call of start-up.
struct startup_step {
    char what[40];
    double seconds;
    double ended_at;
};

// What a child process records for the harness, in memory both share.
struct shared_record {
    double started_at;              // when the child was forked
    std::atomic<int> flips;         // frames presented
    double flip_at[1 << 14];        // when each frame was presented, by number modulo the size
    std::atomic<int> steps;         // start-up calls timed so far
    startup_step step[64];
    double title_from, title_to;    // the title sequence
    double reveal_from, reveal_to;  // the last phrase's reveal
    int reveal_frames;
    double spin_from, spin_to;      // the last spin
    double spin_origin, spin_due;   // its schedule's start and its last frame's deadline
    int spin_frames, spin_angle_before, spin_angle_after;
    double lit_at;                  // when a pass last found the pointer newly on the wheel
};

shared_record* record;

double flip_time(int flip)
{
    return record->flip_at[flip % (1 << 14)];
}

// Adds a start-up call that began at the given time.
void note_step(const std::string& what, double from)
{
    int i = record->steps.fetch_add(1);
    if (i >= 64)
        return;
    std::snprintf(record->step[i].what, sizeof record->step[i].what, "%s", what.c_str());
    record->step[i].ended_at = now();
    record->step[i].seconds = record->step[i].ended_at - from;
}

// Makes a call and notes how long it took under the given name.
template <typename Call>
auto timed(const std::string& what, Call call)
{
    double from = now();
    auto result = call();
    note_step(what, from);
    return result;
}

// The file name of a path.
std::string base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

// ---- The wrapped calls: each times the real one ----

extern "C" {
bool __real_al_install_system(int version, int (*atexit_ptr)(void (*)(void)));
bool __real_al_install_keyboard();
bool __real_al_install_mouse();
bool __real_al_init_image_addon();
bool __real_al_init_ttf_addon();
bool __real_al_init_primitives_addon();
bool __real_al_install_audio();
bool __real_al_reserve_samples(int count);
bool __real_al_init_acodec_addon();
ALLEGRO_DISPLAY* __real_al_create_display(int width, int height);
ALLEGRO_BITMAP* __real_al_create_bitmap(int width, int height);
ALLEGRO_BITMAP* __real_al_load_bitmap(const char* path);
void __real_al_convert_mask_to_alpha(ALLEGRO_BITMAP* bitmap, ALLEGRO_COLOR colour);
ALLEGRO_FONT* __real_al_load_ttf_font(const char* path, int size, int flags);
ALLEGRO_SAMPLE* __real_al_load_sample(const char* path);
void __real_al_flip_display();

bool __wrap_al_install_system(int version, int (*atexit_ptr)(void (*)(void)))
{
    return timed("al_init", [&] { return __real_al_install_system(version, atexit_ptr); });
}

bool __wrap_al_install_keyboard() { return timed("al_install_keyboard", __real_al_install_keyboard); }
bool __wrap_al_install_mouse() { return timed("al_install_mouse", __real_al_install_mouse); }
bool __wrap_al_init_image_addon() { return timed("al_init_image_addon", __real_al_init_image_addon); }
bool __wrap_al_init_ttf_addon() { return timed("al_init_ttf_addon", __real_al_init_ttf_addon); }
bool __wrap_al_init_primitives_addon()
{
    return timed("al_init_primitives_addon", __real_al_init_primitives_addon);
}
bool __wrap_al_install_audio() { return timed("al_install_audio", __real_al_install_audio); }
bool __wrap_al_init_acodec_addon() { return timed("al_init_acodec_addon", __real_al_init_acodec_addon); }

bool __wrap_al_reserve_samples(int count)
{
    return timed("al_reserve_samples", [&] { return __real_al_reserve_samples(count); });
}

ALLEGRO_DISPLAY* __wrap_al_create_display(int width, int height)
{
    return timed("al_create_display", [&] { return __real_al_create_display(width, height); });
}

ALLEGRO_BITMAP* __wrap_al_create_bitmap(int width, int height)
{
    return timed("al_create_bitmap " + std::to_string(width) + "x" + std::to_string(height),
                 [&] { return __real_al_create_bitmap(width, height); });
}

ALLEGRO_BITMAP* __wrap_al_load_bitmap(const char* path)
{
    return timed("load " + base_name(path), [&] { return __real_al_load_bitmap(path); });
}

ALLEGRO_FONT* __wrap_al_load_ttf_font(const char* path, int size, int flags)
{
    return timed("load " + base_name(path) + " at " + std::to_string(size),
                 [&] { return __real_al_load_ttf_font(path, size, flags); });
}

ALLEGRO_SAMPLE* __wrap_al_load_sample(const char* path)
{
    return timed("load " + base_name(path), [&] { return __real_al_load_sample(path); });
}

// The keyed picture is named by the handle it is.
void __wrap_al_convert_mask_to_alpha(ALLEGRO_BITMAP* bitmap, ALLEGRO_COLOR colour)
{
    const char* name = "a picture";
    for (int i = 0; i < media_file_count; i++)
        if (media_files[i].picture && *media_files[i].picture == bitmap)
            name = media_files[i].name;
    timed(std::string("key ") + name, [&] {
        __real_al_convert_mask_to_alpha(bitmap, colour);
        return true;
    });
}

void __wrap_al_flip_display()
{
    __real_al_flip_display();
    record->flip_at[record->flips % (1 << 14)] = now();
    record->flips++;
}

}

// ---- The game's watch points: each marks a step of the game on the record ----

namespace {

void watch_title(bool done)
{
    (done ? record->title_to : record->title_from) = now();
}

void watch_phrase_shown(bool done)
{
    static int flips;
    if (!done) {
        flips = record->flips;
        record->reveal_from = now();
        return;
    }
    record->reveal_to = now();
    record->reveal_frames = record->flips - flips;
}

void watch_wheel_lit()
{
    record->lit_at = now();
}

// The spin's schedule starts at its first look at the clock.
void watch_spin(bool done)
{
    static int flips;
    if (!done) {
        flips = record->flips;
        record->spin_angle_before = wheel_angle;
        record->spin_origin = 0;
        record->spin_from = now();
        return;
    }
    record->spin_to = now();
    record->spin_frames = record->flips - flips;
    record->spin_angle_after = wheel_angle;
}

void watch_clock_read(double clock)
{
    if (record->spin_origin == 0)
        record->spin_origin = clock;
}

void watch_rest_on_schedule(double due)
{
    record->spin_due = due;
}

// Sets the watch points, in the game's process before it runs.
void watch_the_game()
{
    watching.title = watch_title;
    watching.phrase_shown = watch_phrase_shown;
    watching.spin = watch_spin;
    watching.wheel_lit = watch_wheel_lit;
    watching.clock_read = watch_clock_read;
    watching.rest_on_schedule = watch_rest_on_schedule;
}

}  // namespace

namespace {

// ---- Processes ----

pid_t xvfb_pid;

// Starts a private X server with an 800x600 screen and points DISPLAY at it.
void start_x_server()
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        std::exit(1);
    xvfb_pid = fork();
    if (xvfb_pid == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1), dup2(quiet, 2);
        std::string fd = std::to_string(pipe_ends[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    char number[16] = {};
    if (read(pipe_ends[0], number, sizeof number - 1) <= 0) {
        std::fprintf(stderr, "live_benchmark: Xvfb did not start\n");
        std::exit(1);
    }
    close(pipe_ends[0]);
    std::string display_name = ":" + std::string(number, std::strcspn(number, "\n"));
    setenv("DISPLAY", display_name.c_str(), 1);
}

// Forks a child that runs body with its output silenced; the record starts afresh.
pid_t start_child(void (*body)())
{
    record->flips = 0;
    record->steps = 0;
    record->started_at = now();
    pid_t pid = fork();
    if (pid == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1), dup2(quiet, 2);
        watch_the_game();
        body();
        _exit(0);
    }
    return pid;
}

void stop_child(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The bare loop: a window, then clear, flip and rest a millisecond, for ever.
void bare_loop()
{
    al_init();
    al_create_display(800, 600);
    for (;;) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_flip_display();
        al_rest(0.001);
    }
}

// The game from its start, as the player starts it.
void game_from_start()
{
    run_game();
}

// The game as it draws every pass, the loop as it was before it rested.
void game_drawing_every_pass()
{
    draw_every_pass = 1;
    run_game();
}

// The game opening on its results screen: the title, then the results until Enter.
void game_at_results()
{
    stage = stage_count + 1;
    stage_prepared = 1;
    run_game();
}

// Waits until the child has presented at least the given number of frames.
bool wait_for_frames(int frames, double limit)
{
    double until = now() + limit;
    while (record->flips < frames && now() < until)
        sleep_for(0.001);
    return record->flips >= frames;
}

// Waits until the child has presented no frame for half a second, after the frames that
// answer the input just given have begun.
void wait_until_still(double limit)
{
    wait_for_frames(record->flips + 1, 1);
    double until = now() + limit;
    while (now() < until) {
        int flips = record->flips;
        double last = flips > 0 ? flip_time(flips - 1) : record->started_at;
        if (now() - last > 0.5)
            return;
        sleep_for(0.05);
    }
}

// ---- Input ----

void xdotool(const std::string& arguments)
{
    std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

Display* x_display;

// Moves the pointer at once, without starting a process, and returns when it did.
double warp_pointer(int x, int y)
{
    XWarpPointer(x_display, None, DefaultRootWindow(x_display), 0, 0, 0, 0, x, y);
    XFlush(x_display);
    return now();
}

// ---- Measures ----

// CPU seconds a process has used so far: user and system time from /proc.
double cpu_seconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; i++)
        if (i >= 14)
            ticks += std::stol(field);
    return static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
}

// What a process cost over a stretch of time.
struct usage {
    double cpu = 0;     // share of one core
    double x_cpu = 0;   // the X server's share of one core meanwhile
    double fps = 0;     // frames presented per second
};

usage measure(pid_t pid, double seconds)
{
    double cpu = cpu_seconds(pid), x_cpu = cpu_seconds(xvfb_pid), from = now();
    int flips = record->flips;
    sleep_for(seconds);
    double wall = now() - from;
    return {(cpu_seconds(pid) - cpu) / wall, (cpu_seconds(xvfb_pid) - x_cpu) / wall,
            (record->flips - flips) / wall};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Seconds from the fork to the first frame and to the second, for a child started with
// body.
std::pair<double, double> first_frames(void (*body)())
{
    pid_t pid = start_child(body);
    bool shown = wait_for_frames(2, 30);
    double first = shown ? flip_time(0) - record->started_at : 0;
    double second = shown ? flip_time(1) - record->started_at : 0;
    stop_child(pid);
    return {first, second};
}

// The steps of start-up as the last child timed them, and the time nothing timed took.
std::vector<startup_step> startup_steps()
{
    int count = std::min(record->steps.load(), 64);
    return std::vector<startup_step>(record->step, record->step + count);
}

// The first frame presented after the given time.
double first_frame_after(double moment, double limit)
{
    double until = now() + limit;
    while (now() < until) {
        for (int flip = std::max(0, record->flips - 1000); flip < record->flips; flip++)
            if (flip_time(flip) >= moment)
                return flip_time(flip);
        sleep_for(0.001);
    }
    return moment + limit;
}

// Seconds from a pointer move onto the wheel to the first frame after it, and to the
// frame that shows the wheel lit (the hit zone lags a poll behind), as medians of five.
std::pair<double, double> hover_latency()
{
    std::vector<double> first, lit;
    for (int i = 0; i < 5; i++) {
        warp_pointer(300, 150);
        sleep_for(0.5);
        record->lit_at = 0;
        double moved = warp_pointer(702, 470);
        first.push_back(first_frame_after(moved, 2) - moved);
        double until = now() + 2;
        while (record->lit_at == 0 && now() < until)
            sleep_for(0.001);
        lit.push_back(first_frame_after(record->lit_at, 2) - moved);
        sleep_for(0.3);
    }
    return {median(first), median(lit)};
}

// ---- Printing ----

void print_usage_line(const char* state, const usage& game, const usage& bare, bool target)
{
    double ratio = bare.cpu > 0 ? game.cpu / bare.cpu : 0;
    std::printf("  %-34s %6.1f %%  %7.1f  %6.2f  %6.1f %%", state, 100 * game.cpu, game.fps, ratio,
                100 * game.x_cpu);
    if (target)
        std::printf("   %s", game.cpu <= 0.05 && ratio <= 0.25 ? "met" : "NOT MET");
    std::printf("\n");
}

// The timed calls before the first frame, and those made in the title's first rest.
void print_startup(const std::vector<startup_step>& steps, double started_at, double first,
                   double second)
{
    double timed = 0;
    std::printf("\nWhere the game's time went, up to its first frame (%.0f ms):\n", 1000 * first);
    for (const startup_step& step : steps)
        if (step.ended_at - started_at <= first) {
            std::printf("  %-36s %7.1f ms\n", step.what, 1000 * step.seconds);
            timed += step.seconds;
        }
    std::printf("  %-36s %7.1f ms\n", "everything else", 1000 * (first - timed));
    timed = 0;
    std::printf("and in the title's first rest (150 ms designed), up to its second frame (%.0f ms):\n",
                1000 * second);
    for (const startup_step& step : steps)
        if (step.ended_at - started_at > first) {
            std::printf("  %-36s %7.1f ms\n", step.what, 1000 * step.seconds);
            timed += step.seconds;
        }
    std::printf("  %-36s %7.1f ms\n", "everything else", 1000 * (second - first - timed));
}

// The designed rests of a forward spin and its swing-back for a travel, with the charge.
void print_spin()
{
    int frames = record->spin_frames;
    int turned = ((record->spin_angle_after - record->spin_angle_before) % 360 + 360) % 360;
    int travel = 720 + turned;  // a full charge travels 828 to 900 degrees
    int ticks = frames - travel - 10;
    double took = record->spin_to - record->spin_from;
    double designed = record->spin_due - record->spin_origin;
    std::printf("\nA full-charge spin: %d ticks, travel %d, %d frames: %.2f s against %.2f s of "
                "designed rests: %.3f x (target at most 1.15: %s)\n",
                ticks, travel, frames, took, designed, took / designed,
                took <= 1.15 * designed ? "met" : "NOT MET");
}

void print_latency(const std::pair<double, double>& latency)
{
    std::printf("Pointer onto the wheel: first frame after %.1f ms, the frame with the wheel lit after "
                "%.1f ms (a 60 Hz frame is 16.7 ms)\n",
                1000 * latency.first, 1000 * latency.second);
}

// ---- The runs ----

// The first frame of the bare loop and of the game, three times each, alternating, and
// where the game's time went in its median run.
void report_first_frames()
{
    std::vector<double> bare_first, game_first, game_second, game_started;
    std::vector<std::vector<startup_step>> game_steps;
    for (int i = 0; i < 3; i++) {
        bare_first.push_back(first_frames(bare_loop).first);
        std::pair<double, double> game = first_frames(game_from_start);
        game_first.push_back(game.first);
        game_second.push_back(game.second);
        game_steps.push_back(startup_steps());
        game_started.push_back(record->started_at);
    }
    double bare = median(bare_first), game = median(game_first);
    std::printf("\nFirst frame after the start (median of 3): bare loop %.0f ms, game %.0f ms: %.2f x "
                "(target at most 1.3: %s)\n",
                1000 * bare, 1000 * game, game / bare, game <= 1.3 * bare ? "met" : "NOT MET");
    size_t middle = std::find(game_first.begin(), game_first.end(), game) - game_first.begin();
    print_startup(game_steps[middle], game_started[middle], game, game_second[middle]);
}

// The bare loop's share of a core and frames per second, once it runs.
usage measure_bare_loop()
{
    pid_t bare = start_child(bare_loop);
    wait_for_frames(10, 30);
    sleep_for(1);
    usage use = measure(bare, 5);
    stop_child(bare);
    return use;
}

void press_key(const char* key)
{
    xdotool(std::string("keydown ") + key);
    sleep_for(0.2);
    xdotool(std::string("keyup ") + key);
}

// The title, then the results screen it opens on, then Enter for a new game.
void report_title_and_results(pid_t game, const usage& bare)
{
    wait_for_frames(1, 30);
    warp_pointer(700, 100);
    wait_for_frames(85, 30);
    wait_until_still(30);
    double title = record->title_to - record->title_from, after_first = record->title_to - flip_time(1);
    std::printf("\nTitle sequence: %.3f s in all; from its second frame on %.3f s against 8.35 s of "
                "designed rests: %.3f x (its first rest, 0.15 s designed, held the loading of the "
                "media: %.3f s)\n",
                title, after_first, after_first / 8.35, flip_time(1) - flip_time(0));
    std::printf("\n  %-34s %8s  %7s  %6s  %8s\n", "state", "CPU", "frames/s", "x bare", "X server");
    print_usage_line("bare loop", bare, bare, false);
    print_usage_line("results screen", measure(game, 5), bare, true);
    press_key("Return");
    wait_until_still(30);
}

// The table with the pointer resting away, on the wheel, on a key and on a button, then
// a panel held.
void report_table_at_rest(pid_t game, const usage& bare)
{
    struct { const char* name; int x, y; } places[] = {
        {"table idle, pointer away", 300, 150},
        {"pointer resting on the wheel", 702, 470},
        {"pointer resting on a letter key", 166, 467},
        {"pointer resting on a button", 205, 583},
    };
    for (const auto& place : places) {
        warp_pointer(place.x, place.y);
        wait_until_still(10);
        print_usage_line(place.name, measure(game, 5), bare, true);
    }
    warp_pointer(323, 583);  // "INFO"
    wait_until_still(10);
    xdotool("mousedown 1");
    sleep_for(0.5);
    print_usage_line("a panel held", measure(game, 5), bare, true);
    xdotool("mouseup 1");
}

// A full-charge spin, the table after it, and the pace of the spin and of the reveal.
void report_spin(pid_t game, const usage& bare)
{
    warp_pointer(702, 470);
    wait_until_still(10);
    xdotool("mousedown 1");
    sleep_for(1.6);
    xdotool("mouseup 1");
    usage spin = measure(game, 5);
    wait_until_still(30);
    spin.fps = record->spin_frames / (record->spin_to - record->spin_from);
    print_usage_line("during a spin (5 s of its turning)", spin, bare, false);
    warp_pointer(300, 150);
    wait_until_still(10);
    print_usage_line("after the spin", measure(game, 5), bare, true);
    print_spin();
    double reveal = record->reveal_to - record->reveal_from;
    std::printf("Reveal of %d tiles: %.3f s against %.2f s of designed rests: %.3f x\n",
                record->reveal_frames, reveal, 0.05 * record->reveal_frames,
                reveal / (0.05 * record->reveal_frames));
}

// The game as it rests now: from its results screen through a new game to a spin.
void report_resting_game(const usage& bare)
{
    pid_t game = start_child(game_at_results);
    report_title_and_results(game, bare);
    report_table_at_rest(game, bare);
    std::pair<double, double> latency = hover_latency();
    report_spin(game, bare);
    print_latency(latency);
    press_key("Escape");
    stop_child(game);
}

// The same game drawing every pass, as the loop did before it rested.
void report_game_as_before(const usage& bare)
{
    pid_t before = start_child(game_drawing_every_pass);
    wait_for_frames(85, 30);
    warp_pointer(300, 150);
    sleep_for(4);
    std::printf("\nThe same game drawing every pass, as before it rested:\n");
    print_usage_line("table idle, pointer away", measure(before, 5), bare, false);
    print_latency(hover_latency());
    stop_child(before);
}

}  // namespace

int main()
{
    record = static_cast<shared_record*>(mmap(nullptr, sizeof(shared_record), PROT_READ | PROT_WRITE,
                                              MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    start_x_server();
    x_display = XOpenDisplay(nullptr);
    if (!x_display) {
        std::fprintf(stderr, "live_benchmark: cannot reach the private X server\n");
        return 1;
    }
    std::printf("Trebulon under the live platform layer on a private Xvfb (800x600x24), beside a\n"
                "bare Allegro loop (800x600: clear, flip, rest 1 ms). CPU is user + system time\n"
                "from /proc over wall time, as a share of one core.\n");
    report_first_frames();
    usage bare = measure_bare_loop();
    report_resting_game(bare);
    report_game_as_before(bare);
    XCloseDisplay(x_display);
    kill(xvfb_pid, SIGTERM);
    waitpid(xvfb_pid, nullptr, 0);
    return 0;
}
