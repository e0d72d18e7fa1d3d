// The description and information panels.
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "wheel/wheel.h"

// Colours of the panels' lines.
enum panel_ink { heading_ink, text_ink, key_ink };

// One line of a panel: its top, font, colour and text.
struct panel_line {
    int y;
    ALLEGRO_FONT** font;
    panel_ink ink;
    const char* text;
};

// The description and the rules; the title is centred, the rest left-aligned.
static const panel_line description_lines[] = {
    {70, &font_large, heading_ink, "- Trebulon - opis"},
    {100, &font_medium, text_ink, "Gra tekstowa na wzór teleturnieju TV z lat 90-tych."},
    {118, &font_medium, text_ink, "Gra polega na odgadnięciu hasła korzystając z zestawu zamieszczonych"},
    {136, &font_medium, text_ink, "literek. Jedna gra to 5 etapów po jednym losowo wybranym haśle."},
    {154, &font_medium, text_ink, "Sterowanie myszką - klikamy na: koło, wykaz literek lub przyciski."},
    {172, &font_medium, key_ink, "Klawisz ESC - opuszczenie gry w dowolnej chwili."},
    {190, &font_medium, key_ink, "Klawisz F11 - przełączenie gry na pełny ekran."},
    {208, &font_medium, heading_ink, "Zasady gry"},
    {226, &font_small, heading_ink, "Koło:"},
    {244, &font_medium, text_ink, "Przytrzymanie klawisza myszki LPM na kole zwiększa siłę jego obrotu."},
    {262, &font_medium, text_ink, "Każde zakręcenie kołem decyduje o losie gracza, za trafienie:"},
    {280, &font_medium, text_ink, "- pola STOP     strata kolejki"},
    {298, &font_medium, text_ink, "- pola BANKRUT  strata wszystkiego z konta"},
    {316, &font_medium, text_ink, "- pola z wartością nagroda za trafioną spółgłoskę"},
    {334, &font_small, heading_ink, "Literki:"},
    {352, &font_medium, text_ink, "Nietrafiona literka to strata kolejki."},
    {370, &font_medium, text_ink, "Spółgłoskę można wybrać tylko jedną Za każdą nagroda z koła."},
    {388, &font_medium, text_ink, "Po trafieniu spółgłoski można kupować samogłoski lub kręcić kołem."},
    {406, &font_medium, text_ink, "Próba wybrania kolejnej spółgłoski to strata kolejki"},
    {424, &font_medium, text_ink, "Samogłoska kosztuje 200 - można kupić dowolną ilość"},
    {442, &font_medium, text_ink, "Literka raz wybrana zostaje w zestawie wygaszona co ułatwia grę."},
    {468, &font_medium, text_ink, "Aktualnie w bazie dostępnych jest 300 różnych haseł"},
    {486, &font_medium, key_ink, "Klawiatura: litery, spacja - koło, Enter - odgadywanie hasła."},
};

// The information panel; every line centred on x 400.
static const panel_line info_lines[] = {
    {170, &font_large, heading_ink, "- Trebulon - "},
    {190, &font_medium, text_ink, "Informacje"},
    {230, &font_medium, heading_ink, "Gra napisana w C++ dla trzech graczy,"},
    {250, &font_medium, heading_ink, "w rozdzielczości 800x600 pix. "},
    {270, &font_medium, heading_ink, "Wykorzystana biblioteka graficzna to Allegro 5.0.7"},
    {290, &font_medium, heading_ink, "Grafika wykonana na systemowym Paincie i PS 7.0 CE"},
    {310, &font_medium, heading_ink, "Dźwięki zapożyczone z internetu"},
    {330, &font_medium, heading_ink, "Hasła - część z głowy część z internetu"},
    {350, &font_medium, heading_ink, "----------"},
    {370, &font_medium, heading_ink, "Miłej zabawy przy wspólnym stole!"},
    {390, &font_medium, heading_ink, "Życzymy wielu trafionych haseł."},
};

// The colour of an ink.
static ALLEGRO_COLOR ink_colour(panel_ink ink)
{
    if (ink == heading_ink)
        return al_map_rgb(100, 180, 180);
    if (ink == key_ink)
        return al_map_rgb(220, 220, 150);
    return al_map_rgb(200, 200, 200);
}

// Keeps the composed frame in spare_canvas and darkens the panel's rectangle with
// a copy of the same rectangle of source: opaque pixels tinted black at 180 add no
// colour and leave the canvas at 75/255 of its own, so the table shows dimly through.
// Then the frame: black 4 wide, green 2 wide on it.
static void open_panel(ALLEGRO_BITMAP* source, int x, int y, int width, int height)
{
    al_set_target_bitmap(spare_canvas);
    al_draw_bitmap(canvas, 0, 0, 0);
    al_set_target_bitmap(canvas);
    al_draw_tinted_bitmap_region(source, al_map_rgba(0, 0, 0, 180), x, y, width, height, x, y, 0);
    al_draw_rectangle(x, y, x + width, y + height, al_map_rgb(0, 0, 0), 4);
    al_draw_rectangle(x, y, x + width, y + height, al_map_rgb(111, 222, 111), 2);
}

