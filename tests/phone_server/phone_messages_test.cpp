// The phone page's messages: what is read into an action, what is refused, and the
// snapshot written for a page.
#include "phones/phone_messages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct message_case {
    const char* text;
    phone_message result;
    phone_kind kind;
    int key;
    const char* name;
};

const message_case message_cases[] = {
    {R"({"t":"ping"})", phone_message::ping, {}, 0, ""},
    {R"({"t":"hello","name":"Ala"})", phone_message::action, phone_kind::join, 0, "Ala"},
    {R"({"t":"hello","name":""})", phone_message::action, phone_kind::join, 0, ""},
    {R"({"t":"name","name":"Łucja Żółć 2"})", phone_message::action, phone_kind::name, 0, "Łucja Żółć 2"},
    {R"({"t":"name","name":"ĄĆĘŁŃÓŚŹŻąć"})", phone_message::action, phone_kind::name, 0, "ĄĆĘŁŃÓŚŹŻąć"},
    {R"({"t":"key","k":1})", phone_message::action, phone_kind::key, 1, ""},
    {R"({"t":"key","k":32})", phone_message::action, phone_kind::key, 32, ""},
    {R"({ "k" : 7 , "t" : "key" })", phone_message::action, phone_kind::key, 7, ""},
    {R"({"t":"spin","down":true})", phone_message::action, phone_kind::spin_down, 0, ""},
    {R"({"t":"spin","down":false})", phone_message::action, phone_kind::spin_up, 0, ""},
    {R"({"t":"solve"})", phone_message::action, phone_kind::solve, 0, ""},
    // Not JSON, not an object, an unknown kind, or a field missing, extra or mistyped.
    {"", phone_message::refused, {}, 0, ""},
    {"ping", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":1)", phone_message::refused, {}, 0, ""},
    {R"(["t","ping"])", phone_message::refused, {}, 0, ""},
    {R"({"t":"join"})", phone_message::refused, {}, 0, ""},
    {R"({"t":"leave"})", phone_message::refused, {}, 0, ""},
    {R"({"t":5})", phone_message::refused, {}, 0, ""},
    {R"({"k":5})", phone_message::refused, {}, 0, ""},
    {R"({"t":"ping","x":1})", phone_message::refused, {}, 0, ""},
    {R"({"t":"solve","seat":0})", phone_message::refused, {}, 0, ""},
    {R"({"t":"hello"})", phone_message::refused, {}, 0, ""},
    {R"({"t":"hello","name":null})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key"})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":0})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":33})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":-1})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":4294967297})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":1.5})", phone_message::refused, {}, 0, ""},
    {R"({"t":"key","k":"1"})", phone_message::refused, {}, 0, ""},
    {R"({"t":"spin","down":1})", phone_message::refused, {}, 0, ""},
    {R"({"t":"spin"})", phone_message::refused, {}, 0, ""},
    // Names: up to 12 letters, digits and spaces, not starting or ending with a space.
    {R"({"t":"name","name":"Abcdefghijkl"})", phone_message::action, phone_kind::name, 0, "Abcdefghijkl"},
    {R"({"t":"name","name":"ąąąąąąąąąąąą"})", phone_message::action, phone_kind::name, 0, "ąąąąąąąąąąąą"},
    {R"({"t":"name","name":"Gracz"})", phone_message::action, phone_kind::name, 0, "Gracz"},
    {R"({"t":"name","name":"Gracz Ala 2"})", phone_message::action, phone_kind::name, 0, "Gracz Ala 2"},
    // A name that is not UTF-8 makes no JSON: the message is refused whole.
    {"{\"t\":\"name\",\"name\":\"\xc4\"}", phone_message::refused, {}, 0, ""},
    {"{\"t\":\"name\",\"name\":\"\xff\xfe\"}", phone_message::refused, {}, 0, ""},
};

