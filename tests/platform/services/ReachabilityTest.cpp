/*
 * Checks how a list of network interfaces is reduced to one kind of network, and how a forced
 * answer replaces the real one. The first test feeds made-up interfaces to the classifier, so it
 * does not depend on the host; the second reads the host's status and compares against it.
 */
#include <gtest/gtest.h>

#include "platform/services/Reachability.h"

namespace gs {
namespace {

using I = Reachability::Interface;

TEST(Reachability, InterfacesDecideTheKindOfNetwork) {
    struct Case {
        std::vector<I> interfaces;
        NetworkReachability expected;
    };
    // The flags after the name stand for up, loopback and having an address: ethDown clears the
    // first, only lo sets the second, and wlanNoAddress clears the third.
    const I lo{"lo", true, true, true};
    const I eth{"eth0", true, false, true};
    const I wlan{"wlan0", true, false, true};
    const I rmnet{"rmnet_data0", true, false, true};
    const I ethDown{"eth0", false, false, true};
    const I wlanNoAddress{"wlan0", true, false, false};
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{lo}, NetworkReachability::NotReachable},
        {{lo, ethDown, wlanNoAddress}, NetworkReachability::NotReachable},
        {{lo, eth}, NetworkReachability::ViaLocalNetwork},
        {{lo, rmnet}, NetworkReachability::ViaCarrierData},
        {{rmnet, wlan}, NetworkReachability::ViaLocalNetwork}, // Wi-Fi wins over carrier data
        {{I{"ppp0", true, false, true}}, NetworkReachability::ViaCarrierData},
        {{I{"ccmni1", true, false, true}}, NetworkReachability::ViaCarrierData},
    };
    for (const Case& c : cases) EXPECT_EQ(Reachability::classify(c.interfaces), c.expected);
}

TEST(Reachability, OverrideWinsUntilCleared) {
    // Read before any override, so the test holds on hosts with and without a network.
    const NetworkReachability real = Reachability::status();
    Reachability::setOverride(false);
    EXPECT_EQ(Reachability::status(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Reachability::reachable());
    Reachability::setOverride(true);
    EXPECT_TRUE(Reachability::reachable());
    if (real != NetworkReachability::NotReachable) {
        EXPECT_EQ(Reachability::status(), real); // the host's own kind of network
    }
    // The override outlives a single call, so clearing it also keeps it from reaching later tests.
    Reachability::setOverride(std::nullopt);
    EXPECT_EQ(Reachability::status(), real);
    EXPECT_STREQ(Reachability::describe(NetworkReachability::ViaCarrierData), "via carrier data");
}

} // namespace
} // namespace gs
