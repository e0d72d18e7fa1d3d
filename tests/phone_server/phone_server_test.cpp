// The phone server on 127.0.0.1: the page and a seat's WebSocket for the right address,
// and a table of refusals for everything else. Every socket has a time limit, so a test
// that goes wrong fails instead of hanging.
#include "phones/phone_server.h"

#include <gtest/gtest.h>

#include "phone_client.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const test_secrets[] = {
    "00112233445566778899aabbccddeeff", "0123456789abcdef0123456789abcdef",
    "ffeeddccbbaa99887766554433221100"};

std::atomic<int> wakes{0};

class PhoneServer : public testing::Test {
protected:
    int port = 0;
    std::string host, origin;

    void SetUp() override
    {
        phone_server_settings settings;
        settings.address = "127.0.0.1";
        for (int seat = 0; seat < phone_seat_count; seat++) {
            settings.secrets[seat] = test_secrets[seat];
            settings.open[seat] = seat != 2;  // seat 3 is the computer's
        }
        settings.wake = [] { wakes++; };
        std::string error;
        ASSERT_TRUE(phone_server_start(settings, &error)) << error;
        port = phone_server_port();
        host = "127.0.0.1:" + std::to_string(port);
        origin = "http://" + host;
    }
    void TearDown() override { phone_server_stop(); }

    // A seat's page connected and through its handshake.
    std::unique_ptr<connection> open_seat(int seat)
    {
        auto page = std::make_unique<connection>(port);
        page->send_text(upgrade(seat, test_secrets[seat - 1], host, origin));
        std::string head = page->read_head();
        EXPECT_NE(head.find("101 Switching Protocols"), std::string::npos) << head;
        return page;
    }

