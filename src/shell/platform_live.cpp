// The platform layer of the real game: Allegro's display, input, timer and mixer.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <atomic>
#include <string>

#include "shell/input_feed.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/watch.h"
#include "shell/state.h"
#include "system/system.h"

// The layer's own state: the window's events and how the 800x600 picture is shown. Like
// the input feed, the players and the word list, it stays out of the game state.
static ALLEGRO_EVENT_QUEUE* window_events;  // the window's, the keyboard's and the mouse's events
static ALLEGRO_EVENT_QUEUE* resize_events;  // the window's events again, read at every flip
static bool close_requested;                // the close button was pressed
static bool input_unread;                   // an event came that the last reading may have missed
static bool frame_lost;                     // the window lost its picture since the last flip
static ALLEGRO_BITMAP* stage_buffer;        // stands in for the back buffer while scaled
static float scale = 1;                     // screen pixels per canvas pixel while scaled
static float offset_x, offset_y;            // where the scaled picture starts on the screen
static ALLEGRO_EVENT_SOURCE wake_source;    // events that only wake the waiting loop
static std::atomic<bool> wake_ready;        // wake_source is set up and may be emitted on

// Creates a display of the given size and flags, titled with the game's name. The window
// says when it is uncovered, since a game that rests shows its frame only once.
static ALLEGRO_DISPLAY* create_display(int flags, int width, int height)
{
    al_set_new_display_flags(flags | ALLEGRO_GENERATE_EXPOSE_EVENTS);
    al_set_new_window_title("Trebulon");
    return al_create_display(width, height);
}

// Scales and centres the 800x600 picture on the display as it is now.
static void fit_picture()
{
    float width = al_get_display_width(display);
    float height = al_get_display_height(display);
    scale = width / 800 < height / 600 ? width / 800 : height / 600;
    offset_x = (width - 800 * scale) / 2;
    offset_y = (height - 600 * scale) / 2;
}

