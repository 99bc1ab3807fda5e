#pragma once
// The networks tests, benchmarks and scenes describe, in one place. Each is a plausible
// adapter with a name that says what sets it apart; a test that needs a variation starts
// from one of these and changes only what it is about.

#include "core/models/network_info.h"
#include "core/models/path_trace.h"

namespace samples {

// "Home-5G": Wi-Fi with every value known, on automatic DNS (router, then 1.1.1.1):
// signal 86%, link 866.7 Mbps, interface 7, the system reports internet.
NetworkInfo homeWifi();
// "Wi-Fi": an adapter on automatic DNS from its router alone (192.168.1.1), interface 12,
// nothing known about its signal.
NetworkInfo routerWifi();
// "Mobile": routerWifi() on a cellular modem.
NetworkInfo cellular();
// "Ethernet": 1 Gbit/s with static DNS and no gateway; the system reports no internet.
NetworkInfo staticEthernet();
// A wired office network: gateway 10.0.0.1 and its own DNS server 10.0.0.53.
NetworkInfo officeEthernet();

// A traced path of five hops towards 1.1.1.1:443, 10 probes each: the home router
// 10.0.0.1, the provider's access router 100.64.0.1, its edge 198.51.100.1, a router
// beyond at 203.0.113.1 and the target; the hops from `lossFrom` on (0: none) lose half,
// and hop n answers in n ms. 50 probes, 3000 bytes out, 4400 in.
PathTrace lossyPath(int lossFrom);

} // namespace samples
