// trudny's decisions over a table of boards recorded from whole computer games, against
// the built word list: the same consonant, the same vowel bought or not, the same moment
// to solve as when the table was recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brain/brain.h"
#include "brain/word_list.h"
#include "decision_table.h"

TEST(decision_table, trudny_decides_every_recorded_board_as_recorded)
{
    std::vector<recorded_board> boards;
    ASSERT_TRUE(read_decision_table(SOURCE_DIR "/tests/brain/decisions.txt", boards));
    ASSERT_GE(boards.size(), 1000u);
    std::string why;
    ASSERT_TRUE(load_word_list(WORD_FILE, why)) << why;
    int wrong = 0;
    for (const recorded_board& board : boards) {
        computer_mind mind{level_trudny, 1};
        const table_action action = choose_action(board.view, mind);
        const bool same = action.kind == board.kind && (action.kind != action_letter || action.key == board.key);
        if (!same && ++wrong <= 10)
            ADD_FAILURE() << board.line << ": decided " << action.kind << " key " << action.key;
    }
    EXPECT_EQ(wrong, 0) << "of " << boards.size() << " boards";
    clear_word_list();
}
