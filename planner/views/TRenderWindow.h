#pragma once
// TRenderWindow: the object behind the planner's 3D view.  It owns the VTK renderer that shows
// the 3D scene (implant meshes, markers, the volume) and renders it into the render window of
// the 3D widget, which attaches its window with SetVTKRenderWindow.  Without an attached window
// the renderer still collects the scene; nothing is rendered.
//
// Every render of the 3D view goes through the entry points below, which first set VTK's desired
// update rates from three quality levels (settings group "Volume"): while the user interacts the
// low quality ("LowRenderQuality", 10 frames per second allowed, 5 in fly mode, "FlyRenderQuality")
// keeps the view fluid; still frames are rendered at the high quality ("HighRenderQuality", 0.1
// frames per second, up to 10 s for a frame).  After each render the interactor keeps the
// interactive rate as its desired rate and the high rate as its still rate, so VTK's own renders
// follow the same policy.
//
// RequestRender marks the view changed and merges the requests of one event-loop turn into one
// render, so a burst of changes (colours, visibility, several objects) costs a single frame.
//
// The renderer: black background, backing store, depth peeling (at most 200 peels, occlusion
// ratio 0.1) for transparent meshes, parallel projection.  An attached window gets point and line
// smoothing, no multisampling, alpha bit planes and, when
// the ungrouped setting "Stereo_Mode" is not 0, red/blue anaglyph stereo.
//
// @warning GUI thread only.  The window is kept alive (VTK reference) while it is attached.
//
// @sa xMarker, TPlannerServices::GetRenderWindow

#include "TUndoObject.h"

#include <vtkSmartPointer.h>

class vtkCallbackCommand;
class vtkObject;
class vtkRenderWindow;
class vtkRenderer;

class TRenderWindow : public TUndoObject {
  Q_OBJECT

 public:
  // Quality levels (desired frames per second) used without settings.
  static constexpr double kDefaultLowQuality = 10.0;
  static constexpr double kDefaultHighQuality = 0.1;
  static constexpr double kDefaultFlyQuality = 5.0;

  explicit TRenderWindow(QObject* parent = nullptr);
  ~TRenderWindow() override;

  vtkRenderer* GetRenderer() const;

  // Attaches the 3D widget's window (null detaches): the renderer moves to the new window, the
  // old one loses the renderer and the observers.  Attaching the same window again does nothing.
  void SetVTKRenderWindow(vtkRenderWindow* window);
  vtkRenderWindow* GetVTKRenderWindow() const;

  // ---- rendering -------------------------------------------------------------------------------
  // Marks the view changed (value 1: camera-dependent decorations follow at the next render) and,
  // with a window attached, schedules one merged render for the next event-loop turn.  Returns
  // false (the request was taken as a render request).
  bool RequestRender(int value = 1);
  // Renders now at the current update rates; nothing without a window.  A non-abortable render
  // is not cut short by pending input.  A render that fails shows "Visualization Error".
  void Render(bool nonAbortable = false);
  // Renders at the high quality, then leaves the rates at (low, high).
  void RenderHighQuality(bool nonAbortable = false);
  // An abortable render at the interactive quality (fly quality in perspective projection).
  void RenderInteractive();
  // A quick interactive frame first when the volume shows, then the high-quality frame.
  void RenderProgressive(bool nonAbortable = false);
  // The window's desired update rate and the interactor's still rate become `still`, the
  // interactor's desired rate `interactive`.  Nothing without a window.
  void SetUpdateRates(double interactive, double still);
  // Re-reads the three quality levels (after the settings dialog).
  void ReloadQualitySettings();

  // Renders asked so far (RequestRender and every render entry point, each call once), with or
  // without a window; frames rendered into the window so far.
  int GetRenderCount() const { return renderCount; }
  int GetFrameCount() const { return frameCount; }
  // The view-changed flag, consumed by the next render.
  int IsViewChanged() const { return viewChanged; }
  // Whether a merged render is scheduled.
  bool IsRenderPending() const { return renderPending; }

  // ---- camera and coordinates -----------------------------------------------------------------
  // The world point (model coordinates) under a display position (pixels, y counting upward;
  // z the depth in 0..1) at the current camera.  The window size comes from the attached window,
  // else from SetWindowSize (tests and off-screen use).
  void DisplayToWorldPoint(double x, double y, double z, double out[3]) const;
  // The world distance between the world points under the display positions (0, 0) and (n, n).
  double DisplayToWorldLength(int n, int unused = 0) const;
  // The active camera's viewing direction (unit vector), its position and its view-up vector.
  void GetCameraDirection(double out[3]) const;
  void GetCameraPosition(double out[3]) const;
  void GetCameraVector(double out[3]) const;
  // Width and height in pixels of the attached window, else of SetWindowSize.
  void GetWindowSize(int out[2]) const;
  void SetWindowSize(int width, int height);
  void ResetCameraClippingRange();
  // The voxels changed: the volume display refreshes (a render request until the 3D view's
  // volume rendering exists).
  void UpdateVolume(int flag);

  double GetLowRenderQuality() const { return lowRenderQuality; }
  double GetHighRenderQuality() const { return highRenderQuality; }
  double GetFlyRenderQuality() const { return flyRenderQuality; }

 private:
  void RenderNow(bool nonAbortable);
  void DoRenderInteractive();
  void DoRenderHighQuality(bool nonAbortable);
  void RenderPendingRequest();
  void DetachWindow();
  static void OnAbortCheck(vtkObject* caller, unsigned long eventId, void* clientData,
                           void* callData);

  int nonAbortableRender = 0;
  vtkSmartPointer<vtkRenderWindow> renderWindow;
  int viewChanged = 0;
  double highRenderQuality = kDefaultHighQuality;
  double lowRenderQuality = kDefaultLowQuality;
  double flyRenderQuality = kDefaultFlyQuality;
  vtkSmartPointer<vtkRenderer> renderer;
  vtkSmartPointer<vtkCallbackCommand> abortCheckCommand;
  unsigned long abortCheckTag = 0;
  int renderCount = 0;
  int frameCount = 0;
  bool renderPending = false;
  bool inRender = false;
  int windowSize[2] = {300, 300};
};
