// The phone page's messages: reading what a page sends into an action for the loop, or
// refusing it; writing what the server sends a page. Pure functions, no sockets.
#pragma once

#include "phones/phone_link.h"

#include <string>
#include <string_view>

// The longest message a page may send, in bytes.
constexpr std::size_t phone_message_max = 1024;

// The longest name, in characters.
constexpr int phone_name_max = 12;

// bad_name: a join or a name whose name cannot be the seat's, read as the same action
// with no name; the page is told why.
enum class phone_message { refused, ping, action, bad_name };

// Why a name cannot be a seat's; none when it can.
enum class name_fault {
    none,
    markup,      // <, >, & or a quote, as markup would have them
    characters,  // anything else that is not a letter, a digit or a space between words
    length,      // more than 12 characters
    reserved,    // "GRACZ n", the name a seat without one goes by
    taken,       // another seat's name (the server's to tell: it knows the names shown)
};

// Reads one message of the page on seat (0..2). An action fills *action; a ping only
// shows the page is alive; a join or a name with a faulty name fills *action with no
// name and *fault (when given) with the fault; anything else is refused and *action is
// left as it was.
phone_message read_phone_message(std::string_view text, int seat, phone_action* action,
                                 name_fault* fault = nullptr);

// Reads one message of an audience page: a ping, or an action of seat -1 and the page's
// number (join, name, guess); anything else, a key, a spin or "Odgaduję hasło" among
// it, or a name that could not be a seat's, is refused.
phone_message read_audience_message(std::string_view text, int page, phone_action* action);

// What is wrong with name by itself: none for 0 to 12 letters (Polish ones too),
// digits and spaces, in UTF-8, starting and ending with no space, and not "GRACZ n".
name_fault phone_name_fault(std::string_view name);

// Whether name may be a seat's: no fault of its own.
bool valid_phone_name(std::string_view name);

// Whether two names read the same on the table's strips, whatever their letters' case.
bool same_phone_name(std::string_view a, std::string_view b);

// The table as the seat's page draws it: {"t":"table",...}.
std::string write_phone_table(const phone_table& table);

// The seat was opened on another device: {"t":"taken"}.
std::string write_phone_taken();

// The game has ended: {"t":"over"}.
std::string write_phone_over();

// The name the page sent is not taken, and why: {"t":"refused","why":"taken"}, the why
// one of markup, characters, length, reserved, taken.
std::string write_phone_name_refused(name_fault fault);

// The answer to a ping, so that a page hears a connection that died: {"t":"pong"}.
std::string write_phone_pong();

// The answer to an audience page's guess: right (with the points it brought) or wrong;
// nothing else of the phrase.
std::string write_audience_answer(bool right, int gained);

// A guess that came too soon after the last, or while no stage is played: not judged.
std::string write_audience_not_now();

// What the audience page shows of its own: {"t":"you",...}.
std::string write_audience_view(const audience_view& view);

// The audience has no room for another page: {"t":"full"}.
std::string write_audience_full();