TEST(PhoneMessages, ReadsTheGoodAndRefusesTheRest)
{
    for (const message_case& c : message_cases) {
        SCOPED_TRACE(c.text);
        phone_action action{-1, phone_kind::leave, -1, "untouched", 0, ""};
        phone_message result = read_phone_message(c.text, 2, &action);
        EXPECT_EQ(result, c.result);
        if (result == phone_message::action) {
            EXPECT_EQ(action.seat, 2);
            EXPECT_EQ(action.kind, c.kind);
            EXPECT_EQ(action.key, c.key);
            EXPECT_EQ(action.name, c.name);
        } else {
            EXPECT_EQ(action.seat, -1);
            EXPECT_EQ(action.name, "untouched");
        }
    }
}

// Names that cannot be a seat's: the join or the name is read with no name, and the
// reason is kept for the page.
TEST(PhoneMessages, ReadsAFaultyNameWithItsReason)
{
    struct fault_case {
        const char* name;  // as JSON writes it, escapes and all
        name_fault fault;
    };
    const fault_case cases[] = {
        {"Abcdefghijklm", name_fault::length},
        {"ąąąąąąąąąąąąą", name_fault::length},
        {" Ala", name_fault::characters},
        {"Ala ", name_fault::characters},
        {"<b>Ala</b>", name_fault::markup},
        {"Ala & Ola", name_fault::markup},
        {R"(Ala\")", name_fault::markup},
        {R"(Ala\n)", name_fault::characters},
        {R"(Ala\u0000)", name_fault::characters},
        {"Zoë", name_fault::characters},
        {R"(Ala\u202e)", name_fault::characters},
        {"Ala!", name_fault::characters},
        {"GRACZ 1", name_fault::reserved},
        {"gracz 3", name_fault::reserved},
        {"Gracz12", name_fault::reserved},
        {"GRACZ  7", name_fault::reserved},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kind : {"hello", "name"}) {
            std::string text = std::string(R"({"t":")") + kind + R"(","name":")" + c.name + "\"}";
            phone_action action{-1, phone_kind::leave, -1, "untouched", 0, ""};
            name_fault fault = name_fault::none;
            phone_message result = read_phone_message(text, 1, &action, &fault);
            EXPECT_EQ(result, phone_message::bad_name);
            EXPECT_EQ(fault, c.fault);
            EXPECT_EQ(action.kind, std::string(kind) == "hello" ? phone_kind::join : phone_kind::name);
            EXPECT_EQ(action.name, "");
        }
    }
    EXPECT_TRUE(same_phone_name("Żaneta", "ŻANETA"));
    EXPECT_TRUE(same_phone_name("łucja", "Łucja"));
    EXPECT_FALSE(same_phone_name("Ala", "Ola"));
    EXPECT_EQ(nlohmann::json::parse(write_phone_name_refused(name_fault::taken)),
              nlohmann::json({{"t", "refused"}, {"why", "taken"}}));
}

TEST(PhoneMessages, RefusesOversizeMessagesAndUnknownSeats)
{
    phone_action action;
    std::string padded = R"({"t":"ping")" + std::string(phone_message_max, ' ') + "}";
    EXPECT_EQ(read_phone_message(padded, 0, &action), phone_message::refused);
    std::string deep = std::string(500, '[') + std::string(500, ']');
    EXPECT_EQ(read_phone_message(deep, 0, &action), phone_message::refused);
    EXPECT_EQ(read_phone_message(R"({"t":"solve"})", 3, &action), phone_message::refused);
    EXPECT_EQ(read_phone_message(R"({"t":"solve"})", -1, &action), phone_message::refused);
}

