#include "xVTKProgress.h"

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A source that reports the progress values it is given, with a hook in the middle.
class SteppingSource : public vtkPolyDataAlgorithm {
 public:
  static SteppingSource* New();
  vtkTypeMacro(SteppingSource, vtkPolyDataAlgorithm)
  std::vector<double> steps;
  std::function<void()> midway;
  int runs = 0;

 protected:
  SteppingSource() { SetNumberOfInputPorts(0); }
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override {
    ++runs;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i == steps.size() / 2 && midway) midway();
      UpdateProgress(steps[i]);
    }
    return 1;
  }
};
vtkStandardNewMacro(SteppingSource);

}  // namespace

TEST(VTKProgress, ReportsTruncatedPercentsOfEveryEventAndStillAfterAbort) {
  auto source = vtkSmartPointer<SteppingSource>::New();
  source->steps = {0.0, 0.25, 0.999, 0.5, 1.0};
  auto job = std::make_unique<xVTKProgress>(source);
  std::vector<int> seen;
  QObject::connect(job.get(), &xProgress::NotifyProgressUpdate, [&seen](int p) { seen.push_back(p); });
  source->midway = [&job] { job->Abort(); };
  job->Run();
  ASSERT_EQ(source->runs, 1);
  // The pipeline itself reports 0 before the filter runs; the filter's own values follow, also
  // those after the abort, and none is dropped as a repeat.
  const std::vector<int> own = {0, 25, 99, 50, 100};
  ASSERT_GE(seen.size(), own.size());
  EXPECT_EQ(std::vector<int>(seen.end() - static_cast<long>(own.size()), seen.end()), own);
  EXPECT_EQ(source->GetAbortExecute(), 1) << "the job never lowers the flag it raised";
}

TEST(VTKProgress, DeletingTheJobTakesItsObserverOffAndLeavesTheFilterUsable) {
  auto source = vtkSmartPointer<SteppingSource>::New();
  source->steps = {0.5};
  EXPECT_FALSE(source->HasObserver(vtkCommand::ProgressEvent));
  {
    xVTKProgress job(source);
    EXPECT_TRUE(source->HasObserver(vtkCommand::ProgressEvent));
  }
  EXPECT_FALSE(source->HasObserver(vtkCommand::ProgressEvent));
  source->Modified();
  source->Update();
  EXPECT_EQ(source->runs, 1);
}
