/*
 * Computes one distance map on the GPU if the support flag allows it, either directly on the
 * calling thread or through a progress dialog fed by the job's percent callback.
 */
#include "xGpuDistanceMapJob.h"

#include "xCADRuntime.h"
#include "xGPUDistanceMap.h"
#include "xGpuDistanceMapRunner.h"
#include "xGpuSupport.h"
#include "xLambdaProgress.h"
#include "xRunWithProgress.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace {

bool OnGuiThread() {
  // Without an application object there is no GUI thread to match, so the job runs directly.
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

bool RunGpuDistanceMapJob(const xGpuDistanceMapRun& run, double& farDistance) {
  if (!FirstByte(GetGpuSupport())) return false;
  xGPUDistanceMap job(run.mesh, run.bounds, run.image, run.resolution, &farDistance, run.geometryGiven);
  job.VoxelFunction = run.voxelFunction;
  if (run.title.isEmpty() || !OnGuiThread()) {
    job.Execute();
    return job.Succeeded();
  }
  auto dialogJob = std::make_unique<xLambdaProgress>([&job] { job.Execute(); });
  // The move into owned empties dialogJob, while the percent callback still needs the object.
  xLambdaProgress* progress = dialogJob.get();
  job.Progress = [progress](int percent) { emit progress->NotifyProgressUpdate(percent); };
  std::unique_ptr<xProgress> owned = std::move(dialogJob);
  bool failed = false;
  RunWithProgressDialog(owned, run.title, false, false, &failed);
  // A run that the dialog reports as failed counts as declined, whatever the job says.
  return !failed && job.Succeeded();
}

void InstallGpuDistanceMapRunner() { SetGpuDistanceMapRunner(&RunGpuDistanceMapJob); }
