// The table as each phone's page shows it, worked out from the game state by the loop,
// and handed to the phone server after every pass that changed something.
#include <string>

#include "phones/phone_server.h"
#include "players/players.h"
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/state.h"

static_assert(phone_seat_count == player_count && phone_key_count == letter_count,
              "a page has a seat of the table and its letter keys");

static std::array<phone_table, phone_seat_count> last_published;  // what the server has now
static bool published;                                             // anything was published this run

// The prize the readout shows once the wheel has stopped, until the turn passes.
static std::string shown_prize()
{
    if (stage > stage_count || letters_enabled != 1)
        return "";
    if (prize > 0)
        return std::to_string(prize);
    return prize == -1 ? "BANKRUT" : "STOP";
}

// The prompt line as the table words it, and the results' line once the game is over.
static std::string shown_message()
{
    if (stage > stage_count)
        return winner_line();
    if (stage_prepared == 0)
        return "";
    if (letters_enabled == 0)
        return wheel_locked == 0 ? "Zakręć kołem" : "";
    if (solve_mode == 1)
        return "Wstaw literki hasła";
    if (consonants_left == 0)
        return "Kup samogłoskę lub odgadnij hasło";
    return consonant_picks == 0 ? "Wybierz spółgłoskę" : "Kup samogłoskę // zakręć kołem // odgadnij hasło";
}

// The board's four rows: 11, 13, 13 and 11 cells.
static void fill_rows(phone_table& table)
{
    static const int first_cell[5] = {1, 12, 25, 38, 49};
    for (int row = 0; row < 4; row++) {
        std::string& text = table.rows[row];
        text.clear();
        for (int k = first_cell[row]; k < first_cell[row + 1]; k++) {
            if (stage > stage_count || cell_kind[k] == 0)
                text += ' ';
            else if (cell_kind[k] == 1 || cell_letter[k] < 1 || cell_letter[k] > letter_count)
                text += '_';
            else
                text += letter_names[cell_letter[k]];
        }
    }
}

// Every seat's page: what all of them show alike, then what only the seat whose turn it
// is may do.
void fill_phone_tables(std::array<phone_table, phone_seat_count>& tables)
{
    phone_table common;
    for (int p = 0; p < player_count; p++) {
        common.names[p] = seat_name(p);
        long total = 0;
        for (int s = 1; s <= stage_count; s++)
            total += score[p][s];
        common.stage_money[p] = stage <= stage_count ? score[p][stage] : 0;
        common.total_money[p] = total;
    }
    common.turn = player;
    common.stage = stage <= stage_count ? stage : stage_count;
    common.stages = stage_count;
    if (stage <= stage_count && stage_prepared == 1)
        common.category = category_names[category_index];
    fill_rows(common);
    common.used.assign(letter_count, '0');
    for (int k = 1; k <= letter_count; k++)
        if (letter_used[k])
            common.used[k - 1] = '1';
    common.keys.assign(letter_count, '0');
    common.meter = phone_meter();
    common.prize = shown_prize();
    common.message = shown_message();
    for (int p = 0; p < player_count; p++) {
        tables[p] = common;
        tables[p].seat = p;
        if (p != player || stage > stage_count || computer_seat[p])
            continue;
        for (int k = 1; k <= letter_count; k++)
            if (letter_key_taken(k))
                tables[p].keys[k - 1] = '1';
        tables[p].spin = wheel_would_spin();
        tables[p].solve = solve_would_start();
        tables[p].solving = solve_mode == 1;
    }
}

// Equal tables, field by field.
static bool same_table(const phone_table& a, const phone_table& b)
{
    return a.seat == b.seat && a.names == b.names && a.turn == b.turn && a.stage == b.stage &&
           a.stages == b.stages && a.stage_money == b.stage_money && a.total_money == b.total_money &&
           a.category == b.category && a.rows == b.rows && a.used == b.used && a.keys == b.keys &&
           a.spin == b.spin && a.solve == b.solve && a.solving == b.solving && a.meter == b.meter &&
           a.prize == b.prize && a.message == b.message;
}

// The audience's table: the seats' without anything a seat may do, nor which seat it is.
static phone_table audience_table(const phone_table& seat_table)
{
    phone_table view = seat_table;
    view.seat = -1;
    view.keys.assign(letter_count, '0');
    view.spin = view.solve = view.solving = false;
    return view;
}

void publish_phone_tables()
{
    std::array<phone_table, phone_seat_count> tables;
    fill_phone_tables(tables);
    update_audience();
    bool same = published;
    for (int p = 0; p < player_count && same; p++)
        same = same_table(tables[p], last_published[p]);
    if (same)
        return;
    last_published = tables;
    published = true;
    phone_server_publish(tables);
    phone_server_publish_audience(audience_table(tables[0]));
}

void forget_published_tables()
{
    published = false;
}
