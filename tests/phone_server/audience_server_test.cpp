// The audience's side of the phone server on 127.0.0.1: its page and WebSocket under
// its own secret, what its pages may send, and its 60 places.
#include "phones/phone_server.h"

#include <gtest/gtest.h>

#include "phone_client.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The audience pages present this in their path, /a/ for the page and /ws/a/ for the socket.
const char* const audience_secret = "a0d2eebaa5bcf54bff675019b79e54f3";
// Sent as the id in a page's hello; the server hands it back as the text of the join action.
const char* const mark = "0123456789abcdef0123456789abcdef";

// Each test gets a server started afresh on loopback with every seat open and an audience secret
// set, and stops it afterwards.
class AudienceServer : public testing::Test {
protected:
    int port = 0;
    std::string host, origin;

    void SetUp() override
    {
        phone_server_settings settings;
        settings.address = "127.0.0.1";
        for (int seat = 0; seat < phone_seat_count; seat++) {
            // Gives 32 characters, so seat 0 gets 31 zeros and "1". The last test builds this same
            // string by hand, so change both together.
            settings.secrets[seat] = std::string(31, '0') + char('1' + seat);
            settings.open[seat] = true;
        }
        settings.audience_secret = audience_secret;
        std::string error;
        // A failed start ends SetUp here; gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(phone_server_start(settings, &error)) << error;
        // The settings name no port, so the host and origin that requests must carry can only be
        // built once the server is running.
        port = phone_server_port();
        host = "127.0.0.1:" + std::to_string(port);
        origin = "http://" + host;
    }
    void TearDown() override { phone_server_stop(); }

    // An audience page through its handshake, or not: the response's head.
    std::unique_ptr<connection> open_audience(std::string* head = nullptr,
                                              const std::string& path = std::string("/ws/a/") + audience_secret)
    {
        auto page = std::make_unique<connection>(port);
        page->send_text(upgrade_to(path, host, origin));
        // Read even when the caller wants no head, so that a later read_frame starts at the first
        // frame.
        std::string got = page->read_head();
        if (head)
            *head = got;
        // Returned after a refusal too: only a 101 in the head tells the caller that the page got
        // in.
        return page;
    }

