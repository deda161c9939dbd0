#pragma once
// xVTKProgress: a VTK filter's update as a progress job.  The filter's progress events become
// NotifyProgressUpdate percentages; Abort sets the filter's abort flag, which VTK filters check
// while they run.  The filter is not owned.

#include "xProgress.h"

class vtkAlgorithm;

class xVTKProgress : public xProgress {
  Q_OBJECT

 public:
  explicit xVTKProgress(vtkAlgorithm* filter) : filter(filter) {}

  void Run() override;
  void Abort() override;

 private:
  vtkAlgorithm* filter;
};
