/*
 * Passes a VTK filter's progress on as a Qt signal in percent, cut to whole numbers; with a null
 * filter, running and aborting do nothing.
 */
#include "xVTKProgress.h"

#include "xCallbackCommand.h"

#include <vtkAlgorithm.h>
#include <vtkCommand.h>

xVTKProgress::xVTKProgress(vtkAlgorithm* filter) : filter(filter) {
  if (!filter) return;
  observer = vtkSmartPointer<xCallbackCommand>::New();
  observer->SetCallback(xCallbackCommand::SimpleCallback([this] {
    emit NotifyProgressUpdate(static_cast<int>(this->filter->GetProgress() * 100.0));
  }));
  observerTag = filter->AddObserver(vtkCommand::ProgressEvent, observer, 0.0f);
}

xVTKProgress::~xVTKProgress() {
  // The callback captures `this`, so it must not stay registered after destruction.
  if (filter && observer) filter->RemoveObserver(observerTag);
}

void xVTKProgress::Run() {
  if (filter) filter->Update();
}

void xVTKProgress::Abort() {
  if (filter) filter->SetAbortExecute(1);
}
