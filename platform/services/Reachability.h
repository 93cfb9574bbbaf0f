#pragma once
// Whether the internet is reachable, as the device reports it: by the kind of network interface
// that is up, without testing a real connection. The console's "net reachable true|false"
// overrides the answer for scenario runs.

#include <optional>
#include <string>
#include <vector>

namespace gs {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

class Reachability {
public:
    static NetworkReachability status();
    static bool reachable() { return status() != NetworkReachability::NotReachable; }
    // "not reachable", "via carrier data", "via local network"
    static const char* describe(NetworkReachability r);

    // true: reachable (the host's own kind of network if it has one, else local network);
    // false: not reachable; nullopt: the host's interfaces decide again.
    static void setOverride(std::optional<bool> reachable);
    static std::optional<bool> currentOverride();

    // What one interface of the host looks like, for classify().
    struct Interface {
        std::string name;
        bool up = false; // up and running
        bool loopback = false;
        bool hasAddress = false; // an IPv4 or a routable IPv6 address
    };
    // Loopback and interfaces that are down or have no address do not count; mobile-data
    // interfaces (rmnet, ccmni, wwan, ppp, pdp ...) give carrier data; any other gives local
    // network, which wins over carrier data as it does on phones.
    static NetworkReachability classify(const std::vector<Interface>& interfaces);
    // The host's interfaces now (getifaddrs).
    static std::vector<Interface> hostInterfaces();
};

} // namespace gs
