// The join screen of a game with phones: for each seat that people play, its colour, a
// code to scan and the same address as text, and whether a phone holds it.
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <qrencode.h>

#include <string>

#include "game/phones.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"

// The seats' colours, as their strips on the scoreboard show them.
static ALLEGRO_COLOR seat_colour(int p)
{
    static const unsigned char rgb[player_count][3] = {{161, 42, 42}, {196, 152, 34}, {42, 82, 166}};
    return al_map_rgb(rgb[p][0], rgb[p][1], rgb[p][2]);
}

// The start button at the foot of the screen.
constexpr int start_left = 300, start_top = 540, start_right = 500, start_bottom = 574;

// The code's modules as squares of whole pixels, dark on white, with the quiet zone of
// four modules that a reader needs round it; at least min_size pixels across, quiet zone
// included, and centred on centre_x from top. Returns the height drawn.
static int draw_code(const std::string& text, int centre_x, int top, int min_size)
{
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return 0;
    const int modules = code->width + 8;
    const int module = (min_size + modules - 1) / modules;
    const int size = modules * module, left = centre_x - size / 2;
    al_draw_filled_rectangle(left, top, left + size, top + size, al_map_rgb(255, 255, 255));
    for (int y = 0; y < code->width; y++)
        for (int x = 0; x < code->width; x++)
            if (code->data[y * code->width + x] & 1) {
                const int mx = left + (x + 4) * module, my = top + (y + 4) * module;
                al_draw_filled_rectangle(mx, my, mx + module, my + module, al_map_rgb(0, 0, 0));
            }
    QRcode_free(code);
    return size;
}

// The address under the code: the page's own place on a line, and its secret on the
// next two, in halves.
static void draw_address(const std::string& address, int centre_x, int top)
{
    const size_t cut = address.rfind('/') + 1;
    const std::string secret = address.substr(cut);
    const std::string lines[3] = {address.substr(0, cut), secret.substr(0, secret.size() / 2),
                                  secret.substr(secret.size() / 2)};
    for (int line = 0; line < 3; line++)
        al_draw_text(font_small, al_map_rgb(210, 210, 210), centre_x, top + 15 * line, ALLEGRO_ALIGN_CENTRE,
                     lines[line].c_str());
}

// A column's heading: a plate in the colour given, with the text in ink.
static void draw_heading(int centre_x, ALLEGRO_COLOR colour, ALLEGRO_COLOR ink, const std::string& text)
{
    al_draw_filled_rounded_rectangle(centre_x - 92, 96, centre_x + 92, 126, 8, 8, colour);
    al_draw_text(font_large, ink, centre_x, 101, ALLEGRO_ALIGN_CENTRE, fit_text(font_large, text, 176).c_str());
}

// The codes are as large as four columns allow: each at least 160 pixels with its quiet
// zone, 4 pixels a module for the addresses this game serves.
constexpr int column_code_size = 160;

// One seat's column: its colour and name on top, then its code, its address, and
// whether a phone holds it.
static void draw_seat(int p, int centre_x)
{
    draw_heading(centre_x, seat_colour(p), p == 1 ? al_map_rgb(40, 26, 0) : al_map_rgb(255, 255, 255),
                 seat_name(p));
    const std::string address = phone_seat_address(p);
    const int size = draw_code(address, centre_x, 138, column_code_size);
    draw_address(address, centre_x, 146 + size);
    if (phone_joined(p))
        al_draw_text(font_large, al_map_rgb(110, 230, 110), centre_x, 206 + size, ALLEGRO_ALIGN_CENTRE,
                     "Zajęte");
    else
        al_draw_text(font_medium, al_map_rgb(150, 150, 150), centre_x, 208 + size, ALLEGRO_ALIGN_CENTRE,
                     "Wolne – zeskanuj kod");
}

// The audience's column: one code for everyone else in the room, and how many joined.
static void draw_audience_column(int centre_x)
{
    draw_heading(centre_x, al_map_rgb(30, 110, 104), al_map_rgb(255, 255, 255), "Publiczność");
    const std::string address = phone_audience_address();
    const int size = draw_code(address, centre_x, 138, column_code_size);
    draw_address(address, centre_x, 146 + size);
    al_draw_text(font_medium, al_map_rgb(150, 200, 200), centre_x, 208 + size, ALLEGRO_ALIGN_CENTRE,
                 ("Zgadują: " + std::to_string(audience_pages)).c_str());
}

// Lines in the middle of the screen when there are no codes to show.
static void draw_no_codes()
{
    const std::string& why = phones_problem();
    al_draw_text(font_large, al_map_rgb(230, 190, 90), 400, 220, ALLEGRO_ALIGN_CENTRE, why.c_str());
    if (phones_address_missing()) {
        al_draw_text(font_medium, al_map_rgb(210, 210, 210), 400, 260, ALLEGRO_ALIGN_CENTRE,
                     "Podaj adres tego komputera w sieci opcją --listen, np.:");
        al_draw_text(font_medium, al_map_rgb(220, 220, 150), 400, 284, ALLEGRO_ALIGN_CENTRE,
                     "trebulon --phones --listen 192.168.1.10:8080");
    }
    al_draw_text(font_medium, al_map_rgb(210, 210, 210), 400, 320, ALLEGRO_ALIGN_CENTRE,
                 "Bez telefonów gra się przy stole, jak zawsze.");
}

