#pragma once
// xVTKProgress: a VTK filter's update as a progress job.  From construction to destruction an
// observer on the filter's progress events emits NotifyProgressUpdate with the filter's progress
// in whole percent (truncated: 0.999 is 99), one signal per event, from the thread that runs
// the filter.  Abort only raises the filter's abort flag, which VTK filters check while they
// run; what they leave in their output is theirs to say.
//
// The filter is not owned: the caller keeps it alive until the job is deleted, whose destructor
// takes the observer off it again.

#include "xProgress.h"

#include <vtkSmartPointer.h>

class vtkAlgorithm;
class xCallbackCommand;

class xVTKProgress : public xProgress {
  Q_OBJECT

 public:
  explicit xVTKProgress(vtkAlgorithm* filter);
  ~xVTKProgress() override;

  void Run() override;
  void Abort() override;

 private:
  vtkAlgorithm* filter;
  vtkSmartPointer<xCallbackCommand> observer;
  unsigned long observerTag = 0;
};
