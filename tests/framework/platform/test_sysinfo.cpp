// The workstation's address: the choice among the interfaces' IPv4 addresses that every screen
// keying rows by workstation uses.
#include "framework/platform/sysinfo.h"

#include <gtest/gtest.h>
#include <net/if.h>

using namespace torva::platform;

namespace {

// The first octet sits in the highest byte: C0 A8 0A 05 reads 192.168.10.5.
constexpr quint32 kLoopback = 0x7F000001;  // 127.0.0.1
constexpr quint32 kEth0 = 0xC0A80A05;      // 192.168.10.5
constexpr quint32 kWlan0 = 0x0A000117;     // 10.0.1.23

// An empty list and a lone loopback both fall back to 127.0.0.1. eth0 without IFF_UP is passed
// over although it comes before wlan0; with both up, the order of the list decides and eth0 wins.
TEST(WorkstationAddress, FirstAddressOfAnInterfaceThatIsUpAndNotTheLoopback) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    const unsigned loopback = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    const struct {
        const char* what;
        std::vector<InterfaceAddress> addresses;
        const char* chosen;
    } cases[] = {
        {"loopback only", {{loopback, kLoopback}}, "127.0.0.1"},
        {"no interface", {}, "127.0.0.1"},
        {"eth0 down, wlan0 up", {{loopback, kLoopback}, {IFF_BROADCAST, kEth0}, {up, kWlan0}}, "10.0.1.23"},
        {"eth0 up", {{loopback, kLoopback}, {up, kEth0}, {up, kWlan0}}, "192.168.10.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workstationAddressOf(c.addresses).toStdString(), c.chosen) << c.what;
}

}  // namespace
