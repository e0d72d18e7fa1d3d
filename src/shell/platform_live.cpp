// The platform layer of the real game: Allegro's display, input, timer and mixer.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/platform.h"
#include "shell/state.h"

// Only this layer keeps its own state: how the 800x600 picture is shown.
static ALLEGRO_EVENT_QUEUE* window_events;  // the window's, the keyboard's and the mouse's events
static bool close_requested;                // the close button was pressed
static bool input_unread;                   // an event came that the last reading may have missed
static bool frame_lost;                     // the window lost its picture since the last flip
static ALLEGRO_BITMAP* stage_buffer;        // stands in for the back buffer while scaled
static float scale = 1;                     // screen pixels per canvas pixel while scaled
static float offset_x, offset_y;            // where the scaled picture starts on the screen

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
    stage_buffer = al_create_bitmap(800, 600);
    if (!stage_buffer) {
        al_destroy_display(display);
        display = nullptr;
        return false;
    }
    fit_picture();
    return true;
}

// Full screen is tried as a real 800x600 mode first; most desktops cannot switch.
bool platform_open_display(display_mode mode)
{
    scale = 1;
    offset_x = offset_y = 0;
    display = nullptr;
    if (mode == mode_fullscreen) {
        display = create_display(ALLEGRO_FULLSCREEN, 800, 600);
        if (!display && !open_scaled_fullscreen())
            display = create_display(ALLEGRO_WINDOWED, 800, 600);
    } else {
        display = create_display(mode == mode_windowed ? ALLEGRO_WINDOWED : 0, 800, 600);
    }
    if (!display)
        return false;
    window_events = al_create_event_queue();
    if (window_events) {
        al_register_event_source(window_events, al_get_display_event_source(display));
        if (al_is_keyboard_installed())
            al_register_event_source(window_events, al_get_keyboard_event_source());
        if (al_is_mouse_installed())
            al_register_event_source(window_events, al_get_mouse_event_source());
    }
    al_set_target_backbuffer(display);
    return true;
}

void platform_close_display()
{
    if (window_events)
        al_destroy_event_queue(window_events);
    window_events = nullptr;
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
        return;
    }
    al_flip_display();
}

// While scaled, screen positions are mapped back onto the canvas so every hit zone works.
void platform_read_mouse(ALLEGRO_MOUSE_STATE* state)
{
    if (!al_is_mouse_installed()) {
        *state = ALLEGRO_MOUSE_STATE{};
        return;
    }
    al_get_mouse_state(state);
    if (stage_buffer) {
        state->x = static_cast<int>((state->x - offset_x) / scale);
        state->y = static_cast<int>((state->y - offset_y) / scale);
    }
}

// Takes one event off the queue. The game reads its input as held states, so most
// events only tell that something happened; the close button is seen only here.
static void handle_event(const ALLEGRO_EVENT& event)
{
    input_unread = true;
    switch (event.type) {
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
        close_requested = true;
        break;
    case ALLEGRO_EVENT_DISPLAY_RESIZE:
        al_acknowledge_resize(display);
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
}

void platform_rest(double seconds)
{
    al_rest(seconds);
}

double platform_clock()
{
    return al_get_time();
}

void platform_rest_until(double deadline)
{
    double left = deadline - al_get_time();
    if (left > 0)
        al_rest(left);
}

// The one place that decides how long the game may wait for input. Not at all when an
// event has come since the last wait: the game may have read the mouse and keyboard just
// before it arrived. Otherwise up to the limit, and the next event ends the wait at once.
static double input_wait_limit(double limit)
{
    return input_unread ? 0 : limit;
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

void platform_play_sample(ALLEGRO_SAMPLE* sample, float gain, float speed)
{
    if (sample)
        al_play_sample(sample, gain, 0.0f, speed, ALLEGRO_PLAYMODE_ONCE, nullptr);
}

void platform_seed_random()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void platform_fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "trebulon: %s: %s\n", what, detail);
    std::exit(1);
}
