// How the LAN address is chosen, from the facts each system gives: the same code on
// both, so that the choice can be tested anywhere.
#include "system/system.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <sstream>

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

// Windows names the adapters of virtual machines, containers and VPNs only in their
// descriptions; these words give them away.
static bool virtual_adapter(const std::string& description)
{
    static const char* const words[] = {"virtual", "hyper-v", "vmware", "virtualbox", "vpn", "tap-",
                                        "wireguard", "tunnel", "loopback", "wintun", "zerotier",
                                        "tailscale", "openvpn", "wsl", "docker"};
    std::string lower = description;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : words)
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

std::string pick_adapter_address(const std::vector<network_adapter>& adapters)
{
    // IANA interface types that never carry the LAN: PPP (a dial-up or VPN link), the
    // loopback and tunnels.
    static const int skipped_types[] = {23, 24, 131};
    std::string best;
    unsigned long best_metric = ULONG_MAX;
    for (const network_adapter& adapter : adapters) {
        if (!adapter.up || !adapter.gateway || adapter.address.empty() || virtual_adapter(adapter.description))
            continue;
        if (std::find(std::begin(skipped_types), std::end(skipped_types), adapter.type) != std::end(skipped_types))
            continue;
        if (best.empty() || adapter.metric < best_metric) {
            best = adapter.address;
            best_metric = adapter.metric;
        }
    }
    return best;
}
