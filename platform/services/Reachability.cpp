/*
 * Works out reachability from the host's interface list, with an optional forced answer on top.
 * hostInterfaces() reduces the system's entries to one record per name, classify() picks the kind
 * of network from those records, and status() combines that with the override. The override is the
 * only shared state and is read and written under g_mutex; status() works on a copy, so the lock
 * is not held while interfaces are listed.
 */
#include "platform/services/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <map>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>

namespace gs {
namespace {

std::mutex g_mutex;
std::optional<bool> g_override;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool isCarrierInterface(const std::string& name) {
    for (const char* prefix : {"rmnet", "ccmni", "wwan", "ppp", "pdp", "rev_rmnet", "usb_rmnet", "seth_lte", "v4-rmnet"})
        if (startsWith(name, prefix)) return true;
    return false;
}

bool routableV6(const sockaddr_in6* a) {
    const in6_addr& ip = a->sin6_addr;
    return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip);
}

} // namespace

std::vector<Reachability::Interface> Reachability::hostInterfaces() {
    std::map<std::string, Interface> byName;
    ifaddrs* list = nullptr;
    // A failed listing gives no interfaces, which classify() turns into not reachable.
    if (::getifaddrs(&list) != 0) return {};
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_name) continue;
        // getifaddrs gives an entry per address, so one name can occur several times. Entries are
        // merged by name, and a flag or address found in one of them stays set.
        Interface& i = byName[it->ifa_name];
        i.name = it->ifa_name;
        i.up = i.up || ((it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING));
        i.loopback = i.loopback || (it->ifa_flags & IFF_LOOPBACK);
        // An entry can come without an address, so the pointer is tested before its family is
        // read.
        if (it->ifa_addr) {
            if (it->ifa_addr->sa_family == AF_INET) i.hasAddress = true;
            if (it->ifa_addr->sa_family == AF_INET6 && routableV6(reinterpret_cast<const sockaddr_in6*>(it->ifa_addr)))
                i.hasAddress = true;
        }
    }
    ::freeifaddrs(list);
    std::vector<Interface> out;
    for (auto& [name, i] : byName) out.push_back(i);
    return out;
}

NetworkReachability Reachability::classify(const std::vector<Interface>& interfaces) {
    bool carrier = false;
    for (const Interface& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        // Carrier data is only remembered, because a later interface may be a local one, and that
        // settles the answer: rmnet0 followed by wlan0 gives local network.
        if (isCarrierInterface(i.name))
            carrier = true;
        else
            return NetworkReachability::ViaLocalNetwork;
    }
    return carrier ? NetworkReachability::ViaCarrierData : NetworkReachability::NotReachable;
}

NetworkReachability Reachability::status() {
    std::optional<bool> forced = currentOverride();
    if (forced && !*forced) return NetworkReachability::NotReachable;
    NetworkReachability real = classify(hostInterfaces());
    // Forcing true fills in only when nothing real was found; a device on carrier data still
    // reports carrier data.
    if (forced && real == NetworkReachability::NotReachable) return NetworkReachability::ViaLocalNetwork;
    return real;
}

const char* Reachability::describe(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "not reachable";
        case NetworkReachability::ViaCarrierData: return "via carrier data";
        case NetworkReachability::ViaLocalNetwork: return "via local network";
    }
    return "not reachable";
}

void Reachability::setOverride(std::optional<bool> reachable) {
    std::lock_guard lock(g_mutex);
    g_override = reachable;
}

std::optional<bool> Reachability::currentOverride() {
    std::lock_guard lock(g_mutex);
    return g_override;
}

} // namespace gs
