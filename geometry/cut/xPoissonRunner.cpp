/*
 * Keeps one process-wide callback behind a mutex.
 */
#include "xPoissonRunner.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& RunnerMutex() {
  static std::mutex mutex;
  return mutex;
}

xPoissonRunner& InstalledRunner() {
  static xPoissonRunner runner;
  return runner;
}

}  // namespace

void SetPoissonRunner(xPoissonRunner runner) {
  const std::lock_guard<std::mutex> lock(RunnerMutex());
  InstalledRunner() = std::move(runner);
}

bool RunPoissonReconstructDefault(vtkPolyData* points, vtkPolyData* output) {
  xPoissonRunner runner;
  {
    const std::lock_guard<std::mutex> lock(RunnerMutex());
    // The runner is copied under the lock and called after its release, so a long run does not
    // hold up SetPoissonRunner, and a runner may call it itself.
    runner = InstalledRunner();
  }
  return runner ? runner(points, output) : false;
}
