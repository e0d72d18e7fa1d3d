// Reading and writing the phone page's JSON messages.
#include "phones/phone_messages.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

// The Polish letters with a diacritic, lower and upper case, in UTF-8.
static const char* const polish_letters[] = {
    "ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż",
    "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż",
};

// The length in bytes of the name character at text[i], or 0 when none may stand there.
static std::size_t name_char_length(std::string_view text, std::size_t i)
{
    unsigned char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
        return 1;
    // Each letter in the table is two bytes in UTF-8, so two bytes of the text are compared at a
    // time. At the last byte substr gives only one, which matches none of them, so a letter cut in
    // half is not accepted.
    for (const char* letter : polish_letters)
        if (text.substr(i, 2) == letter)
            return 2;
    // Callers must stop on 0 and not add it to their index, or their loop would never move on.
    return 0;
}

// The name in capitals, as the strips show it: the Polish letters too.
static std::string capitals(std::string_view name)
{
    std::string upper;
    // The step is taken in the body because a character is one or two bytes long.
    for (std::size_t i = 0; i < name.size();) {
        unsigned char c = name[i];
        if (c >= 'a' && c <= 'z') {
            upper += (char)(c - 'a' + 'A');
            i++;
            continue;
        }
        // The first nine entries of polish_letters are the small letters and the capital of entry
        // k is entry k + 9: "ł" is 3 and "Ł" is 12. Both halves must keep the same order. Whatever
        // is not found, capitals included, is copied a byte at a time.
        std::size_t k = 0;
        while (k < 9 && name.substr(i, 2) != polish_letters[k])
            k++;
        if (k < 9) {
            upper += polish_letters[k + 9];
            i += 2;
        } else
            upper += name[i++];
    }
    return upper;
}