// Draws a panel's lines; the first is centred on title_x, the rest at text_x with the
// given alignment.
static void draw_panel_lines(const panel_line* lines, int count, int title_x, int text_x, int align)
{
    for (int i = 0; i < count; i++) {
        const panel_line& line = lines[i];
        int x = i == 0 ? title_x : text_x;
        int flags = i == 0 ? ALLEGRO_ALIGN_CENTRE : align;
        al_draw_textf(*line.font, ink_colour(line.ink), x, line.y, flags, "%s", line.text);
    }
}

// Shows the panel while any mouse button is held, then puts the saved frame back.
// Between two reads the game waits for the mouse to do something, so a held panel costs
// nothing and the release closes it at once. The last read, with no button down, stays
// in mouse_state, so the release that closes the panel is not taken for a new press.
static void hold_panel()
{
    present_frame();
    while (mouse_state.buttons != 0) {
        platform_read_mouse(&mouse_state);
        if (mouse_state.buttons != 0 && platform_wait_for_input(idle_wait_limit))
            present_frame();
    }
    al_set_target_bitmap(canvas);
    al_draw_bitmap(spare_canvas, 0, 0, 0);
    present_frame();
}

// The game and its rules, over most of the table.
void show_description_screen()
{
    open_panel(backdrop, 90, 60, 620, 450);
    draw_panel_lines(description_lines, sizeof description_lines / sizeof description_lines[0],
                     390, 120, 0);
    hold_panel();
}

// What the game is made with, in the middle of the table.
void show_info_screen()
{
    open_panel(spare_canvas, 150, 150, 500, 300);
    draw_panel_lines(info_lines, sizeof info_lines / sizeof info_lines[0], 400, 400,
                     ALLEGRO_ALIGN_CENTRE);
    hold_panel();
}

// The answers to the question after the title, as buttons of the table's bottom row.
struct answer_button {
    int x, y;
    const char* label;
};
static const answer_button answer_buttons[2] = {
    {212, 306, "Tak - Enter"},
    {413, 306, "Nowa gra - N"},
};

// A button's sheet region is 175 x 29; its label is centred as the bottom row's are.
static bool on_answer(const answer_button& button, int x, int y)
{
    return button.x < x && x <= button.x + 175 && button.y < y && y <= button.y + 29;
}

static void draw_answers()
{
    for (const answer_button& button : answer_buttons) {
        const bool lit = on_answer(button, mouse_state.x, mouse_state.y);
        al_draw_bitmap_region(sprite_sheet, 890, 250, 175, 29, button.x, button.y, 0);
        al_draw_textf(font_medium, al_map_rgb(50, 50, 0), button.x + 89, button.y + 7,
                      ALLEGRO_ALIGN_CENTRE, "%s", button.label);
        al_draw_textf(font_medium, lit ? al_map_rgb(220, 220, 120) : al_map_rgb(150, 150, 50),
                      button.x + 88, button.y + 6, ALLEGRO_ALIGN_CENTRE, "%s", button.label);
    }
}

// The interrupted game's table, dimmed under a small panel with the question and its two
// answers. The table is drawn from the game state as it stands, and only drawn: the
// question waits for its answer with the state as the caller leaves it meanwhile.
void show_finish_question()
{
    compose_backdrop();
    draw_board();
    draw_letter_panel();
    draw_scoreboard();
    open_panel(spare_canvas, 190, 245, 420, 110);
    al_draw_textf(font_large, ink_colour(heading_ink), 400, 266, ALLEGRO_ALIGN_CENTRE, "%s",
                  "Dokończyć przerwaną grę?");
}

// The key or button that answered, still down: the table must not take that Enter for
// its own (the solve button) once the game goes on.
static bool answer_held()
{
    return al_key_down(&keyboard_state, ALLEGRO_KEY_ENTER) ||
           al_key_down(&keyboard_state, ALLEGRO_KEY_PAD_ENTER) ||
           al_key_down(&keyboard_state, ALLEGRO_KEY_N) || mouse_state.buttons != 0;
}

// The answer: 1 to finish the kept game, 0 for a new one (and on Escape, which the loop
// then acts on).
static int read_answer()
{
    if (al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE))
        return 0;
    if (al_key_down(&keyboard_state, ALLEGRO_KEY_ENTER) ||
        al_key_down(&keyboard_state, ALLEGRO_KEY_PAD_ENTER))
        return 1;
    if (al_key_down(&keyboard_state, ALLEGRO_KEY_N))
        return 0;
    if (button_down == 1 && on_answer(answer_buttons[0], pointer_x, pointer_y))
        return 1;
    if (button_down == 1 && on_answer(answer_buttons[1], pointer_x, pointer_y))
        return 0;
    return -1;
}

int ask_to_finish_game()
{
    int answer = -1;
    for (;;) {
        al_set_target_bitmap(canvas);
        draw_answers();
        present_frame();
        poll_input();
        answer = read_answer();
        if (answer >= 0)
            break;
        platform_wait_for_input(idle_wait_limit);
    }
    // Once answered, the panel stays until the answering key or button is let go; the
    // letters typed meanwhile are dropped at each read, as ever.
    while (answer_held() && !al_key_down(&keyboard_state, ALLEGRO_KEY_ESCAPE)) {
        platform_wait_for_input(idle_wait_limit);
        poll_input();
    }
    return answer;
}
