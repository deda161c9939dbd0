#include "xMeshProgressRunners.h"

#include "xMeshFilterRunner.h"
#include "xRunWithProgress.h"
#include "xVTKProgress.h"

#include <QCoreApplication>
#include <QThread>

#include <vtkAlgorithm.h>

#include <exception>

namespace {

// A dialog can only be shown from the GUI thread; work started elsewhere (inside another job, in
// a tool's worker) runs directly on its own thread.
bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

void InstallMeshProgressRunners() {
  SetMeshFilterRunner([](vtkAlgorithm* filter, const std::string& title) {
    if (!OnGuiThread()) {
      filter->Update();
      return true;
    }
    std::unique_ptr<xProgress> job = std::make_unique<xVTKProgress>(filter);
    bool failed = false;
    const bool cancelled = RunWithProgressDialog(job, QString::fromStdString(title), true, false, &failed);
    return !cancelled && !failed;
  });
  SetMeshJobRunner([](const std::function<void()>& task, const std::string& title) {
    if (!OnGuiThread()) {
      task();
      return;
    }
    // The caller sees the task's exception as it would without the dialog.
    std::exception_ptr error;
    RunTaskWithProgressDialog(
        [&task, &error] {
          try {
            task();
          } catch (...) {
            error = std::current_exception();
          }
        },
        QString::fromStdString(title));
    if (error) std::rethrow_exception(error);
  });
}

void RemoveMeshProgressRunners() {
  SetMeshFilterRunner({});
  SetMeshJobRunner({});
}