// The whole screen, on the canvas.
static void draw_join_screen(bool held)
{
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(12, 30, 34));
    al_draw_text(font_large, al_map_rgb(100, 180, 180), 400, 30, ALLEGRO_ALIGN_CENTRE, "Gra z telefonami");
    if (phones_running())
        al_draw_text(font_medium, al_map_rgb(200, 200, 200), 400, 58, ALLEGRO_ALIGN_CENTRE,
                     "Zeskanuj kod swojego miejsca telefonem podłączonym do tej samej sieci");
    int open = 0;
    for (int p = 0; p < player_count; p++)
        open += computer_seat[p] == 0;
    if (!phones_running()) {
        draw_no_codes();
    } else {
        // The seats' columns, then the audience's.
        int column = 0;
        for (int p = 0; p < player_count; p++)
            if (computer_seat[p] == 0)
                draw_seat(p, 800 * (2 * column++ + 1) / (2 * (open + 1)));
        draw_audience_column(800 * (2 * column + 1) / (2 * (open + 1)));
    }
    if (held) {
        al_draw_text(font_medium, al_map_rgb(220, 220, 150), 400, 550, ALLEGRO_ALIGN_CENTRE,
                     "Puść F2, by wrócić do gry");
        return;
    }
    const bool lit = start_left < pointer_x && pointer_x <= start_right && start_top < pointer_y &&
                     pointer_y <= start_bottom;
    al_draw_filled_rounded_rectangle(start_left, start_top, start_right, start_bottom, 6, 6,
                                     lit ? al_map_rgb(40, 120, 110) : al_map_rgb(26, 84, 78));
    al_draw_rounded_rectangle(start_left, start_top, start_right, start_bottom, 6, 6, al_map_rgb(111, 222, 111), 2);
    al_draw_text(font_large, al_map_rgb(230, 230, 230), 400, start_top + 7, ALLEGRO_ALIGN_CENTRE, "Zaczynamy");
    al_draw_text(font_small, al_map_rgb(150, 150, 150), 400, 580, ALLEGRO_ALIGN_CENTRE,
                 "Enter lub przycisk – start gry;  F2 przytrzymany w czasie gry – te kody znów");
}

// While F3 is held: the audience's code alone, large enough to scan from the back of a
// room, with its address, so that late-comers can join.
static void draw_audience_screen()
{
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(12, 30, 34));
    al_draw_text(font_large, al_map_rgb(100, 180, 180), 400, 18, ALLEGRO_ALIGN_CENTRE,
                 "Publiczność – zgadujcie hasło na telefonach");
    const std::string address = phone_audience_address();
    const int size = draw_code(address, 400, 52, 400);
    al_draw_text(font_medium, al_map_rgb(210, 210, 210), 400, 62 + size, ALLEGRO_ALIGN_CENTRE, address.c_str());
    al_draw_text(font_medium, al_map_rgb(150, 200, 200), 400, 84 + size, ALLEGRO_ALIGN_CENTRE,
                 ("Zgadują: " + std::to_string(audience_pages)).c_str());
    al_draw_text(font_medium, al_map_rgb(220, 220, 150), 400, 574, ALLEGRO_ALIGN_CENTRE,
                 "Puść F3, by wrócić do gry");
}

// What the screen shows, to draw it again only when it changes.
static std::string shown_state(bool held)
{
    std::string state = std::to_string(audience_pages) + '\n';
    for (int p = 0; p < player_count; p++)
        state += std::to_string(phone_joined(p)) + seat_name(p) + '\n';
    const bool lit = start_left < pointer_x && pointer_x <= start_right && start_top < pointer_y &&
                     pointer_y <= start_bottom;
    return state + (lit && !held ? "1" : "0");
}

// Without held: after the title, until Enter or a click on the start button (on its
// release, so that the press does not reach the table), or Escape, which ends the game.
// With held: while F2 is held during the game, over the table, which is put back after.
// The phones' taps wait meanwhile; joins and names come in and show within a pass.
// Returns false when Escape ended it.
bool show_join_screen(bool held, bool audience_only)
{
    const int held_key = audience_only ? ALLEGRO_KEY_F3 : ALLEGRO_KEY_F2;
    if (held) {
        al_set_target_bitmap(spare_canvas);
        al_draw_bitmap(canvas, 0, 0, 0);
    }
    hold_phone_play(true);
    std::string shown;
    bool pressed = false, escape = false;
    for (;;) {
        poll_input();
        if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE)) {
            escape = true;
            break;
        }
        if (held ? !al_key_down(&keyboard_state, held_key) : al_key_down(&keyboard_state, ALLEGRO_KEY_ENTER))
            break;
        const bool on_start = start_left < mouse_state.x && mouse_state.x <= start_right &&
                              start_top < mouse_state.y && mouse_state.y <= start_bottom;
        if (!held && (mouse_state.buttons & 1) && on_start)
            pressed = true;
        if (!held && pressed && mouse_state.buttons == 0) {
            if (on_start)
                break;
            pressed = false;
        }
        const std::string now = shown_state(held);
        if (now != shown) {
            shown = now;
            if (audience_only && phones_running())
                draw_audience_screen();
            else
                draw_join_screen(held);
            present_frame();
        }
        publish_phone_tables();
        if (platform_wait_for_input(idle_wait_limit))
            present_frame();
    }
    hold_phone_play(false);
    al_set_target_bitmap(canvas);
    if (held)
        al_draw_bitmap(spare_canvas, 0, 0, 0);
    else
        al_clear_to_color(al_map_rgb(0, 0, 0));
    present_frame();
    return !escape;
}