    // The next action the loop would take, waiting up to two seconds for it.
    std::optional<phone_action> next_action(std::chrono::milliseconds limit = 2000ms)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        phone_action action;
        while (std::chrono::steady_clock::now() < end) {
            if (phone_server_take(&action))
                return action;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    void expect_action(phone_kind kind, int seat, int key = 0, const std::string& name = "")
    {
        std::optional<phone_action> action = next_action();
        ASSERT_TRUE(action) << "no action";
        EXPECT_EQ(action->kind, kind);
        EXPECT_EQ(action->seat, seat);
        EXPECT_EQ(action->key, key);
        EXPECT_EQ(action->name, name);
    }
};

TEST_F(PhoneServer, ServesTheSeatPageFromMemoryWithItsHeaders)
{
    connection page(port);
    page.send_text(request("/1/" + std::string(test_secrets[0]), host));
    std::string response = page.read_to_end();
    EXPECT_EQ(response.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << response;
    EXPECT_NE(response.find("Content-Security-Policy: default-src 'none'"), std::string::npos);
    EXPECT_NE(response.find("X-Content-Type-Options: nosniff"), std::string::npos);
    EXPECT_NE(response.find("lang=\"pl\""), std::string::npos);
    for (const char* file : {"/phone.js", "/phone.css", "/icon.svg"}) {
        connection get(port);
        get.send_text(request(file, host));
        EXPECT_EQ(get.read_to_end().rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << file;
    }
}

TEST_F(PhoneServer, RefusesWhatIsNotTheGamesOwn)
{
    const std::string good = test_secrets[0];
    const std::string bad = "00112233445566778899aabbccddeefe";
    struct refusal {
        const char* what;
        std::string sent;
        const char* answer;  // the start of the response, or "" for a connection just closed
    };
    const refusal refusals[] = {
        {"wrong secret", request("/1/" + bad, host), "HTTP/1.1 403"},
        {"short secret", request("/1/0011", host), "HTTP/1.1 403"},
        {"closed seat", request("/3/" + std::string(test_secrets[2]), host), "HTTP/1.1 403"},
        {"no seat", request("/4/" + good, host), "HTTP/1.1 403"},
        {"the file system", request("/../../etc/passwd", host), "HTTP/1.1 403"},
        {"page by name", request("/index.html", host), "HTTP/1.1 403"},
        {"wrong host", request("/1/" + good, "evil.example:" + std::to_string(port)), "HTTP/1.1 421"},
        {"no host", "GET /1/" + good + " HTTP/1.1\r\n\r\n", "HTTP/1.1 421"},
        {"post", "POST /1/" + good + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
        {"socket wrong origin", upgrade(1, good, host, "http://evil.example"), "HTTP/1.1 403"},
        {"socket no origin", request("/ws/1/" + good, host, "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                     "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"), "HTTP/1.1 403"},
        {"socket wrong secret", upgrade(1, bad, host, origin), "HTTP/1.1 403"},
        {"socket wrong host", upgrade(1, good, "localhost:" + std::to_string(port), origin), "HTTP/1.1 403"},
        {"huge headers", request("/1/" + good, host, "X-Pad: " + std::string(9000, 'x') + "\r\n"), ""},
        {"not http", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", ""},
    };
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        connection c(port);
        c.send_text(r.sent);
        std::string response = c.read_to_end();
        EXPECT_EQ(response.rfind(r.answer, 0), 0u) << response.substr(0, 200);
        EXPECT_FALSE(c.timed_out);
        EXPECT_EQ(response.find("<script"), std::string::npos);
        if (std::string(r.what) == "wrong secret") {
            EXPECT_NE(response.find("Zeskanuj kod"), std::string::npos);
        }
    }
    EXPECT_FALSE(next_action(100ms));
}

TEST_F(PhoneServer, ClosesPagesThatBreakALimit)
{
    auto oversize = open_seat(1);
    oversize->send_frame(R"({"t":"name","name":")" + std::string(1100, 'a') + "\"}");
    EXPECT_TRUE(oversize->closed_by_server());

    auto flood = open_seat(2);
    for (int i = 0; i < 40; i++)
        flood->send_frame(R"({"t":"ping"})");
    EXPECT_TRUE(flood->closed_by_server());

    // A connection that never finishes its request is closed after five seconds.
    auto begun = std::chrono::steady_clock::now();
    connection silent(port, 9);
    silent.send_text("GET /1/");
    EXPECT_EQ(silent.read_to_end(), "");
    EXPECT_FALSE(silent.timed_out);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 7s);

    // Nothing broken is passed on: only the joins and leaves of the two seats.
    int others = 0;
    while (std::optional<phone_action> action = next_action(200ms))
        others += action->kind != phone_kind::leave;
    EXPECT_EQ(others, 0);
}

// Whether the server has closed c, without waiting.
bool closed_now(connection& c)
{
    char byte;
    ssize_t r = recv(c.fd, &byte, 1, MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

TEST_F(PhoneServer, AnAddressKeepsToItsShareAndItsOldestGoes)
{
    // Eight idle connections from one address are held; a ninth makes the oldest go.
    std::vector<std::unique_ptr<connection>> idle;
    for (int i = 0; i < 9; i++) {
        idle.push_back(std::make_unique<connection>(port, 3, "127.0.0.3"));
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(idle[0]->read_to_end(), "");
    EXPECT_FALSE(idle[0]->timed_out);
    for (int i = 1; i < 9; i++)
        EXPECT_FALSE(closed_now(*idle[i])) << i;
    idle[8]->send_text(request("/phone.css", host));
    EXPECT_EQ(idle[8]->read_to_end().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

TEST_F(PhoneServer, AStrangerHoldingEverySlotItCanShutsNoSeatOut)
{
    // Another machine in the room holds as many idle connections as it can, reopening
    // at once each one the server closes, for at most five seconds and 3000 connects.
    std::atomic<bool> done{false};
    std::atomic<int> connects{0};
    std::thread stranger([&] {
        std::vector<std::unique_ptr<connection>> held;
        auto end = std::chrono::steady_clock::now() + 5s;
        while (!done && std::chrono::steady_clock::now() < end && connects < 3000) {
            for (auto& c : held)
                if (closed_now(*c)) {
                    c = std::make_unique<connection>(port, 1, "127.0.0.2");
                    connects++;
                }
            while (held.size() < 40) {
                held.push_back(std::make_unique<connection>(port, 1, "127.0.0.2"));
                connects++;
            }
            std::this_thread::sleep_for(2ms);
        }
    });
    // It holds all it can once the server has closed some and it has opened them again.
    for (int i = 0; i < 300 && connects < 60; i++)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(connects, 60) << "the stranger's connections were never closed";
    // Meanwhile a seat's phone loads its page, its files and its socket, again and again.
    const std::string page_address = "/1/" + std::string(test_secrets[0]);
    for (int load = 0; load < 8; load++) {
        SCOPED_TRACE(load);
        for (const std::string& target : {page_address, std::string("/phone.js"), std::string("/phone.css")}) {
            connection get(port, 2);
            get.send_text(request(target, host));
            EXPECT_EQ(get.read_to_end().rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << target;
        }
        auto page = open_seat(1);
        page->send_frame(R"({"t":"ping"})");
        EXPECT_EQ(page->read_frame(), std::string(R"({"t":"pong"})"));
    }
    done = true;
    stranger.join();
}

TEST_F(PhoneServer, EveryFrameCountsAgainstItsSeat)
{
    struct flood {
        const char* what;
        std::string opening;  // sent once first
        std::string frame;    // then sent again and again
        int times;
    };
    const flood floods[] = {
        {"pings", "", connection::masked_frame("", 0x9), 40},
        {"pongs", "", connection::masked_frame("", 0xA), 40},
        {"empty fragments", connection::masked_frame("{", 0x1, false), connection::masked_frame("", 0x0, false), 20000},
    };
    for (const flood& f : floods) {
        SCOPED_TRACE(f.what);
        auto page = open_seat(2);
        std::string burst = f.opening;
        for (int i = 0; i < f.times; i++)
            burst += f.frame;
        page->send_text(burst);
        auto begun = std::chrono::steady_clock::now();
        EXPECT_TRUE(page->closed_by_server());
        EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s);
        std::this_thread::sleep_for(1100ms);  // the seat's second is over
    }

    // Opening connection after connection buys no more: the seat sends at most its 20
    // messages a second whatever number of pages it opens.
    auto other = open_seat(1);
    std::vector<std::unique_ptr<connection>> pages;
    for (int i = 0; i < 5; i++) {
        pages.push_back(std::make_unique<connection>(port, 2));
        pages.back()->send_text(upgrade(2, test_secrets[1], host, origin));
        pages.back()->read_head();
        for (int n = 0; n < 10; n++)
            pages.back()->send_frame(R"({"t":"name","name":"Zenon"})");
    }
    int names = 0;
    while (std::optional<phone_action> action = next_action(300ms))
        names += action->kind == phone_kind::name;
    EXPECT_LE(names, 20);
    // The other seat never noticed.
    other->send_frame(R"({"t":"ping"})");
    EXPECT_EQ(other->read_frame(), std::string(R"({"t":"pong"})"));
}

TEST_F(PhoneServer, PassesAPagesActionsToTheLoopAndItsTableToThePage)
{
    int woken = wakes;
    auto page = open_seat(2);
    page->send_frame(R"({"t":"hello","name":"Żaneta"})");
    expect_action(phone_kind::join, 1, 0, "Żaneta");
    EXPECT_GT(wakes, woken);
    EXPECT_TRUE(phone_server_connected(1));
    EXPECT_FALSE(phone_server_connected(0));
    page->send_frame(R"({"t":"ping"})");
    EXPECT_EQ(page->read_frame(), std::string(R"({"t":"pong"})"));
    page->send_frame(R"({"t":"key","k":3})");
    page->send_frame(R"({"t":"key","k":99})");  // dropped, the page stays
    page->send_frame(R"({"t":"solve"})");
    expect_action(phone_kind::key, 1, 3);
    expect_action(phone_kind::solve, 1);

    std::array<phone_table, phone_seat_count> tables;
    for (int seat = 0; seat < phone_seat_count; seat++)
        tables[seat].seat = seat;
    tables[1].category = "ZWIERZĘ";
    phone_server_publish(tables);
    std::optional<std::string> table = page->read_frame();
    ASSERT_TRUE(table);
    EXPECT_NE(table->find(R"("category":"ZWIERZĘ")"), std::string::npos) << *table;
    EXPECT_NE(table->find(R"("seat":1)"), std::string::npos);

    phone_server_game_over();
    EXPECT_EQ(page->read_frame(), std::string(R"({"t":"over"})"));
}

TEST_F(PhoneServer, ASecondDeviceTakesTheSeatAndAHeldSpinIsLetGo)
{
    auto first = open_seat(1);
    first->send_frame(R"({"t":"spin","down":true})");
    expect_action(phone_kind::spin_down, 0);
    auto second = open_seat(1);
    EXPECT_EQ(first->read_frame(), std::string(R"({"t":"taken"})"));
    EXPECT_TRUE(first->closed_by_server());
    expect_action(phone_kind::spin_up, 0);
    EXPECT_TRUE(phone_server_connected(0));

    // The new page holds and then falls silent: the hold ends after two seconds.
    second->send_frame(R"({"t":"spin","down":true})");
    expect_action(phone_kind::spin_down, 0);
    EXPECT_FALSE(next_action(1500ms));
    expect_action(phone_kind::spin_up, 0);

    // It holds again and is gone: let go, then the seat is free.
    second->send_frame(R"({"t":"spin","down":true})");
    expect_action(phone_kind::spin_down, 0);
    second.reset();
    expect_action(phone_kind::spin_up, 0);
    expect_action(phone_kind::leave, 0);
    EXPECT_FALSE(phone_server_connected(0));
}

TEST_F(PhoneServer, AReleaseOutlastsAnotherSeatsFloodDuringTheSpin)
{
    auto victim = open_seat(1);
    victim->send_frame(R"({"t":"spin","down":true})");
    expect_action(phone_kind::spin_down, 0);
    EXPECT_TRUE(phone_server_holding(0));
    // While the wheel turns the loop takes nothing; another seat opens page after page
    // and sends twenty names on each, for 2.6 s, 30 pages at most.
    auto end = std::chrono::steady_clock::now() + 2600ms;
    int sent = 0;
    for (int page = 0; page < 30 && std::chrono::steady_clock::now() < end; page++) {
        connection griefer(port, 2);
        griefer.send_text(upgrade(2, test_secrets[1], host, origin));
        griefer.read_head();
        for (int n = 0; n < 20; n++, sent++)
            griefer.send_frame(R"({"t":"name","name":"Zenon"})");
        std::this_thread::sleep_for(80ms);
    }
    victim->send_frame(R"({"t":"spin","down":false})");
    // The release is the server's state at once, and its message is still queued.
    auto waited = std::chrono::steady_clock::now() + 2s;
    while (phone_server_holding(0) && std::chrono::steady_clock::now() < waited)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(phone_server_holding(0));
    int griefs = 0;
    bool released = false;
    while (std::optional<phone_action> action = next_action(300ms)) {
        griefs += action->seat == 1;
        released = released || (action->seat == 0 && action->kind == phone_kind::spin_up);
    }
    EXPECT_TRUE(released);
    EXPECT_GT(sent, 300);
    EXPECT_LE(griefs, 100) << "of " << sent << " sent";
}

TEST_F(PhoneServer, OnlyWhatIsTakenShowsAPageIsAlive)
{
    // A page that holds the spin and then sends only what is refused is silent: its
    // hold is let go after two seconds as if it sent nothing.
    auto page = open_seat(1);
    page->send_frame(R"({"t":"spin","down":true})");
    expect_action(phone_kind::spin_down, 0);
    auto begun = std::chrono::steady_clock::now();
    while (phone_server_holding(0) && std::chrono::steady_clock::now() - begun < 4s) {
        page->send_frame(R"({"t":"nonsense"})");
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_FALSE(phone_server_holding(0));
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 3s);
    expect_action(phone_kind::spin_up, 0);
}

TEST_F(PhoneServer, RefusesANameWithItsReason)
{
    std::array<phone_table, phone_seat_count> tables;
    for (int seat = 0; seat < phone_seat_count; seat++) {
        tables[seat].seat = seat;
        tables[seat].names = {"Ala", "GRACZ 2", "KOMPUTER"};
    }
    phone_server_publish(tables);
    auto page = open_seat(2);
    ASSERT_TRUE(page->read_frame());  // the table
    struct refusal {
        const char* sent;
        const char* why;
    };
    const refusal refusals[] = {
        {R"({"t":"name","name":"ALA"})", "taken"},
        {R"({"t":"name","name":"komputer"})", "taken"},
        {R"({"t":"name","name":"Gracz 1"})", "reserved"},
        {R"({"t":"name","name":"<i>Ola</i>"})", "markup"},
        {R"({"t":"name","name":"Ola :-D"})", "characters"},
        {R"({"t":"name","name":"Olaolaolaolaola"})", "length"},
    };
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.sent);
        page->send_frame(r.sent);
        EXPECT_EQ(page->read_frame(), std::string(R"({"t":"refused","why":")") + r.why + "\"}");
    }
    EXPECT_FALSE(next_action(200ms)) << "a refused name changes nothing";
    // A join with a refused name still joins, with no name.
    page->send_frame(R"({"t":"hello","name":"Ala"})");
    EXPECT_EQ(page->read_frame(), std::string(R"({"t":"refused","why":"taken"})"));
    expect_action(phone_kind::join, 1, 0, "");
    // A name just given to one seat is taken for the others before the table shows it.
    page->send_frame(R"({"t":"name","name":"Ola"})");
    expect_action(phone_kind::name, 1, 0, "Ola");
    auto first = open_seat(1);
    ASSERT_TRUE(first->read_frame());
    first->send_frame(R"({"t":"name","name":"OLA"})");
    EXPECT_EQ(first->read_frame(), std::string(R"({"t":"refused","why":"taken"})"));
}

TEST_F(PhoneServer, TheHeadOfARequestIsEightKiBInAll)
{
    // The request line and the fields together: 8192 bytes are read, one more is not.
    const std::string target = "/1/" + std::string(test_secrets[0]);
    const std::size_t bare = request(target, host, "X-Pad: \r\n").size();
    for (std::size_t head : {std::size_t(8192), std::size_t(8193)}) {
        SCOPED_TRACE(head);
        connection c(port);
        c.send_text(request(target, host, "X-Pad: " + std::string(head - bare, 'x') + "\r\n"));
        std::string response = c.read_to_end();
        EXPECT_EQ(response.rfind(head <= 8192 ? "HTTP/1.1 200 OK\r\n" : "", 0), 0u);
        EXPECT_EQ(response.empty(), head > 8192);
    }
}

TEST_F(PhoneServer, StoppingRightAfterTheGameEndsStillTellsEveryPage)
{
    auto first = open_seat(1);
    auto second = open_seat(2);
    auto half_open = std::make_unique<connection>(port);
    half_open->send_text("GET /ws/1/");
    phone_server_game_over();
    auto begun = std::chrono::steady_clock::now();
    phone_server_stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 1s);
    for (auto* page : {first.get(), second.get()}) {
        EXPECT_EQ(page->read_frame(), std::string(R"({"t":"over"})"));
        EXPECT_TRUE(page->closed_by_server());
    }
    EXPECT_EQ(half_open->read_to_end(), "");
    EXPECT_FALSE(half_open->timed_out);
    EXPECT_FALSE(phone_server_connected(0));
}

TEST(PhoneSecret, HasOneHundredTwentyEightBitsNewEachTime)
{
    std::string a = phone_secret(), b = phone_secret();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

}  // namespace
