// The scripted platform layer of the test bench, and its records.
#include <allegro5/allegro_image.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench.h"
#include "bench_system.h"
#include "game/game.h"
#include "shell/input_feed.h"
#include "shell/shell.h"
#include "shell/state.h"

static std::vector<tape_step> tape;                // the input script
static size_t typed_step;                         // tape steps whose characters have been typed
static double clock_now;                          // virtual seconds
static double tape_origin;                        // virtual time of the first input read; -1 before
static int frame_count;                           // flips so far
static std::vector<played_sample> samples;        // every sample played
static std::vector<double> rests;                 // every rest asked for, in seconds
static std::vector<display_mode> displays;        // every display mode asked for
static bool refuse_display;                       // display openings fail
static unsigned seed_value = 1;                   // seed used at every start-up
static int keep_limit;                            // flips to keep copies of
static std::vector<ALLEGRO_BITMAP*> kept;         // the copies
static ALLEGRO_BITMAP* screen;                    // stands in for the display's back buffer
static ALLEGRO_BITMAP* trap;                      // the target between a flip and the next choice
static int stray_draws;                           // flips that found something drawn in the trap
static bench_player_fn player_fn;                 // decides the input after the tape
static tape_step player_step;                     // what the player last decided
static double time_limit = 3600;                  // virtual seconds a run may last
static double last_read_at = -1;                  // virtual time of the last mouse read
static int reads_at_same_time;                    // mouse reads since the clock last moved
static double flip_cost;                          // virtual seconds a flip takes
static bool expose_pending;                       // the next wait for input says the window lost its picture
static bool logging_frames;                       // every flip is logged with its time and picture
static std::vector<logged_frame> frame_log;       // the flips logged
static bool skip_pixels;                          // drawing lands nowhere: see bench_skip_pixels
static ALLEGRO_BITMAP* clipped_canvas;            // the canvas whose set was last clipped

// A picture file as it was decoded once, for runs that skip pixels.
struct decoded_picture {
    std::string path;
    off_t size;
    time_t changed;
    ALLEGRO_BITMAP* bitmap;
};
static std::vector<decoded_picture> decoded;     // every picture decoded while skipping pixels

// Memory bitmaps with alpha, whatever the display situation.
static ALLEGRO_BITMAP* make_memory_bitmap(int width, int height)
{
    int flags = al_get_new_bitmap_flags();
    int format = al_get_new_bitmap_format();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ARGB_8888);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_flags(flags);
    al_set_new_bitmap_format(format);
    return bitmap;
}

// Clears the trap to all-zero pixels.
static void clear_trap()
{
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(trap);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_set_target_bitmap(old);
}

// True when anything has been drawn into the trap since it was cleared.
static bool trap_touched()
{
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(trap, ALLEGRO_PIXEL_FORMAT_ARGB_8888, ALLEGRO_LOCK_READONLY);
    bool touched = false;
    for (int y = 0; y < 600 && !touched; y++) {
        const unsigned* row = reinterpret_cast<const unsigned*>(
            static_cast<const char*>(region->data) + y * region->pitch);
        for (int x = 0; x < 800; x++)
            if (row[x] != 0) {
                touched = true;
                break;
            }
    }
    al_unlock_bitmap(trap);
    return touched;
}

// Loads a PNG or JPEG picture as Allegro's own loader does, through the file loader
// of its kind. Skipping pixels, each file is decoded once per process (while it stays
// the same file) and every later start-up gets a copy: decoding the sprite sheet costs
// more than a whole game's passes. The copy is the same picture in the same format.
static ALLEGRO_BITMAP* load_picture(const char* path, int flags)
{
    struct stat file_stat;
    const bool keep = skip_pixels && stat(path, &file_stat) == 0;
    if (keep)
        for (const decoded_picture& picture : decoded)
            if (picture.path == path && picture.size == file_stat.st_size &&
                picture.changed == file_stat.st_mtime)
                return al_clone_bitmap(picture.bitmap);
    ALLEGRO_FILE* file = al_fopen(path, "rb");
    if (!file)
        return nullptr;
    ALLEGRO_BITMAP* bitmap = al_load_bitmap_flags_f(file, std::strrchr(path, '.'), flags);
    al_fclose(file);
    if (bitmap && keep)
        decoded.push_back({path, file_stat.st_size, file_stat.st_mtime, al_clone_bitmap(bitmap)});
    return bitmap;
}

