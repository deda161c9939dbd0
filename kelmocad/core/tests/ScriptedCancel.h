#pragma once
// The user's Cancel in the progress dialog of one titled mesh filter, scripted: while it lives
// the filters run with progress go through a runner that answers "cancelled" for that title
// (without running the filter, as a press before the first voxel) and updates every other one;
// afterwards no runner is installed, as in a test process without the CAD module.  The titles
// asked for are kept in order.

#include "xMeshFilterRunner.h"

#include <vtkAlgorithm.h>

#include <string>
#include <utility>
#include <vector>

struct ScriptedCancel {
  explicit ScriptedCancel(std::string title) : cancelled(std::move(title)) {
    SetMeshFilterRunner([this](vtkAlgorithm* filter, const std::string& title) {
      asked.push_back(title);
      if (title == cancelled) return false;
      filter->Update();
      return true;
    });
  }
  ~ScriptedCancel() { SetMeshFilterRunner({}); }
  ScriptedCancel(const ScriptedCancel&) = delete;
  ScriptedCancel& operator=(const ScriptedCancel&) = delete;

  std::string cancelled;
  std::vector<std::string> asked;
};