// "GRACZ" and a number, with or without spaces between: a seat's name before it has one.
static bool reserved_name(std::string_view name)
{
    // Compared in capitals, so that "gracz 1" is reserved as well as "GRACZ 1".
    std::string upper = capitals(name);
    if (upper.compare(0, 5, "GRACZ") != 0)
        return false;
    // "GRACZ 12" gives 6 here and only digits follow, so it is reserved. "GRACZ" alone gives npos
    // and "GRACZ 1a" has a letter after the digit, so both are free to use.
    std::size_t digits = upper.find_first_not_of(' ', 5);
    return digits != std::string::npos && upper.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Reports the first fault found, so the order of the checks decides which reason is given: "<"
// counts as markup although the character check would turn it down too. An empty name has no
// fault.
name_fault phone_name_fault(std::string_view name)
{
    if (name.find_first_of("<>&\"'") != std::string_view::npos)
        return name_fault::markup;
    if (!name.empty() && (name.front() == ' ' || name.back() == ' '))
        return name_fault::characters;
    // Counts characters, not bytes: "żó" is 2 although it takes four bytes. The count is compared
    // only after the loop, so a name that is both too long and holds a bad character is reported
    // for the character.
    int chars = 0;
    for (std::size_t i = 0; i < name.size(); chars++) {
        std::size_t length = name_char_length(name, i);
        if (length == 0)
            return name_fault::characters;
        i += length;
    }
    if (chars > phone_name_max)
        return name_fault::length;
    if (reserved_name(name))
        return name_fault::reserved;
    return name_fault::none;
}

bool valid_phone_name(std::string_view name)
{
    return phone_name_fault(name) == name_fault::none;
}

// Case makes no difference, for the Polish letters either: "Łoś" and "łoś" are the same name.
// Spaces do count.
bool same_phone_name(std::string_view a, std::string_view b)
{
    return capitals(a) == capitals(b);
}

// Whether message holds exactly the keys named, "t" included.
static bool has_keys(const json& message, std::initializer_list<const char*> keys)
{
    // Equal counts together with every named key present leave no room for an extra field. This
    // holds only while the caller lists each key once.
    if (message.size() != keys.size())
        return false;
    for (const char* key : keys)
        if (!message.contains(key))
            return false;
    return true;
}

// A name field: a string, taken as the name when it has no fault, else left out with
// the fault noted.
static bool read_name(const json& field, std::string* name, name_fault* fault)
{
    // False here means the message is malformed and gets refused. A string with a bad name still
    // returns true, and the caller learns of it through fault.
    if (!field.is_string())
        return false;
    const std::string& text = field.get_ref<const std::string&>();
    *fault = phone_name_fault(text);
    if (*fault == name_fault::none)
        *name = text;
    return true;
}

// Checks the message's shape and builds the action in a local copy, so a refused message or a ping
// leaves action and fault as they were. With bad_name the action is still filled in, its name left
// empty.
phone_message read_phone_message(std::string_view text, int seat, phone_action* action, name_fault* fault)
{
    if (text.size() > phone_message_max || seat < 0 || seat >= phone_seat_count)
        return phone_message::refused;
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object and so fails the next test.
    json message = json::parse(text, nullptr, false);
    if (!message.is_object() || !message.contains("t") || !message["t"].is_string())
        return phone_message::refused;
    // A reference into message, which must therefore outlive it.
    const std::string& kind = message["t"].get_ref<const std::string&>();
    phone_action read{seat, phone_kind::join, 0, "", 0, ""};
    name_fault name_read = name_fault::none;
    if (kind == "ping" && has_keys(message, {"t"}))
        return phone_message::ping;
    // has_keys must come before message["name"]: on a missing key the [] operator would add a null
    // field to the message.
    if (kind == "hello" && has_keys(message, {"t", "name"}) && read_name(message["name"], &read.name, &name_read))
        read.kind = phone_kind::join;
    else if (kind == "name" && has_keys(message, {"t", "name"}) && read_name(message["name"], &read.name, &name_read))
        read.kind = phone_kind::name;
    else if (kind == "key" && has_keys(message, {"t", "k"}) && message["k"].is_number_integer() &&
             message["k"].get<long long>() >= 1 && message["k"].get<long long>() <= phone_key_count) {
        read.kind = phone_kind::key;
        // The range was tested on the long long, before the cast, so 4294967297 is refused and
        // cannot wrap round to key 1.
        read.key = (int)message["k"].get<long long>();
    } else if (kind == "spin" && has_keys(message, {"t", "down"}) && message["down"].is_boolean())
        read.kind = message["down"].get<bool>() ? phone_kind::spin_down : phone_kind::spin_up;
    else if (kind == "solve" && has_keys(message, {"t"}))
        read.kind = phone_kind::solve;
    else
        return phone_message::refused;
    *action = read;
    // A caller that does not need the reason may pass null for fault.
    if (fault)
        *fault = name_read;
    return name_read == name_fault::none ? phone_message::action : phone_message::bad_name;
}

// Whether text is valid UTF-8 of at most most characters.
static bool short_utf8(const std::string& text, int most)
{
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); chars++) {
        const unsigned char c = text[i];
        // The lead byte gives the length: "a" 1, "ł" (c5 82) 2. A continuation byte in the lead
        // position, c0, c1 and f5 upwards give 0. c has to be unsigned, or bytes from 0x80 up
        // could compare as negative and pass for ASCII.
        const std::size_t length = c < 0x80 ? 1 : c >= 0xc2 && c < 0xe0 ? 2 : c >= 0xe0 && c < 0xf0 ? 3
                                   : c >= 0xf0 && c < 0xf5 ? 4 : 0;
        // The count is tested before the next character is taken, so with most at 120 a text of
        // 120 passes and the 121st character fails it. The size test keeps the loop below from
        // reading past the end.
        if (length == 0 || i + length > text.size() || chars == most)
            return false;
        for (std::size_t k = 1; k < length; k++)
            if (((unsigned char)text[i + k] & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A page's mark: 32 small hex digits.
static bool read_mark(const json& field, std::string* mark)
{
    if (!field.is_string())
        return false;
    const std::string& text = field.get_ref<const std::string&>();
    // Capital hex digits are refused too, so a mark has just one spelling.
    if (text.size() != 32 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    *mark = text;
    return true;
}

// An audience page's name: a string that could be a seat's; anything else refuses the
// message (the audience's names stand nowhere on the table).
static bool read_audience_name(const json& field, std::string* name)
{
    if (!field.is_string() || !valid_phone_name(field.get_ref<const std::string&>()))
        return false;
    *name = field.get<std::string>();
    return true;
}

// Works like read_phone_message but knows only the audience's kinds, and a bad name is simply
// refused, so bad_name is never returned. The action carries seat -1 and the page's number.
phone_message read_audience_message(std::string_view text, int page, phone_action* action)
{
    if (text.size() > phone_message_max || page < 1)
        return phone_message::refused;
    json message = json::parse(text, nullptr, false);
    if (!message.is_object() || !message.contains("t") || !message["t"].is_string())
        return phone_message::refused;
    const std::string& kind = message["t"].get_ref<const std::string&>();
    phone_action read{-1, phone_kind::join, 0, "", page, ""};
    if (kind == "ping" && has_keys(message, {"t"}))
        return phone_message::ping;
    // The name may already be in read when the mark turns out bad. That does no harm, since read
    // reaches the caller only after the whole chain has accepted the message.
    if (kind == "hello" && has_keys(message, {"t", "name", "id"}) && read_audience_name(message["name"], &read.name) &&
        read_mark(message["id"], &read.text))
        read.kind = phone_kind::join;
    else if (kind == "name" && has_keys(message, {"t", "name"}) && read_audience_name(message["name"], &read.name))
        read.kind = phone_kind::name;
    else if (kind == "guess" && has_keys(message, {"t", "text"}) && message["text"].is_string() &&
             short_utf8(message["text"].get_ref<const std::string&>(), audience_guess_max)) {
        read.kind = phone_kind::guess;
        read.text = message["text"].get<std::string>();
    } else
        return phone_message::refused;
    *action = read;
    return phone_message::action;
}

std::string write_phone_table(const phone_table& table)
{
    // Each inner pair starts with a string, so the library builds an object from the list; the
    // std::array members become JSON arrays, in seat order for names and money.
    json message = {
        {"t", "table"},
        {"seat", table.seat},
        {"names", table.names},
        {"turn", table.turn},
        {"stage", table.stage},
        {"stages", table.stages},
        {"stage_money", table.stage_money},
        {"total_money", table.total_money},
        {"category", table.category},
        {"rows", table.rows},
        {"used", table.used},
        {"keys", table.keys},
        {"spin", table.spin},
        {"solve", table.solve},
        {"solving", table.solving},
        {"meter", table.meter},
        {"prize", table.prize},
        {"message", table.message},
    };
    // A text that is not UTF-8 must never stop the server: its bad bytes become U+FFFD.
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string write_phone_taken()
{
    return R"({"t":"taken"})";
}

std::string write_phone_over()
{
    return R"({"t":"over"})";
}

std::string write_phone_name_refused(name_fault fault)
{
    // Indexed by the fault's numeric value, so the order must follow the enumerators of
    // name_fault. "taken" is never found by phone_name_fault; it has to come from the caller.
    static const char* const words[] = {"", "markup", "characters", "length", "reserved", "taken"};
    return std::string(R"({"t":"refused","why":")") + words[(int)fault] + "\"}";
}

std::string write_phone_pong()
{
    return R"({"t":"pong"})";
}

std::string write_audience_answer(bool right, int gained)
{
    // A wrong guess is sent with 0 whatever gained holds. The plain dump is enough here because no
    // text from outside goes into the message.
    return json{{"t", "answer"}, {"right", right}, {"gained", right ? gained : 0}}.dump();
}

std::string write_audience_not_now()
{
    // The same "answer" type as a judged guess, but with "later" in place of "right" and "gained".
    return R"({"t":"answer","later":true})";
}

std::string write_audience_view(const audience_view& view)
{
    // The phrase is sent just as view holds it, whatever known says, so the loop must leave it
    // empty until this page may see it.
    json message = {
        {"t", "you"},         {"name", view.name},     {"points", view.points},
        {"known", view.known}, {"gained", view.gained}, {"phrase", view.phrase},
        {"phrase_stage", view.phrase_stage}, {"place", view.place}, {"of", view.of},
    };
    // As for the table, bad bytes in the name or the phrase are replaced; the default dump would
    // throw on them.
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string write_audience_full()
{
    return R"({"t":"full"})";
}
