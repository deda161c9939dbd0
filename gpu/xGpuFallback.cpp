/*
 * Runs a routine on the device or else on the processor, and logs under its name which way it
 * went.
 */
#include "xGpuFallback.h"

#include "xGpuLogCallback.h"

namespace {

void Log(const char* routine, const char* step) {
  CUDA::LogCallback(QString::fromLatin1(routine) + QStringLiteral("::") + QString::fromLatin1(step));
}

}  // namespace

bool RunOnDeviceOrProcessor(const char* routine, bool deviceUsable, const std::function<bool()>& device,
                            const std::function<bool()>& processor) {
  // An empty device function counts as no device, since calling it would throw.
  if (deviceUsable && device) {
    if (device()) {
      Log(routine, "End");
      return true;
    }
    Log(routine, "CPU::device failed");
  } else {
    Log(routine, "CPU::no GPU");
  }
  const bool done = processor();
  Log(routine, done ? "End" : "Refused");
  return done;
}
