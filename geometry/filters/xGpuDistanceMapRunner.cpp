/*
 * Keeps one process-wide runner behind a mutex and passes each GPU distance map request to it.
 */
#include "xGpuDistanceMapRunner.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& RunnerMutex() {
  static std::mutex mutex;
  return mutex;
}

xGpuDistanceMapRunner& InstalledRunner() {
  static xGpuDistanceMapRunner runner;
  return runner;
}

}  // namespace

void SetGpuDistanceMapRunner(xGpuDistanceMapRunner runner) {
  const std::lock_guard<std::mutex> lock(RunnerMutex());
  InstalledRunner() = std::move(runner);
}

bool RunGpuDistanceMap(const xGpuDistanceMapRun& run, double& farDistance) {
  xGpuDistanceMapRunner runner;
  {
    // The lock covers only the copy, so a long job does not block SetGpuDistanceMapRunner, and a
    // runner may itself call it without deadlock.
    const std::lock_guard<std::mutex> lock(RunnerMutex());
    runner = InstalledRunner();
  }
  return runner ? runner(run, farDistance) : false;
}
