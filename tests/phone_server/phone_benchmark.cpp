// Not a test: prints how long the phone server takes on this machine's loopback, with
// three pages connected: from a page's message to the action in the loop's hands (the
// loop waiting to be woken, as it rests), and from a table published to the page
// holding it. The game's own pass comes on top of both. Then what three attacks by a
// guest in the room cost: a stranger holding every connection it can while a seat's
// phone reloads its page; another seat flooding the queue while a seat holds the spin;
// a seat flooding empty pings, then empty fragments, while another seat pings.
#include "phones/phone_server.h"
#include "phone_client.h"

#include <array>

#include <sys/syscall.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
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

// The server's side: where the connections go.
struct target {
    int port;
    std::string host, origin;
    std::array<std::string, phone_seat_count> secrets;
};

// A seat's page, through its handshake; null when refused.
std::unique_ptr<connection> open_page(const target& t, int seat, int seconds = 2)
{
    auto page = std::make_unique<connection>(t.port, seconds);
    page->send_text(upgrade(seat, t.secrets[seat - 1], t.host, t.origin));
    if (page->read_head().find("101 Switching") == std::string::npos)
        return nullptr;
    return page;
}

// Whether the server has closed c, without waiting.
bool closed_now(connection& c)
{
    char byte;
    ssize_t r = recv(c.fd, &byte, 1, MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Drops whatever waits in the queue; returns how many.
int drain()
{
    phone_action action;
    int n = 0;
    while (phone_server_take(&action))
        n++;
    return n;
}

// A stranger (another machine in the room) holds as many idle connections as it can for
// six seconds, reopening each one closed; meanwhile a seat's phone loads its page, its
// script and its socket every 200 ms.
void stranger_holding_slots(const target& t)
{
    std::atomic<bool> done{false};
    std::atomic<int> connects{0};
    std::thread stranger([&] {
        std::vector<std::unique_ptr<connection>> held;
        while (!done && connects < 20000) {
            for (auto& c : held)
                if (closed_now(*c)) {
                    c = std::make_unique<connection>(t.port, 1, "127.0.0.2");
                    connects++;
                }
            while (held.size() < 40) {
                held.push_back(std::make_unique<connection>(t.port, 1, "127.0.0.2"));
                connects++;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int loads = 0, refused = 0;
    clock_type::time_point end = clock_type::now() + std::chrono::seconds(6);
    while (clock_type::now() < end) {
        loads++;
        bool whole = true;
        for (const std::string& path : {"/1/" + t.secrets[0], std::string("/phone.js")}) {
            connection get(t.port, 2);
            get.send_text(request(path, t.host));
            whole = whole && get.read_to_end().rfind("HTTP/1.1 200 OK", 0) == 0;
        }
        whole = whole && open_page(t, 1) != nullptr;
        refused += !whole;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    done = true;
    stranger.join();
    drain();
    std::printf("%-34s %d of %d page loads refused in 6 s (the stranger connected %d times)\n",
                "stranger holding 40 connections:", refused, loads, connects.load());
}

// Seat 1 holds the spin; while the loop takes nothing (the wheel turning), seat 2 opens
// page after page and sends twenty names on each for 2.6 s; then seat 1 lets go.
void flood_during_a_spin(const target& t)
{
    drain();
    auto victim = open_page(t, 1);
    if (!victim)
        return (void)std::printf("flood during a spin: the victim's page was refused\n");
    victim->send_frame(R"({"t":"spin","down":true})");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int sent = 0, pages = 0;
    clock_type::time_point end = clock_type::now() + std::chrono::milliseconds(2600);
    while (clock_type::now() < end && pages < 100) {
        auto griefer = open_page(t, 2);
        pages++;
        for (int n = 0; griefer && n < 20; n++, sent++)
            griefer->send_frame(R"({"t":"name","name":"Zenon"})");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    victim->send_frame(R"({"t":"spin","down":false})");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    phone_action action;
    int queued = 0, griefs = 0;
    bool released = false;
    while (phone_server_take(&action)) {
        queued++;
        griefs += action.seat == 1;
        released = released || (action.seat == 0 && action.kind == phone_kind::spin_up);
    }
    std::printf("%-34s %d names sent on %d pages, %d queued; the victim's release %s\n",
                "another seat's flood in a spin:", sent, pages, griefs, released ? "taken" : "LOST");
}

// CPU time of this process's threads but those given, in seconds.
double server_cpu(const std::set<long>& but)
{
    double total = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = tasks ? readdir(tasks) : nullptr) {
        if (entry->d_name[0] == '.' || but.count(std::atol(entry->d_name)))
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        std::size_t at = line.rfind(')');
        if (at == std::string::npos)
            continue;
        // After the name: state, then fields 4..; utime and stime are fields 14 and 15.
        std::istringstream fields(line.substr(at + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; i++) {
            if (i == 14)
                utime = std::atol(field.c_str());
            if (i == 15)
                stime = std::atol(field.c_str());
        }
        total += double(utime + stime) / sysconf(_SC_CLK_TCK);
    }
    if (tasks)
        closedir(tasks);
    return total;
}

// Seat 3 floods frames for four seconds, opening its page again at once whenever it is
// closed (20000 times at most); seat 1 pings every 100 ms and times the answers.
void flood_of_frames(const target& t, const char* what, const std::string& opening, const std::string& frame)
{
    drain();
    auto quiet = open_page(t, 1);
    if (!quiet)
        return (void)std::printf("%s: seat 1 was refused\n", what);
    std::atomic<bool> done{false};
    std::atomic<long> flooder_tid{0}, frames{0};
    std::atomic<int> reopened{0};
    std::thread flooder([&] {
        flooder_tid = syscall(SYS_gettid);
        std::string burst;
        while (burst.size() < 16384)
            burst += frame;
        while (!done && reopened < 20000) {
            auto page = open_page(t, 3, 1);
            reopened++;
            if (!page)
                continue;
            timeval limit{0, 100000};
            setsockopt(page->fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            page->send_text(opening);
            while (!done) {
                ssize_t n = send(page->fd, burst.data(), burst.size(), MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    break;
                if (n > 0)
                    frames += n / (long)frame.size();
                if (closed_now(*page))
                    break;
            }
        }
    });
    while (!flooder_tid)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::set<long> clients = {(long)syscall(SYS_gettid), flooder_tid.load()};
    double cpu_before = server_cpu(clients);
    clock_type::time_point begun = clock_type::now();
    std::vector<double> trips;
    while (clock_type::now() - begun < std::chrono::seconds(4)) {
        clock_type::time_point start = clock_type::now();
        quiet->send_frame(R"({"t":"ping"})");
        std::optional<std::string> answer = quiet->read_frame();
        if (!answer)
            break;
        if (answer->find("pong") != std::string::npos)
            trips.push_back(since(start));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    double seconds = std::chrono::duration<double>(clock_type::now() - begun).count();
    double cpu = server_cpu(clients) - cpu_before;
    done = true;
    flooder.join();
    drain();
    std::printf("%-34s the server %.0f %% of a core; %ld frames sent on %d pages\n", what,
                100 * cpu / seconds, frames.load(), reopened.load());
    if (!trips.empty())
        print_figures("  another seat's round trip meanwhile:", trips);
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
    pages.clear();
    drain();

    target t{port, host, "http://" + host, settings.secrets};
    std::vector<double> quiet;
    if (auto page = open_page(t, 1)) {
        for (int i = 0; i < 40; i++) {
            clock_type::time_point start = clock_type::now();
            page->send_frame(R"({"t":"ping"})");
            if (page->read_frame())
                quiet.push_back(since(start));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!quiet.empty())
        print_figures("a seat's round trip, quiet:", quiet);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    stranger_holding_slots(t);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    flood_during_a_spin(t);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    flood_of_frames(t, "a seat's flood of empty pings:", "", connection::masked_frame("", 0x9));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    flood_of_frames(t, "a seat's flood of empty fragments:", connection::masked_frame("{", 0x1, false),
                    connection::masked_frame("", 0x0, false));
    phone_server_stop();
    return 0;
}
