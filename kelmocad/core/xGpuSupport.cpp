/*
 * Holds one process-wide check, which the constructor runs a single time; installing another check
 * later does not change the flag of an object that already exists.
 */
#include "xGpuSupport.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xGpuLogCallback.h"

#include <cstring>
#include <utility>

static_assert(sizeof(xGpuSupport) == 1, "the GPU users read the flag as the object's only byte");

namespace {

xGpuSupport::Check& InstalledCheck() {
  static xGpuSupport::Check check;
  return check;
}

}  // namespace

void xGpuSupport::SetCheck(Check check) { InstalledCheck() = std::move(check); }

xGpuSupport::xGpuSupport() {
  // The channel is filled before the check runs, so lines the check logs reach the CAD log.
  CUDA::LogCallback = [](const QString& line) {
    if (xCADLog* log = GetCADLog()) log->Write(line.toStdString(), true);
  };
  const Check& check = InstalledCheck();
  // An empty std::function tests false, so it is not called.
  available = check && check();
  CUDA::LogCallback(available ? QStringLiteral("xGpuSupport::GPU kernels run")
                              : QStringLiteral("xGpuSupport::CPU paths run (no GPU)"));
}

xGpuSupport::~xGpuSupport() { CUDA::LogCallback = nullptr; }

std::uint8_t FirstByte(const void* object) {
  std::uint8_t byte = 0;
  if (object) std::memcpy(&byte, object, 1);
  return byte;
}