TEST(PhoneMessages, WritesTheTableAsThePageReadsIt)
{
    phone_table table;
    table.seat = 1;
    table.names = {"Ala", "Żaneta", "GRACZ 3"};
    table.turn = 1;
    table.stage = 2;
    table.stage_money = {0, 1500, 200};
    table.total_money = {3000, 1500, 200};
    table.category = "PRZYSŁOWIE";
    table.rows = {"           ", " _ĄB_ _     ", "             ", "           "};
    table.used = std::string(32, '0');
    table.keys = std::string(32, '1');
    table.spin = true;
    table.meter = 17;
    table.message = "Zakręć kołem";
    table.prize = "\xff bad";  // never to stop the writer
    nlohmann::json written = nlohmann::json::parse(write_phone_table(table));
    EXPECT_EQ(written["t"], "table");
    EXPECT_EQ(written["seat"], 1);
    EXPECT_EQ(written["names"][1], "Żaneta");
    EXPECT_EQ(written["stage_money"][1], 1500);
    EXPECT_EQ(written["total_money"][0], 3000);
    EXPECT_EQ(written["rows"][1], " _ĄB_ _     ");
    EXPECT_EQ(written["category"], "PRZYSŁOWIE");
    EXPECT_EQ(written["spin"], true);
    EXPECT_EQ(written["solving"], false);
    EXPECT_EQ(written["meter"], 17);
    EXPECT_EQ(written["prize"], "\xef\xbf\xbd bad");
    EXPECT_EQ(nlohmann::json::parse(write_phone_taken()), nlohmann::json({{"t", "taken"}}));
    EXPECT_EQ(nlohmann::json::parse(write_phone_over()), nlohmann::json({{"t", "over"}}));
    EXPECT_EQ(nlohmann::json::parse(write_phone_pong()), nlohmann::json({{"t", "pong"}}));
}

}  // namespace

// An audience page's messages: a hello with its mark, a name, a guess of at most 120
// characters; never anything that acts on the table.
TEST(PhoneMessages, AnAudiencePageMayOnlyJoinNameAndGuess)
{
    const std::string mark = "0123456789abcdef0123456789abcdef";
    const std::string longest(audience_guess_max, 'a');
    std::string marked_longest;
    for (int i = 0; i < audience_guess_max; i++)
        marked_longest += "ż";
    const struct {
        std::string text;
        phone_message result;
        phone_kind kind;
        std::string name, carried;
    } cases[] = {
        {R"({"t":"ping"})", phone_message::ping, {}, "", ""},
        {R"({"t":"hello","name":"Kasia","id":")" + mark + R"("})", phone_message::action, phone_kind::join, "Kasia", mark},
        {R"({"t":"hello","name":"","id":")" + mark + R"("})", phone_message::action, phone_kind::join, "", mark},
        {R"({"t":"name","name":"Tomek"})", phone_message::action, phone_kind::name, "Tomek", ""},
        {R"({"t":"guess","text":"Zażółć, gęślą jaźń!"})", phone_message::action, phone_kind::guess, "", "Zażółć, gęślą jaźń!"},
        {R"({"t":"guess","text":")" + longest + R"("})", phone_message::action, phone_kind::guess, "", longest},
        {R"({"t":"guess","text":")" + marked_longest + R"("})", phone_message::action, phone_kind::guess, "", marked_longest},
        // The table's own moves, from an audience page.
        {R"({"t":"key","k":3})", phone_message::refused, {}, "", ""},
        {R"({"t":"spin","down":true})", phone_message::refused, {}, "", ""},
        {R"({"t":"spin","down":false})", phone_message::refused, {}, "", ""},
        {R"({"t":"solve"})", phone_message::refused, {}, "", ""},
        // A guess too long, or no text; a hello without a mark or with a bad one.
        {R"({"t":"guess","text":")" + longest + R"(a"})", phone_message::refused, {}, "", ""},
        {R"({"t":"guess","text":5})", phone_message::refused, {}, "", ""},
        {R"({"t":"guess"})", phone_message::refused, {}, "", ""},
        {"{\"t\":\"guess\",\"text\":\"\xc4\"}", phone_message::refused, {}, "", ""},
        {R"({"t":"hello","name":"Kasia"})", phone_message::refused, {}, "", ""},
        {R"({"t":"hello","name":"Kasia","id":"0123"})", phone_message::refused, {}, "", ""},
        {R"({"t":"hello","name":"Kasia","id":"0123456789ABCDEF0123456789ABCDEF"})", phone_message::refused, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        phone_action action{0, phone_kind::leave, -1, "untouched", 0, ""};
        phone_message result = read_audience_message(c.text, 7, &action);
        EXPECT_EQ(result, c.result);
        if (result == phone_message::action) {
            EXPECT_EQ(action.seat, -1);
            EXPECT_EQ(action.page, 7);
            EXPECT_EQ(action.kind, c.kind);
            EXPECT_EQ(action.name, c.name);
            EXPECT_EQ(action.text, c.carried);
        } else {
            EXPECT_EQ(action.name, "untouched");
        }
    }
}