void bench_reset(unsigned seed)
{
    al_init();
    // The image add-on registers its own loaders when it starts; ours go over them.
    if (!al_is_image_addon_initialized()) {
        al_init_image_addon();
        for (const char* kind : {".png", ".jpg", ".jpeg"})
            al_register_bitmap_loader(kind, load_picture);
    }
    reset_game_state();
    feed_reset();
    tape.clear();
    typed_step = 0;
    clock_now = 0;
    tape_origin = -1;
    frame_count = 0;
    samples.clear();
    rests.clear();
    displays.clear();
    refuse_display = false;
    seed_value = seed;
    keep_limit = 0;
    for (ALLEGRO_BITMAP* bitmap : kept)
        al_destroy_bitmap(bitmap);
    kept.clear();
    stray_draws = 0;
    player_fn = nullptr;
    player_step = tape_step{};
    time_limit = 3600;
    last_read_at = -1;
    reads_at_same_time = 0;
    flip_cost = 0;
    expose_pending = false;
    logging_frames = false;
    frame_log.clear();
    if (!screen)
        screen = make_memory_bitmap(800, 600);
    if (!trap)
        trap = make_memory_bitmap(800, 600);
    bench_skip_pixels(false);
    al_set_target_bitmap(screen);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    clear_trap();
}

void bench_tape(std::initializer_list<tape_step> steps)
{
    tape.assign(steps.begin(), steps.end());
}

void bench_hold(double seconds, int x, int y, int buttons, std::vector<int> keys,
                std::vector<int> typed)
{
    tape.push_back({seconds, x, y, buttons, std::move(keys), std::move(typed)});
}

// Types the characters of a step, once.
static void type_step(const std::vector<int>& typed)
{
    for (int code_point : typed)
        feed_type(code_point);
}

double bench_now() { return clock_now; }
double bench_tape_time() { return tape_origin < 0 ? 0 : clock_now - tape_origin; }
int bench_frames() { return frame_count; }
const std::vector<played_sample>& bench_samples() { return samples; }
const std::vector<double>& bench_rests() { return rests; }
const std::vector<display_mode>& bench_displays() { return displays; }
void bench_player(bench_player_fn player) { player_fn = std::move(player); }
void bench_time_limit(double seconds) { time_limit = seconds; }
void bench_refuse_display(bool refuse) { refuse_display = refuse; }
void bench_keep_frames(int limit) { keep_limit = limit; }
const std::vector<ALLEGRO_BITMAP*>& bench_kept_frames() { return kept; }
ALLEGRO_BITMAP* bench_screen() { return screen; }
void bench_flip_cost(double seconds) { flip_cost = seconds; }
void bench_expose() { expose_pending = true; }
void bench_log_frames() { logging_frames = true; }
const std::vector<logged_frame>& bench_frame_log() { return frame_log; }

// Counts a stray drawing when the trap holds one, and clears it for the next.
static void look_for_stray_draws()
{
    if (trap_touched()) {
        stray_draws++;
        clear_trap();
    }
}

int bench_stray_draws()
{
    if (skip_pixels)
        look_for_stray_draws();
    return stray_draws;
}

// Makes a bitmap take no drawing, or all of it again. An empty clipping rectangle keeps
// every pixel as it is; a transformation that shrinks everything to a point besides
// spares the work Allegro still does per row of a drawing it will clip away. The target
// is chosen for this only, and chosen back afterwards.
static void clip_bitmap(ALLEGRO_BITMAP* bitmap, bool empty)
{
    if (!bitmap)
        return;
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    ALLEGRO_TRANSFORM transform;
    al_identity_transform(&transform);
    if (empty) {
        al_set_clipping_rectangle(0, 0, 0, 0);
        al_scale_transform(&transform, 0, 0);
    } else {
        al_reset_clipping_rectangle();
    }
    al_use_transform(&transform);
    al_set_target_bitmap(old);
}

// Start-up makes new canvases (at every start, and again at F11's switch), and a new
// bitmap may be drawn on everywhere; so every call into the layer checks that the
// canvases it sees are the clipped ones. Drawing before the first such call (the
// backdrop composed right after F11's start-up) still costs its pixels, once.
static void keep_pixels_skipped()
{
    if (!skip_pixels || canvas == clipped_canvas)
        return;
    clip_bitmap(canvas, true);
    clip_bitmap(spare_canvas, true);
    clip_bitmap(backdrop, true);
    clipped_canvas = canvas;
}