    // Polls the audience's queue every 5 ms. Where a test expects nothing, the whole limit is
    // spent waiting.
    std::optional<phone_action> next_action(std::chrono::milliseconds limit = 2000ms)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        phone_action action;
        while (std::chrono::steady_clock::now() < end) {
            if (phone_server_take_audience(&action))
                return action;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
};

TEST_F(AudienceServer, ServesTheAudiencePageUnderItsOwnSecretOnly)
{
    connection page(port);
    page.send_text(request(std::string("/a/") + audience_secret, host));
    EXPECT_NE(page.read_to_end().find("200 OK"), std::string::npos);
    const std::string wrong_secret = std::string("/ws/a/") + std::string(32, 'b');
    // Each row spoils one thing and keeps the rest right: the secret, its length (33 characters),
    // the Host, then the Origin.
    const std::string refusals[][3] = {
        {wrong_secret, host, origin},
        {std::string("/ws/a/") + audience_secret + "0", host, origin},
        {std::string("/ws/a/") + audience_secret, "trebulon.example:80", origin},
        {std::string("/ws/a/") + audience_secret, host, "http://trebulon.example"},
    };
    for (const auto& refusal : refusals) {
        connection other(port);
        other.send_text(upgrade_to(refusal[0], refusal[1], refusal[2]));
        EXPECT_EQ(other.read_head().find("101"), std::string::npos) << refusal[0] << " " << refusal[1];
    }
}

TEST_F(AudienceServer, APageJoinsAndGuessesButNeverActsOnTheTable)
{
    std::string head;
    auto page = open_audience(&head);
    ASSERT_NE(head.find("101 Switching Protocols"), std::string::npos) << head;
    page->send_frame(std::string(R"({"t":"hello","name":"Kasia","id":")") + mark + "\"}");
    std::optional<phone_action> joined = next_action();
    ASSERT_TRUE(joined);
    // Seats count from 0, so -1 marks the audience; the page number tells its pages apart.
    EXPECT_EQ(joined->seat, -1);
    EXPECT_EQ(joined->kind, phone_kind::join);
    EXPECT_EQ(joined->text, mark);
    const int number = joined->page;
    EXPECT_GT(number, 0);

    // The table's moves are refused; none reaches the loop.
    page->send_frame(R"({"t":"key","k":3})");
    page->send_frame(R"({"t":"spin","down":true})");
    page->send_frame(R"({"t":"solve"})");
    page->send_frame(R"({"t":"guess","text":"Zielony las"})");
    // The three moves went first on the same connection, so finding the guess next shows that none
    // of them was queued.
    std::optional<phone_action> guess = next_action();
    ASSERT_TRUE(guess);
    EXPECT_EQ(guess->kind, phone_kind::guess);
    EXPECT_EQ(guess->text, "Zielony las");
    EXPECT_EQ(guess->page, number);
    // A second guess at once is answered by the server and never passed on.
    page->send_frame(R"({"t":"guess","text":"Mała rzeka"})");
    EXPECT_EQ(page->read_frame(), std::string(R"({"t":"answer","later":true})"));
    // The answer has already arrived, so the server has dealt with the second guess and a short
    // wait is enough.
    EXPECT_FALSE(next_action(300ms));

    // The audience's table, its own view and the answer reach it; the seats' do not.
    std::array<phone_table, phone_seat_count> tables;
    for (int seat = 0; seat < phone_seat_count; seat++)
        tables[seat].seat = seat;
    tables[0].category = "SEAT";
    phone_server_publish(tables);
    phone_table view;
    view.seat = -1;
    view.category = "WIDOK";
    phone_server_publish_audience(view);
    // The seats' tables were published first, so one sent here by mistake would be read before
    // this view and show SEAT.
    std::optional<std::string> table = page->read_frame();
    ASSERT_TRUE(table);
    EXPECT_NE(table->find(R"("category":"WIDOK")"), std::string::npos) << *table;
    audience_view own;
    own.name = "Kasia";
    own.points = 7;
    phone_server_answer_audience(number, audience_answer::right, 7);
    phone_server_tell_audience(number, own);
    // Compared as a whole string, so the order of the keys counts, as does sending the answer
    // before the page's own view.
    EXPECT_EQ(page->read_frame(), std::string(R"({"gained":7,"right":true,"t":"answer"})"));
    std::optional<std::string> told = page->read_frame();
    ASSERT_TRUE(told);
    EXPECT_NE(told->find(R"("points":7)"), std::string::npos) << *told;

    // None of it waits among the seats' actions.
    phone_action seats;
    // The seats' actions are taken by a separate call, which must find nothing after the
    // audience's join and guess.
    EXPECT_FALSE(phone_server_take(&seats));
    page.reset();
    std::optional<phone_action> left = next_action();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->kind, phone_kind::leave);
    EXPECT_EQ(left->page, number);
}

TEST_F(AudienceServer, TheSixtyFirstPageIsToldTheAudienceIsFull)
{
    // Keeps the connections open; a page dropped inside the loop would give its place back.
    std::vector<std::unique_ptr<connection>> pages;
    for (int i = 0; i < audience_page_max; i++) {
        std::string head;
        pages.push_back(open_audience(&head));
        ASSERT_NE(head.find("101"), std::string::npos) << "page " << i + 1 << ": " << head;
    }
    std::string head;
    auto late = open_audience(&head);
    // The handshake succeeds even when full, since the page learns the reason from a WebSocket
    // frame before the server closes.
    ASSERT_NE(head.find("101"), std::string::npos) << head;
    EXPECT_EQ(late->read_frame(), std::string(R"({"t":"full"})"));
    EXPECT_TRUE(late->closed_by_server());

    // The seats keep their places beside a full audience.
    auto seat = std::make_unique<connection>(port);
    // The seat in the path counts from 1, so seat 1 goes with the secret stored at index 0.
    seat->send_text(upgrade(1, std::string(31, '0') + "1", host, origin));
    EXPECT_NE(seat->read_head().find("101"), std::string::npos);

    // One leaves: the next gets in.
    pages.pop_back();
    // Gives the server time to notice the closed connection; until it does, the place still counts
    // as taken.
    std::this_thread::sleep_for(200ms);
    auto next = open_audience(&head);
    ASSERT_NE(head.find("101"), std::string::npos);
    // A 101 proves little here, as the page turned away got one too; the pong shows that this one
    // was let in.
    next->send_frame(R"({"t":"ping"})");
    EXPECT_EQ(next->read_frame(), std::string(R"({"t":"pong"})"));
}

}  // namespace
