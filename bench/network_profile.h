// Where the channel service is, seen from the programs under measurement.
#pragma once

#include <string>
#include <vector>

namespace zentavi::bench {

class OwnNetwork;

struct NetworkProfile {
  std::string name;       // for the table
  std::string keyPrefix;  // before each metric it yields
  // Empty: the service is on loopback and reached through the engine's
  // proxy. Otherwise what starts it where it is, listening at the address on
  // port 80, and the programs find it by its name.
  std::vector<std::string> serviceLauncher;
  std::string serviceAddress;
  const OwnNetwork* network = nullptr;  // its resolver's log
};

inline const NetworkProfile kLoopback{"loopback", "", {}, {}};

}  // namespace zentavi::bench
