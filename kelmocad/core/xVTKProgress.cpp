#include "xVTKProgress.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>

namespace {

void OnProgress(vtkObject*, unsigned long, void* clientData, void* callData) {
  const double fraction = callData ? *static_cast<double*>(callData) : 0.0;
  emit static_cast<xVTKProgress*>(clientData)->NotifyProgressUpdate(static_cast<int>(fraction * 100.0));
}

}  // namespace

void xVTKProgress::Run() {
  if (!filter) return;
  vtkNew<vtkCallbackCommand> progress;
  progress->SetCallback(OnProgress);
  progress->SetClientData(this);
  const unsigned long tag = filter->AddObserver(vtkCommand::ProgressEvent, progress);
  filter->Update();
  filter->RemoveObserver(tag);
}

void xVTKProgress::Abort() {
  if (filter) filter->SetAbortExecute(1);
}
