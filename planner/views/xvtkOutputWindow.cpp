#include "xvtkOutputWindow.h"

#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "T3DEngine.h"
#include "TSimpleLogger.h"
#include "VtkActivityState.h"

#include <QCoreApplication>
#include <QThread>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <stdexcept>

vtkStandardNewMacro(xvtkOutputWindow);

namespace {

const char* const kVisualizationError = "Visualization error - call support";

// Messages VTK raises in normal use of the planner (texture and clipping plane clean-up, STL files
// without a final newline, degenerate principal axes): logged, never shown.
const char* const kOnlyLogged[] = {
    "Premature EOF while reading solid", "Error extracting eigenfunctions", "vtkOpenGLActor",
    "Cannot remove clipping plane",      "vtkOpenGLTexture",                "vtkTextureObject",
};

xvtkOutputWindow::TGpuMapperStatus* GpuMapperStatus() {
  return dynamic_cast<xvtkOutputWindow::TGpuMapperStatus*>(x3DEngineGlobal);
}

bool GpuMapperBusy(const xvtkOutputWindow::TGpuMapperStatus* gpu) {
  if (!gpu) return false;
  const int status = gpu->GetGpuMapperStatus();
  return status == -1 || status == 1;
}

// What a message while idle or rendering turns into: a box title and text, or no box.
struct Box {
  QString title;
  QString text;
};

Box IdleBox(const QString& text) {
  if (text.contains("Unable to allocate")) return {"Not enough memory error - call support", text};
  if (text.contains("Not enough memory for shading!")) {
    return {kVisualizationError,
            "Not enough memory for shading! Application will become unstable!\n"
            "Please call support to optimize your system!"};
  }
  for (const char* harmless : kOnlyLogged) {
    if (text.contains(harmless)) return {};
  }
  return {kVisualizationError, text};
}

void ShowWarning(const Box& box) {
  if (!box.title.isEmpty()) vl::ShowOkMessage(vl::MessageKind::Warning, box.title, box.text);
}

// The box a message would raise in the given state, ignoring exceptions and state changes.
Box BoxFor(int state, bool gpuBusy, const QString& text) {
  switch (state) {
    case kVtkProcessing:
      return {kVisualizationError, text};
    case kVtkLoadingMesh:
      if (text.contains("Unable to allocate")) return {"Not enough memory!", text};
      return {};
    case kVtkMeshLoadFailed:
      return {};
    default:
      return gpuBusy ? Box{} : IdleBox(text);
  }
}

// The full reaction on the GUI thread, where the operation that set the state can catch the
// exception.
void ReactOnGuiThread(const QString& text) {
  GlobalLog(text);
  const int state = GetVtkActivityState();
  switch (state) {
    case kVtkProcessing:
      SetVtkActivityState(kVtkIdle);
      ShowWarning(BoxFor(state, false, text));
      throw std::runtime_error("Memory error");
    case kVtkLoadingMesh:
      SetVtkActivityState(kVtkIdle);
      ShowWarning(BoxFor(state, false, text));
      throw std::runtime_error("Custom error");
    case kVtkMeshLoadFailed:
      return;
    default:
      break;
  }
  xvtkOutputWindow::TGpuMapperStatus* gpu = GpuMapperStatus();
  if (GpuMapperBusy(gpu)) {
    gpu->SetGpuMapperStatus(1);
  } else {
    ShowWarning(IdleBox(text));
  }
  // The box runs an event loop: a mesh load may have failed meanwhile, and that state stays.
  if (GetVtkActivityState() != kVtkMeshLoadFailed) SetVtkActivityState(kVtkIdle);
}

// A message from a worker thread: judged by the state at its arrival, reported on the GUI thread.
void ReactLater(QCoreApplication* app, const QString& text) {
  const int state = GetVtkActivityState();
  QMetaObject::invokeMethod(
      app,
      [state, text]() {
        GlobalLog(text);
        bool gpuBusy = false;
        if (state != kVtkProcessing && state != kVtkLoadingMesh && state != kVtkMeshLoadFailed) {
          xvtkOutputWindow::TGpuMapperStatus* gpu = GpuMapperStatus();
          gpuBusy = GpuMapperBusy(gpu);
          if (gpuBusy) gpu->SetGpuMapperStatus(1);
        }
        ShowWarning(BoxFor(state, gpuBusy, text));
      },
      Qt::QueuedConnection);
}

}  // namespace

void xvtkOutputWindow::Install() {
  if (dynamic_cast<xvtkOutputWindow*>(vtkOutputWindow::GetInstance())) return;
  const auto sink = vtkSmartPointer<xvtkOutputWindow>::New();
  vtkOutputWindow::SetInstance(sink);
}

void xvtkOutputWindow::DisplayText(const char* text) {
  const QString message = QString::fromUtf8(text ? text : "");
  SetLastVtkMessage(message);
  // Without an application object there is no other thread to hand the message to.
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread()) {
    ReactLater(app, message);
    return;
  }
  ReactOnGuiThread(message);
}
