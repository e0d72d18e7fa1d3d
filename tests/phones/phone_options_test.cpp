// The options of a game with phones: --phones, --listen and --names, the values taken
// and those refused with status 2; and the LAN address picked from the route table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench.h"
#include "game/options.h"
#include "game/phones.h"
#include "shell/state.h"
#include "system/system.h"

// Each row of a table goes through the code under test, and its result is compared as one string.
// The first test hands read_options a command line and reads back the status, the error output and
// the globals it set; the second gives pick_lan_address the text of a route table with a list of
// interfaces and expects one address, or an empty string when no route will do. Neither needs a
// network.
TEST(phone_options, the_options_set_phones_the_address_and_the_names_and_refuse_bad_values)
{
    struct {
        std::vector<std::string> args;
        int status;          // -1: the game is played
        // Compared after a refusal too, so it also fixes what was stored before the bad value was
        // met: --listen alone leaves its address in place, while a fourth name leaves all three
        // names empty.
        std::string shown;   // phones_on, listen_address:listen_port, then the names by |
    } cases[] = {
        {{}, -1, "0 :0 ||"},
        {{"--phones"}, -1, "1 :0 ||"},
        {{"--phones", "--listen", "127.0.0.1"}, -1, "1 127.0.0.1:0 ||"},
        {{"--listen", "192.168.1.10:9000", "--phones"}, -1, "1 192.168.1.10:9000 ||"},
        {{"--phones", "--listen", "::1"}, -1, "1 ::1:0 ||"},
        {{"--phones", "--listen", "[fd00::5]:8081"}, -1, "1 fd00::5:8081 ||"},
        {{"--names", "Ala,Ola,Ela"}, -1, "0 :0 Ala|Ola|Ela"},
        {{"--names", " Zuzia , ,Łucja Żak"}, -1, "0 :0 Zuzia||Łucja Żak"},
        {{"--names", "Ala"}, -1, "0 :0 Ala||"},
        {{"--names", "Dwanaście 12"}, -1, "0 :0 Dwanaście 12||"},
        {{"--phones", "--names", ",Ola"}, -1, "1 :0 |Ola|"},
        // Refused: --listen without --phones, names and ports that are not, too much.
        {{"--listen", "127.0.0.1"}, 2, "0 127.0.0.1:0 ||"},
        {{"--phones", "--listen", "localhost"}, 2, "1 :0 ||"},
        {{"--phones", "--listen", "127.0.0.1:"}, 2, "1 :0 ||"},
        {{"--phones", "--listen", "127.0.0.1:0"}, 2, "1 :0 ||"},
        {{"--phones", "--listen", "127.0.0.1:65536"}, 2, "1 :0 ||"},
        {{"--phones", "--listen", "127.0.0.1:80x"}, 2, "1 :0 ||"},
        {{"--phones", "--listen", "[::1]"}, 2, "1 :0 ||"},
        {{"--phones", "--listen", "300.1.1.1"}, 2, "1 :0 ||"},
        {{"--phones", "--listen"}, 2, "1 :0 ||"},
        {{"--phones", "1"}, 2, "1 :0 ||"},
        {{"--names", "Ala,Ola,Ela,Ula"}, 2, "0 :0 ||"},
        {{"--names", "Trzynaście 13"}, 2, "0 :0 ||"},
        {{"--names", "<b>Ala</b>"}, 2, "0 :0 ||"},
        {{"--names", "Ala\tOla"}, 2, "0 :0 ||"},
        {{"--names", "\xc5"}, 2, "0 :0 ||"},
    };
    for (auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += " " + arg;
        SCOPED_TRACE("trebulon" + shown);
        // The options land in globals, so without this the names of one row would show up in the
        // next.
        bench_reset();
        std::vector<std::string> args = {"trebulon"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The pointers lead into the strings of args, so args must be complete first: a later
        // insert could move the strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_options(static_cast<int>(argv.size()), argv.data()), c.status);
        const std::string said = testing::internal::GetCapturedStderr();
        // A message goes with status 2 and with nothing else: a row that is played must print
        // nothing, and a refused one must say something.
        EXPECT_EQ(said.empty(), c.status != 2) << said;
        // A port of 0 means none was given. Brackets are not kept: "[fd00::5]:8081" shows as
        // "fd00::5:8081", while a bare "::1" is all address and leaves the port 0.
        EXPECT_EQ(std::to_string(phones_on) + " " + listen_address + ":" + std::to_string(listen_port) + " " +
                      seat_names[0] + "|" + seat_names[1] + "|" + seat_names[2],
                  c.shown);
    }
}

// The rows go from a plain default route to choices between several, then to tables where nothing
// qualifies and the answer is empty.
TEST(phone_options, the_lan_address_is_the_default_route_of_no_container_nor_tunnel)
{
    const std::string heading =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // A route line: interface, destination, flags, metric, mask.
    auto route = [](const char* name, const char* destination, const char* flags, int metric, const char* mask) {
        // The columns follow the heading's order. The gateway and the counters are the same in
        // every line, so rows differ only in what the choice may depend on.
        return std::string(name) + "\t" + destination + "\t0101A8C0\t" + flags + "\t0\t0\t" +
               std::to_string(metric) + "\t" + mask + "\t0\t0\t0\n";
    };
    // eth1 is left out on purpose: one row routes through it and must find no address.
    const std::vector<std::pair<std::string, std::string>> interfaces = {
        {"lo", "127.0.0.1"},          {"eth0", "192.168.1.23"}, {"wlan0", "10.0.0.7"},
        {"docker0", "172.17.0.1"},    {"wg0", "10.8.0.2"},      {"tun0", "10.9.0.2"},
        {"br-4a1f", "172.18.0.1"},    {"veth12ab", "169.254.3.3"},
    };
    struct {
        std::string routes;
        const char* address;
    } cases[] = {
        {route("eth0", "00000000", "0003", 100, "00000000") + route("eth0", "0001A8C0", "0001", 100, "00FFFFFF"),
         "192.168.1.23"},
        // The lowest metric wins; a VPN's or a container's default route never does.
        {route("eth0", "00000000", "0003", 600, "00000000") + route("wlan0", "00000000", "0003", 100, "00000000"),
         "10.0.0.7"},
        {route("wg0", "00000000", "0003", 0, "00000000") + route("tun0", "00000000", "0003", 0, "00000000") +
             route("docker0", "00000000", "0003", 0, "00000000") + route("wlan0", "00000000", "0003", 600, "00000000"),
         "10.0.0.7"},
        {route("br-4a1f", "00000000", "0003", 0, "00000000") + route("veth12ab", "00000000", "0003", 0, "00000000"), ""},
        // A route that is down, a route that is no default one, an interface without an address.
        {route("eth0", "00000000", "0002", 0, "00000000"), ""},
        {route("eth0", "0001A8C0", "0001", 0, "00FFFFFF"), ""},
        {route("eth1", "00000000", "0003", 0, "00000000"), ""},
        {"", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.routes);
        EXPECT_EQ(pick_lan_address(heading + c.routes, interfaces), c.address);
    }
}
