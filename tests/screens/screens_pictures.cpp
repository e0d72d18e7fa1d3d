// Saves every screen the screens draw as PNG pictures, for looking at them.
#include <allegro5/allegro_image.h>

#include <cstdio>
#include <string>

#include "bench.h"
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell/state.h"

static std::string folder;

// Saves a bitmap under the folder with the given name.
static void save(ALLEGRO_BITMAP* bitmap, const std::string& name)
{
    std::string path = folder + "/" + name + ".png";
    if (!al_save_bitmap(path.c_str(), bitmap))
        std::fprintf(stderr, "cannot save %s\n", path.c_str());
}

// A stage-3 table with a little money, a scoreboard for each player.
static void save_tables()
{
    bench_reset();
    bench_start();
    stage = 3;
    category_names[1] = "PRZYSŁOWIE";
    category_index = 1;
    score[0][3] = 1250;
    score[2][3] = -300;
    compose_backdrop();
    save(canvas, "table");
    save(backdrop, "backdrop");
    for (int p = 0; p < 3; p++) {
        player = p;
        draw_scoreboard();
        save(canvas, "scoreboard-" + std::to_string(p + 1));
    }
}

// The results screen, and both panels opened over it.
static void save_game_over_and_panels()
{
    int amounts[3][5] = {{0, 0, 0, 0, 0}, {1200, 0, 350, 0, 2500}, {0, 900, 0, 4100, 0}};
    for (int p = 0; p < 3; p++)
        for (int s = 1; s <= 5; s++)
            score[p][s] = amounts[p][s - 1];
    stage = 6;
    draw_game_over();
    save(canvas, "game-over");
    // The two highest totals equal: a draw.
    score[1][1] = 2150;
    draw_game_over();
    save(canvas, "game-over-draw");
    score[1][1] = 1200;
    // Seats 2 and 3 played by the computer.
    computer_seat[1] = computer_seat[2] = 1;
    draw_game_over();
    save(canvas, "game-over-computer");
    computer_seat[1] = computer_seat[2] = 0;
    // Names of the seats' own, one too wide for its row; and each on its strip.
    seat_names[0] = "Ala";
    seat_names[1] = "Bartłomiej K";
    seat_names[2] = "Łucja Żółć";
    draw_game_over();
    save(canvas, "game-over-names");
    stage = 3;
    for (int p = 0; p < 3; p++) {
        player = p;
        al_set_target_bitmap(canvas);
        draw_scoreboard();
        save(canvas, "scoreboard-named-" + std::to_string(p + 1));
    }
    stage = 6;
    for (std::string& name : seat_names)
        name.clear();
    draw_game_over();
    bench_keep_frames(4);
    mouse_state.buttons = 0;
    show_description_screen();
    show_info_screen();
    save(bench_kept_frames()[0], "description");
    save(bench_kept_frames()[2], "info");
    save(bench_kept_frames()[3], "after-panels");
}

// The title sequence at a few of its 80 frames.
static void save_title()
{
    bench_reset();
    start_up();
    bench_keep_frames(80);
    show_title_screen();
    for (int frame : {1, 10, 20, 34, 35, 50, 79})
        save(bench_kept_frames()[frame], "title-" + std::to_string(frame));
}

// The folder to write to is the first argument.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: screens_pictures FOLDER\n");
        return 2;
    }
    folder = argv[1];
    al_init();
    al_init_image_addon();
    save_tables();
    save_game_over_and_panels();
    save_title();
    return 0;
}
