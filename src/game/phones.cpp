// Playing from phones: the phone server's start and end, and where the pages are.
#include "game/phones.h"

#include <allegro5/allegro.h>

#include <array>

#include "phones/phone_server.h"
#include "players/players.h"
#include "shell/platform.h"
#include "shell/state.h"
#include "system/system.h"

static bool running;                                   // the server was started and not stopped
static std::string problem;                            // why it was not, when asked for
static bool no_address;                                // there was no address to serve on
static std::string served_address;                     // the address the pages name
static std::array<std::string, phone_seat_count> secrets;  // each seat's secret of this run
static std::string audience_secret;                    // the audience's secret of this run

// Called on the server's thread: wakes the loop resting on its input.
static void wake_loop()
{
    platform_wake();
}

void start_phones()
{
    running = false;
    problem.clear();
    forget_published_tables();
    served_address = listen_address.empty() ? system_lan_address() : listen_address;
    no_address = served_address.empty();
    if (no_address) {
        problem = "Nie znaleziono adresu w sieci lokalnej.";
        return;
    }
    phone_server_settings settings;
    settings.address = served_address;
    settings.port = listen_port > 0 ? listen_port : default_phone_port;
    for (int p = 0; p < player_count; p++) {
        secrets[p] = phone_secret();
        settings.secrets[p] = secrets[p];
        settings.open[p] = computer_seat[p] == 0;
    }
    audience_secret = phone_secret();
    settings.audience_secret = audience_secret;
    settings.wake = wake_loop;
    std::string why;
    if (!phone_server_start(settings, &why)) {
        problem = "Serwer dla telefonów nie ruszył: " + why;
        return;
    }
    running = true;
}

void end_phones()
{
    if (!running)
        return;
    phone_server_game_over();
    phone_server_stop();
    running = false;
}

bool phones_running()
{
    return running;
}

bool phones_address_missing()
{
    return no_address;
}

const std::string& phones_problem()
{
    return problem;
}

// The address of a page of the server with the path given; empty when it does not run.
static std::string page_address(const std::string& path)
{
    if (!running)
        return "";
    const bool six = served_address.find(':') != std::string::npos;
    const std::string host = six ? "[" + served_address + "]" : served_address;
    return "http://" + host + ":" + std::to_string(phone_server_port()) + path;
}

std::string phone_seat_address(int p)
{
    return page_address("/" + std::to_string(p + 1) + "/" + secrets[p]);
}

std::string phone_audience_address()
{
    return page_address("/a/" + audience_secret);
}