void bench_skip_pixels(bool skip)
{
    skip_pixels = skip;
    clip_bitmap(screen, skip);
    clipped_canvas = nullptr;
    if (skip) {
        keep_pixels_skipped();
    } else {
        clip_bitmap(canvas, false);
        clip_bitmap(spare_canvas, false);
        clip_bitmap(backdrop, false);
    }
}

// The game functions on the stack of the read that found the tape empty, innermost
// first. Static functions have no exported name and are left out.
static std::string waiting_operations()
{
    std::string names;
    for (const std::string& name : bench_call_stack()) {
        if (name.rfind("platform_", 0) == 0)
            continue;
        if (name.rfind("bench_", 0) == 0 || name.rfind("testing::", 0) == 0 ||
            name.find("_Test::TestBody") != std::string::npos)
            break;
        names += names.empty() ? name : " <- " + name;
    }
    return names;
}

// Stops the run, saying why, when, and which game operations were waiting.
[[noreturn]] static void end_run(const char* why)
{
    char text[200];
    std::snprintf(text, sizeof text, "%s at %.3f s (tape %.3f s), after %d frames, in stage %d: ",
                  why, clock_now, bench_tape_time(), frame_count, stage);
    throw bench_tape_end{text + waiting_operations()};
}

// The input that holds at the current virtual time: the tape's step, or after the tape
// what the player decides (asked at mouse reads only). The tape starts with the game's
// first input read, so the title sequence before it takes none of its time.
static const tape_step& current_step(bool ask_player)
{
    if (clock_now > time_limit)
        end_run("time limit passed");
    if (tape_origin < 0)
        tape_origin = clock_now;
    double start = 0;
    for (size_t i = 0; i < tape.size(); i++) {
        tape_step& step = tape[i];
        if (bench_tape_time() < start + step.seconds - 1e-9) {
            // Steps passed over between two reads still type what they hold.
            for (; typed_step <= i; typed_step++)
                type_step(tape[typed_step].typed);
            return step;
        }
        start += step.seconds;
    }
    if (!player_fn)
        end_run("input tape ran out");
    if (ask_player) {
        player_step.typed.clear();
        if (!player_fn(player_step))
            end_run("player stopped");
        type_step(player_step.typed);
    }
    return player_step;
}

bool platform_open_display(display_mode mode, const char* /*icon_path*/)
{
    displays.push_back(mode);
    return !refuse_display;
}

// Shutdown releases the canvases next: a later one may be made at the same address.
void platform_close_display() { clipped_canvas = nullptr; }

ALLEGRO_BITMAP* platform_backbuffer()
{
    keep_pixels_skipped();
    return screen;
}

