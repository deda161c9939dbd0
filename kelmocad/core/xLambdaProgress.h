#pragma once
// xLambdaProgress: any callable as a progress job.  Run calls it (nothing for an empty one);
// Abort does nothing, so a lambda job always runs to its end.

#include "xProgress.h"

#include <functional>

class xLambdaProgress : public xProgress {
  Q_OBJECT

 public:
  explicit xLambdaProgress(const std::function<void()>& task) : task(task) {}

  void Run() override {
    if (task) task();
  }
  void Abort() override {}

 private:
  std::function<void()> task;
};
