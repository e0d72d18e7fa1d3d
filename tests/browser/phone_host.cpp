// Not the game: a stand-in for the loop, so that the browser test can drive the phone
// server with real pages. Starts the server on 127.0.0.1, prints its port and each
// seat's secret, then prints every action the pages send, one a line, and publishes a
// table after each: seat 1's turn, the keys taken marked used. Ends when its standard
// input closes, or after two minutes.
#include "phones/phone_server.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

static const char* const kind_names[] = {"join", "name", "key", "spin_down", "spin_up", "solve", "leave"};

static std::array<phone_table, phone_seat_count> tables;

static void publish_tables()
{
    for (int seat = 0; seat < phone_seat_count; seat++) {
        phone_table& t = tables[seat];
        t.seat = seat;
        t.turn = 0;
        t.stage = 1;
        t.category = "PRZYSŁOWIE";
        t.rows = {"           ", " _A__ _____  ", "  ____ ___  ", "           "};
        t.keys = seat == 0 ? "11111111111111111111111111111111" : std::string(32, '0');
        for (int k = 0; k < phone_key_count; k++)
            if (tables[0].used[k] == '1')
                t.keys[k] = '0';
        t.spin = seat == 0;
        t.solve = seat == 0;
    }
    phone_server_publish(tables);
}

int main()
{
    phone_server_settings settings;
    settings.address = "127.0.0.1";
    for (int seat = 0; seat < phone_seat_count; seat++) {
        settings.secrets[seat] = phone_secret();
        settings.open[seat] = true;
        tables[seat].names = {"GRACZ 1", "GRACZ 2", "GRACZ 3"};
        tables[seat].used = std::string(32, '0');
    }
    std::string error;
    if (!phone_server_start(settings, &error)) {
        std::fprintf(stderr, "phone_host: %s\n", error.c_str());
        return 1;
    }
    std::printf("port %d\n", phone_server_port());
    for (int seat = 0; seat < phone_seat_count; seat++)
        std::printf("seat %d %s\n", seat + 1, settings.secrets[seat].c_str());
    std::fflush(stdout);
    publish_tables();

    auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < end) {
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 10) > 0) {
            char c;
            if (read(0, &c, 1) <= 0)
                break;
        }
        phone_action action;
        while (phone_server_take(&action)) {
            std::printf("%s %d %d %s\n", kind_names[(int)action.kind], action.seat + 1, action.key,
                        action.name.c_str());
            if (action.kind == phone_kind::key)
                for (auto& t : tables)
                    t.used[action.key - 1] = '1';
            if (action.kind == phone_kind::join || action.kind == phone_kind::name)
                for (auto& t : tables)
                    t.names[action.seat] = action.name.empty() ? "GRACZ " + std::to_string(action.seat + 1) : action.name;
            std::fflush(stdout);
            publish_tables();
        }
    }
    phone_server_stop();
    return 0;
}
