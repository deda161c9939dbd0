#pragma once
// The planner's VTK output window: every VTK error, warning and generic warning arrives in
// DisplayText as text.  The sink logs it, keeps it as the last VTK message (VtkActivityState.h)
// and then acts on the VTK activity state:
//
//   processing        state back to idle, box "Visualization error - call support", then
//                     std::runtime_error("Memory error") out of the VTK call that reported.
//   loading a mesh    state back to idle; a box "Not enough memory!" when the text says
//                     "Unable to allocate"; then std::runtime_error("Custom error").
//   mesh load failed  nothing more.
//   idle, rendering   while the slab renderer sets up or renders a GPU mapper (status -1 or 1) the
//                     status becomes 1 (the 3D views fall back to CPU ray casting) and nothing is
//                     shown; otherwise a warning box by the text, except for the known harmless
//                     messages, which are only logged.  The state returns to idle.
//
// The code that sets the processing or loading state catches the two exceptions around its VTK
// calls and aborts its operation.
//
// @warning Boxes are shown and exceptions thrown on the GUI thread only.  A message from another
// thread (a vtkMultiThreader worker) is kept as the last message there and is logged and shown
// later on the GUI thread; it neither throws (an exception leaving a worker thread ends the
// process) nor changes the activity state, which the operation on the GUI thread owns.
//
// To VTK's type queries it is a plain vtkOutputWindow.
//
// @sa VtkActivityState.h

#include <vtkOutputWindow.h>

class xvtkOutputWindow : public vtkOutputWindow {
 public:
  static xvtkOutputWindow* New();

  // The slab renderer's GPU mapper status as the sink sees it: the global 3D engine
  // (x3DEngineGlobal) implements this when it holds a GPU mapper.  -1 while a GPU mapper is set
  // up, 1 once it has failed; the sink sets 1 when a message arrives while it is -1 or 1.
  class TGpuMapperStatus {
   public:
    virtual ~TGpuMapperStatus() = default;
    virtual int GetGpuMapperStatus() const = 0;
    virtual void SetGpuMapperStatus(int status) = 0;
  };

  // Makes a sink VTK's output window unless one already is; VTK keeps the reference to the end
  // of the process.  Safe to call more than once.
  static void Install();

  void DisplayText(const char* text) override;

  xvtkOutputWindow(const xvtkOutputWindow&) = delete;
  xvtkOutputWindow& operator=(const xvtkOutputWindow&) = delete;

 protected:
  xvtkOutputWindow() = default;
  ~xvtkOutputWindow() override = default;
};