// 64 bits of the screen's pixels, taken a pixel at a time so that a whole game's frames
// can be logged quickly.
static unsigned long long screen_fingerprint()
{
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(screen, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    unsigned long long hash = 14695981039346656037ull;
    for (int y = 0; y < 600; y++) {
        const unsigned* row = reinterpret_cast<const unsigned*>(
            static_cast<const char*>(region->data) + y * region->pitch);
        for (int x = 0; x < 800; x++)
            hash = (hash ^ row[x]) * 1099511628211ull;
    }
    al_unlock_bitmap(screen);
    return hash;
}

// A flip counts the frame, keeps a copy if asked, and points the drawing target at the
// trap, so that drawing without choosing the canvas first shows up at the next flip.
// Skipping pixels, the trap is looked at every thousandth flip only (and when the count
// is asked for): stray drawings are still found, but counted together.
void platform_flip()
{
    keep_pixels_skipped();
    frame_count++;
    clock_now += flip_cost;
    if (!skip_pixels || frame_count % 1000 == 0)
        look_for_stray_draws();
    if (static_cast<int>(kept.size()) < keep_limit)
        kept.push_back(al_clone_bitmap(screen));
    if (logging_frames)
        frame_log.push_back({clock_now, screen_fingerprint()});
    al_set_target_bitmap(trap);
}

// A loop that reads the mouse over and over without sleeping would never see the tape
// move on, so such reads let the clock run: a millisecond for every thousand reads made
// while it stood still.
static void let_busy_reads_take_time()
{
    if (clock_now != last_read_at) {
        last_read_at = clock_now;
        reads_at_same_time = 0;
    } else if (++reads_at_same_time >= 1000) {
        clock_now += 0.001;
        last_read_at = clock_now;
        reads_at_same_time = 0;
    }
}

void platform_read_mouse(ALLEGRO_MOUSE_STATE* state)
{
    keep_pixels_skipped();
    let_busy_reads_take_time();
    const tape_step& step = current_step(true);
    *state = ALLEGRO_MOUSE_STATE{};
    state->x = step.x;
    state->y = step.y;
    state->buttons = step.buttons;
    feed_mouse(state, clock_now);
}

void platform_read_keyboard(ALLEGRO_KEYBOARD_STATE* state)
{
    keep_pixels_skipped();
    const tape_step& step = current_step(false);
    *state = ALLEGRO_KEYBOARD_STATE{};
    for (int key : step.keys)
        set_key_down(state, key);
    feed_keyboard(state);
}

void platform_rest(double seconds)
{
    keep_pixels_skipped();
    rests.push_back(seconds);
    clock_now += seconds;
}

double platform_clock() { return clock_now; }

// Unless flips are given a cost, drawing takes no virtual time, so an animation paced by
// deadlines rests exactly as long as one that rests its designed times one after another.
// The rest is recorded as the animation asked for it.
void platform_rest_on_schedule(double& due, double seconds)
{
    keep_pixels_skipped();
    rests.push_back(seconds);
    due += seconds;
    if (due > clock_now)
        clock_now = due;
}

// Input on the bench can change at any read, so a wait lasts the millisecond that the
// main loop's rest lasts: passes come at the same times whether they draw or not.
bool platform_wait_for_input(double)
{
    keep_pixels_skipped();
    clock_now += 0.001;
    bool lost = expose_pending;
    expose_pending = false;
    return lost;
}

// Nothing sleeps on the bench: a wait already ends after a millisecond of virtual time.
void platform_wake() {}

void platform_play_sample(ALLEGRO_SAMPLE* sample, float gain, float speed)
{
    keep_pixels_skipped();
    samples.push_back({clock_now, sample, gain, speed});
}

// Reserving samples without a sound device would abort, as in the game.
bool platform_start_sound(int voices) { return al_install_audio() && al_reserve_samples(voices); }

void platform_seed_random() { std::srand(seed_value); }

void platform_fail(const char* what, const char* detail)
{
    throw bench_failure{std::string(what) + ": " + detail};
}

int bench_run_game()
{
    return run_game();
}

void bench_start()
{
    start_up();
    init_layout();
    reset_stage_state();
    al_set_target_bitmap(canvas);
}

unsigned bench_hash(ALLEGRO_BITMAP* bitmap)
{
    int width = al_get_bitmap_width(bitmap), height = al_get_bitmap_height(bitmap);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    unsigned hash = 2166136261u;
    for (int y = 0; y < height; y++) {
        const unsigned char* row = static_cast<const unsigned char*>(region->data) + y * region->pitch;
        for (int i = 0; i < width * 4; i++)
            hash = (hash ^ row[i]) * 16777619u;
    }
    al_unlock_bitmap(bitmap);
    return hash;
}

int bench_region_difference(ALLEGRO_BITMAP* a, int ax, int ay, ALLEGRO_BITMAP* b, int bx, int by,
                            int width, int height)
{
    int worst = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char pa[4], pb[4];
            al_unmap_rgba(al_get_pixel(a, ax + x, ay + y), &pa[0], &pa[1], &pa[2], &pa[3]);
            al_unmap_rgba(al_get_pixel(b, bx + x, by + y), &pb[0], &pb[1], &pb[2], &pb[3]);
            for (int c = 0; c < 4; c++) {
                int d = pa[c] > pb[c] ? pa[c] - pb[c] : pb[c] - pa[c];
                worst = d > worst ? d : worst;
            }
        }
    return worst;
}

int bench_drawn_difference(ALLEGRO_BITMAP* picture, int x, int y, int width, int height,
                           const std::function<void()>& draw)
{
    ALLEGRO_BITMAP* expected = make_memory_bitmap(800, 600);
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(expected);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    draw();
    al_set_target_bitmap(old);
    int difference = bench_region_difference(picture, x, y, expected, x, y, width, height);
    al_destroy_bitmap(expected);
    return difference;
}
