/*
 * Holds one process-wide runner for filters and one for plain tasks, both guarded by the same
 * mutex. Without a runner, or when none is asked for, work runs directly on the calling thread.
 */
#include "xMeshFilterRunner.h"

#include <vtkAlgorithm.h>

#include <mutex>
#include <utility>

namespace {

std::mutex& RunnerMutex() {
  static std::mutex mutex;
  return mutex;
}

xMeshFilterRunner& InstalledRunner() {
  static xMeshFilterRunner runner;
  return runner;
}

}  // namespace

void SetMeshFilterRunner(xMeshFilterRunner runner) {
  std::lock_guard<std::mutex> lock(RunnerMutex());
  InstalledRunner() = std::move(runner);
}

bool RunMeshFilter(vtkAlgorithm* filter, bool withProgress, const std::string& title) {
  // A copy is taken so that the lock is released before the run: a long filter blocks nobody, and
  // a runner may itself install another.
  xMeshFilterRunner runner;
  if (withProgress) {
    std::lock_guard<std::mutex> lock(RunnerMutex());
    runner = InstalledRunner();
  }
  bool completed = true;
  if (runner) {
    completed = runner(filter, title);
  } else {
    filter->Update();
  }
  // An abort flag on the filter counts as cancelled even when the runner reports success.
  return completed && !filter->GetAbortExecute();
}

namespace {

xMeshJobRunner& InstalledJobRunner() {
  static xMeshJobRunner runner;
  return runner;
}

}  // namespace

void SetMeshJobRunner(xMeshJobRunner runner) {
  std::lock_guard<std::mutex> lock(RunnerMutex());
  InstalledJobRunner() = std::move(runner);
}

void RunMeshJob(const std::function<void()>& task, bool asJob, const std::string& title) {
  xMeshJobRunner runner;
  if (asJob) {
    std::lock_guard<std::mutex> lock(RunnerMutex());
    runner = InstalledJobRunner();
  }
  if (runner) {
    runner(task, title);
  } else {
    task();
  }
}
