// Not a test: prints how long the phone server takes on this machine's loopback, with
// three pages connected: from a page's message to the action in the loop's hands (the
// loop waiting to be woken, as it rests), and from a table published to the page
// holding it. The game's own pass comes on top of both.
#include "phones/phone_server.h"
#include "phone_client.h"

#include <array>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

std::mutex wake_mutex;
std::condition_variable wake_signal;
bool woken = false;

void wake_loop()
{
    std::lock_guard<std::mutex> lock(wake_mutex);
    woken = true;
    wake_signal.notify_one();
}

// Waits for the wake, as the resting loop does, then takes the action.
bool wait_for_action(phone_action* action)
{
    for (;;) {
        if (phone_server_take(action))
            return true;
        std::unique_lock<std::mutex> lock(wake_mutex);
        if (!wake_signal.wait_for(lock, std::chrono::seconds(2), [] { return woken; }))
            return false;
        woken = false;
    }
}

void print_figures(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %.3f ms, 99th %.3f ms, max %.3f ms (%zu samples)\n", what, ms[ms.size() / 2],
                ms[ms.size() * 99 / 100], ms.back(), ms.size());
}

int fail(const char* what)
{
    std::fprintf(stderr, "phone_benchmark: %s\n", what);
    phone_server_stop();
    return 1;
}

double since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

}  // namespace

int main()
{
    phone_server_settings settings;
    settings.address = "127.0.0.1";
    for (int seat = 0; seat < phone_seat_count; seat++) {
        settings.secrets[seat] = phone_secret();
        settings.open[seat] = true;
    }
    settings.wake = wake_loop;
    std::string error;
    if (!phone_server_start(settings, &error)) {
        std::fprintf(stderr, "phone_benchmark: %s\n", error.c_str());
        return 1;
    }
    int port = phone_server_port();
    std::string host = "127.0.0.1:" + std::to_string(port);
    std::vector<std::unique_ptr<connection>> pages;
    phone_action action;
    for (int seat = 0; seat < phone_seat_count; seat++) {
        pages.push_back(std::make_unique<connection>(port));
        pages.back()->send_text(upgrade(seat + 1, settings.secrets[seat], host, "http://" + host));
        pages.back()->read_head();
        pages.back()->send_frame(R"({"t":"hello","name":"Gracz"})");
        if (!wait_for_action(&action))
            return fail("a seat did not join");
    }

    // Taps stay under the pages' limit of 20 messages a second: the pages take turns,
    // one every 25 ms.
    const int samples = 300;
    std::vector<double> tap, table;
    for (int i = 0; i < samples; i++) {
        connection& page = *pages[i % phone_seat_count];
        clock_type::time_point start = clock_type::now();
        page.send_frame("{\"t\":\"key\",\"k\":" + std::to_string(1 + i % 32) + "}");
        if (!wait_for_action(&action) || action.key != 1 + i % 32)
            return fail("a tap was lost");
        tap.push_back(since(start));
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::array<phone_table, phone_seat_count> tables;
    for (int i = 0; i < samples; i++) {
        for (int seat = 0; seat < phone_seat_count; seat++) {
            tables[seat].seat = seat;
            tables[seat].meter = i % 42;
            tables[seat].stage_money[0] = i;
        }
        clock_type::time_point start = clock_type::now();
        phone_server_publish(tables);
        for (auto& page : pages)
            if (!page->read_frame())
                return fail("a table was lost");
        table.push_back(since(start));
    }
    print_figures("tap to the loop's hands:", tap);
    print_figures("table to all three pages:", table);
    phone_server_stop();
    return 0;
}