// Makes the stand-in back buffer, filtered so that the scaled picture stays smooth, and
// starts it with the canvas, the last picture the game composed.
static void make_stage_buffer()
{
    int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(flags | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    stage_buffer = al_create_bitmap(800, 600);
    al_set_new_bitmap_flags(flags);
    if (stage_buffer && canvas) {
        al_set_target_bitmap(stage_buffer);
        al_draw_bitmap(canvas, 0, 0, 0);
    }
}

// An 800x600 display gets the picture straight into its back buffer, as it always did;
// a display of any other size, a resized or maximised window or a full-screen window,
// gets it through the stand-in, scaled to fit, centred and framed in black. The drawing
// target follows the back buffer when it was the back buffer.
static void follow_display_size()
{
    bool exact = al_get_display_width(display) == 800 && al_get_display_height(display) == 600;
    if (stage_buffer)
        fit_picture();
    if (exact == !stage_buffer)
        return;
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    bool on_backbuffer = target == al_get_backbuffer(display) || (target && target == stage_buffer);
    if (exact) {
        // What the stand-in holds carries over: the title builds its picture up flip by flip.
        al_set_target_backbuffer(display);
        al_draw_bitmap(stage_buffer, 0, 0, 0);
        al_destroy_bitmap(stage_buffer);
        stage_buffer = nullptr;
        scale = 1;
        offset_x = offset_y = 0;
    } else {
        make_stage_buffer();
        if (stage_buffer)
            fit_picture();
    }
    al_set_target_bitmap(on_backbuffer ? platform_backbuffer() : target);
}

// Follows a resized window: the library learns the new size, and the picture is fitted to it.
static void resize_picture()
{
    al_acknowledge_resize(display);
    follow_display_size();
}

// The window carries the game's icon; a window without one is still a game, so a
// missing picture is passed over.
static void set_window_icon(const char* icon_path)
{
    ALLEGRO_BITMAP* icon = al_load_bitmap(icon_path);
    if (!icon)
        return;
    al_set_display_icon(display, icon);
    al_destroy_bitmap(icon);
}

// A full-screen window takes the desktop's size, so the 800x600 picture is drawn into
// a stand-in back buffer and scaled to fit, centred, at every flip. Where no window
// manager enlarges the full-screen window, a borderless window covers the desktop instead.
static bool open_scaled_fullscreen()
{
    ALLEGRO_MONITOR_INFO monitor;
    if (!al_get_monitor_info(0, &monitor))
        return false;
    int width = monitor.x2 - monitor.x1, height = monitor.y2 - monitor.y1;
    display = create_display(ALLEGRO_FULLSCREEN_WINDOW, width, height);
    if (display && (al_get_display_width(display) != width || al_get_display_height(display) != height)) {
        al_destroy_display(display);
        al_set_new_window_position(monitor.x1, monitor.y1);
        display = create_display(ALLEGRO_WINDOWED | ALLEGRO_FRAMELESS, width, height);
        al_set_new_window_position(INT_MAX, INT_MAX);
    }
    if (!display)
        return false;
    follow_display_size();
    if (!stage_buffer) {
        al_destroy_display(display);
        display = nullptr;
        return false;
    }
    return true;
}

// Full screen is tried as a real 800x600 mode first; most desktops cannot switch.
bool platform_open_display(display_mode mode, const char* icon_path)
{
    scale = 1;
    offset_x = offset_y = 0;
    display = nullptr;
    if (mode == mode_fullscreen) {
        display = create_display(ALLEGRO_FULLSCREEN, 800, 600);
        if (!display && !open_scaled_fullscreen())
            display = create_display(ALLEGRO_WINDOWED, 800, 600);
    } else {
        // A window may be resized or maximised; until it is, it is drawn exactly as before.
        display = create_display(mode == mode_windowed ? ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE : 0, 800, 600);
    }
    if (!display)
        return false;
    set_window_icon(icon_path);
    resize_events = al_create_event_queue();
    if (resize_events)
        al_register_event_source(resize_events, al_get_display_event_source(display));
    if (!wake_ready) {
        al_init_user_event_source(&wake_source);
        wake_ready = true;
    }
    window_events = al_create_event_queue();
    if (window_events) {
        al_register_event_source(window_events, &wake_source);
        al_register_event_source(window_events, al_get_display_event_source(display));
        if (al_is_keyboard_installed())
            al_register_event_source(window_events, al_get_keyboard_event_source());
        if (al_is_mouse_installed())
            al_register_event_source(window_events, al_get_mouse_event_source());
    }
    al_set_target_bitmap(platform_backbuffer());
    return true;
}

void platform_close_display()
{
    if (window_events)
        al_destroy_event_queue(window_events);
    window_events = nullptr;
    if (resize_events)
        al_destroy_event_queue(resize_events);
    resize_events = nullptr;
    if (stage_buffer)
        al_destroy_bitmap(stage_buffer);
    stage_buffer = nullptr;
    if (display)
        al_destroy_display(display);
    display = nullptr;
}

ALLEGRO_BITMAP* platform_backbuffer()
{
    return stage_buffer ? stage_buffer : al_get_backbuffer(display);
}

// A resize is looked for after every flip, so that the next frame is drawn for the new
// size even while an animation reads no input.
void platform_flip()
{
    frame_lost = false;
    if (stage_buffer) {
        fit_picture();
        al_set_target_backbuffer(display);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_draw_scaled_bitmap(stage_buffer, 0, 0, 800, 600, offset_x, offset_y,
                              800 * scale, 600 * scale, 0);
        al_flip_display();
        al_set_target_bitmap(stage_buffer);
    } else {
        al_flip_display();
    }
    ALLEGRO_EVENT event;
    bool resized = false;
    while (resize_events && al_get_next_event(resize_events, &event))
        resized |= event.type == ALLEGRO_EVENT_DISPLAY_RESIZE;
    if (resized)
        resize_picture();
}

// While scaled, screen positions are mapped back onto the canvas so every hit zone works.
static void read_real_mouse(ALLEGRO_MOUSE_STATE* state)
{
    if (!al_is_mouse_installed()) {
        *state = ALLEGRO_MOUSE_STATE{};
        return;
    }
    al_get_mouse_state(state);
    if (stage_buffer) {
        state->x = static_cast<int>(std::floor((state->x - offset_x) / scale));
        state->y = static_cast<int>(std::floor((state->y - offset_y) / scale));
    }
}

// The input feed may put a typed click in place of the reading, with or without a mouse.
void platform_read_mouse(ALLEGRO_MOUSE_STATE* state)
{
    read_real_mouse(state);
    feed_mouse(state, al_get_time());
}

// Takes one event off the queue. The game reads its input as held states, so most
// events only tell that something happened; the close button is seen only here, and so
// are the characters typed, whatever keyboard layout made them. A key held down repeats
// its character, but a held key is one press, as a held mouse button is one click.
static void handle_event(const ALLEGRO_EVENT& event)
{
    input_unread = true;
    switch (event.type) {
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
        close_requested = true;
        break;
    case ALLEGRO_EVENT_KEY_CHAR:
        if (!event.keyboard.repeat)
            feed_type(event.keyboard.unichar);
        break;
    case ALLEGRO_EVENT_DISPLAY_RESIZE:
        resize_picture();
        frame_lost = true;
        break;
    case ALLEGRO_EVENT_DISPLAY_EXPOSE:
    case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
        frame_lost = true;
        break;
    default:
        break;
    }
}

// Handles every event that has arrived since the last call.
static void pump_events()
{
    ALLEGRO_EVENT event;
    while (window_events && al_get_next_event(window_events, &event))
        handle_event(event);
}

// Once the close button was pressed, Escape reads as held, and the game ends exactly as
// if the player held Escape.
void platform_read_keyboard(ALLEGRO_KEYBOARD_STATE* state)
{
    if (al_is_keyboard_installed())
        al_get_keyboard_state(state);
    else
        *state = ALLEGRO_KEYBOARD_STATE{};
    pump_events();
    if (close_requested)
        set_key_down(state, ALLEGRO_KEY_ESCAPE);
    feed_keyboard(state);
}

// Sleeps until the clock reads until. With the hook between frames set (an audience plays
// along), the sleep is cut into slices with the hook between them, so that a guess waits
// no longer than a slice, even through a rest of a second; without it, one sleep as ever.
static void rest_until(double until)
{
    constexpr double slice = 0.02;
    double left = until - al_get_time();
    while (between_frames && left > slice) {
        al_rest(slice);
        between_frames();
        left = until - al_get_time();
    }
    if (left > 0)
        al_rest(left);
}

void platform_rest(double seconds)
{
    if (!between_frames) {
        al_rest(seconds);
        return;
    }
    rest_until(al_get_time() + seconds);
}

double platform_clock()
{
    const double clock = al_get_time();
    watch(watching.clock_read, clock);
    return clock;
}

void platform_rest_on_schedule(double& due, double seconds)
{
    due += seconds;
    watch(watching.rest_on_schedule, due);
    rest_until(due);
}

// The one place that decides how long the game may wait for input. Not at all when an
// event has come since the last wait: the game may have read the mouse and keyboard just
// before it arrived. Nor longer than the input feed's next synthetic change (a typed
// click takes several reads). Otherwise up to the limit, and the next event ends the
// wait at once.
static double input_wait_limit(double limit)
{
    if (input_unread)
        return 0;
    double next = feed_next_change(al_get_time());
    return next >= 0 && next < limit ? next : limit;
}

// Without an event queue nothing could end the wait early, so it keeps the old pace.
bool platform_wait_for_input(double limit)
{
    double wait = input_wait_limit(limit);
    input_unread = false;
    ALLEGRO_EVENT event;
    if (wait > 0 && !window_events)
        al_rest(0.001);
    else if (wait > 0 && al_wait_for_event_timed(window_events, &event, static_cast<float>(wait)))
        handle_event(event);
    bool lost = frame_lost;
    frame_lost = false;
    return lost;
}

// Emitting a user event is safe from any thread; the queue it wakes belongs to the loop.
void platform_wake()
{
    if (!wake_ready)
        return;
    ALLEGRO_EVENT event{};
    event.user.type = ALLEGRO_GET_EVENT_TYPE('T', 'r', 'b', 'W');
    al_emit_user_event(&wake_source, &event, nullptr);
}

void platform_play_sample(ALLEGRO_SAMPLE* sample, float gain, float speed)
{
    if (sample)
        al_play_sample(sample, gain, 0.0f, speed, ALLEGRO_PLAYMODE_ONCE, nullptr);
}

// The sound libraries report a missing device on stderr in many lines of their own, so
// their stderr goes to /dev/null while the output starts; the player is told once, in
// one line, and the game plays silently.
bool platform_start_sound(int voices)
{
    static bool told;
    const int kept = system_quiet_stderr();
    const bool started = al_install_audio();
    system_restore_stderr(kept);
    if (started)
        return al_reserve_samples(voices);
    if (!told)
        std::fprintf(stderr, "trebulon: no sound device, the game plays silently\n");
    told = true;
    return false;
}

void platform_seed_random()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void platform_fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "trebulon: %s: %s\n", what, detail);
    // Started from the desktop, the player would see nothing of it.
    system_show_fatal(std::string("trebulon: ") + what + ": " + detail);
    std::exit(1);
}
