#include "GW_Config.h"

#include <cstring>

namespace GW {

void GW_ReportAssertion(const char* file, int line) {
  // Report the path from the library's own folder on, the same on every build machine.
  const char* relative = std::strstr(file, "geometry/geodesic/");
  std::cerr << "Error in file " << (relative ? relative : file) << " line " << line << "."
            << std::endl;
}

}  // namespace GW
