// Playing from phones: the phone server's start and end, and where the pages are.
#include "game/phones.h"

#include <allegro5/allegro.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "phones/phone_server.h"
#include "players/players.h"
#include "shell/platform.h"
#include "shell/state.h"

static bool running;                                   // the server was started and not stopped
static std::string problem;                            // why it was not, when asked for
static bool no_address;                                // there was no address to serve on
static std::string served_address;                     // the address the pages name
static std::array<std::string, phone_seat_count> secrets;  // each seat's secret of this run
static std::string audience_secret;                    // the audience's secret of this run

// Interfaces that never carry the LAN: the loopback, containers' bridges and pairs,
// virtual machines' bridges and tunnels of VPNs.
static bool lan_interface(const std::string& name)
{
    static const char* const skipped[] = {"lo", "docker", "br-", "veth", "tun", "tap", "wg", "virbr"};
    for (const char* prefix : skipped)
        if (name.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return false;
    return !name.empty();
}

std::string pick_lan_address(const std::string& route_table,
                             const std::vector<std::pair<std::string, std::string>>& interfaces)
{
    std::istringstream lines(route_table);
    std::string line, best;
    long best_metric = LONG_MAX;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
            continue;
        // A default route is up (flag 1) to destination 0 with mask 0.
        const long flag_bits = std::strtol(flags.c_str(), nullptr, 16);
        if (destination != "00000000" || mask != "00000000" || (flag_bits & 1) == 0 || !lan_interface(name))
            continue;
        const long route_metric = std::strtol(metric.c_str(), nullptr, 10);
        for (const auto& [interface, address] : interfaces)
            if (interface == name && route_metric < best_metric) {
                best = address;
                best_metric = route_metric;
            }
    }
    return best;
}

std::string lan_address()
{
    std::ifstream file("/proc/net/route");
    std::stringstream table;
    table << file.rdbuf();
    std::vector<std::pair<std::string, std::string>> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* at = list; at; at = at->ifa_next) {
            if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET || !(at->ifa_flags & IFF_UP))
                continue;
            char text[INET_ADDRSTRLEN];
            const auto* address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                interfaces.emplace_back(at->ifa_name, text);
        }
        freeifaddrs(list);
    }
    return pick_lan_address(table.str(), interfaces);
}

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
    served_address = listen_address.empty() ? lan_address() : listen_address;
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
