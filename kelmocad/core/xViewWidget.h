#pragma once
// xViewWidget: one view of the CAD module: its own render window with a main renderer (layer 0,
// the scene) and an overlay renderer (layer 1, drawn over the scene, the same camera), a parallel
// projection camera, the CAD interactor style and a small green sphere that marks the camera's
// rotation centre.  Scene objects and tools add their props to it, convert between display and
// world coordinates through it and learn of its state through view events (shown 0, hidden 1,
// updated 2, destroyed 3).  The view follows the process-wide clipping-plane set and reports its
// camera changes to the input mode's camera source, unless it is a standalone preview.  VTK's
// warnings while the view is set up and while it renders are dropped (xQuietWarningsOutputWindow);
// its errors, and everything the rest of the program reports, still reach VTK's output window and
// the error observers.
//
// Every repaint of the view renders: the widget keeps no frame of its own accord (only one
// saved explicitly with saveImageToCache), since the tools ask for pictures through update().
//
// The kind (also the id in the view layout): 0 the main 3D view, 1 to 3 the slice views, 4 and
// 5 the dental-curve views, 6 the extra 3D view.
//
// @warning GUI thread only.

#include "QVTKWidgetCAD.h"
#include "xQuietWarningsOutputWindow.h"

#include <QPoint>

#include <functional>
#include <memory>

class vtkActor;
class vtkCamera;
class vtkGenericOpenGLRenderWindow;
class vtkOpenGLRenderer;
class vtkPolyDataMapper;
class vtkProp;
class vtkRenderer;
class vtkSphereSource;
class xCallbackCommand;
class xClippingPlane;
class xClippingPlanes;
class xInteractorStyle;

class xViewWidget : public QVTKWidgetCAD {
  Q_OBJECT

 public:
  xViewWidget(int kind, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
              const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~xViewWidget() override;

  virtual void FitCamera() = 0;
  // When visible: resets the main renderer's camera, zooms by the factor and updates.
  virtual void ResetCamera(double zoomFactor = 1.0);

  int GetKind() const { return kind; }
  vtkRenderer* GetRenderer(bool overlay = false) const;
  vtkCamera* GetCamera() const;
  xInteractorStyle* GetInteractorStyle() const { return style; }
  bool IsStandalone() const { return standalone; }
  void SetStandalone(bool on) { standalone = on; }
  bool IsBusy() const { return busy; }
  void SetBusy(bool on) { busy = on; }

  // Layer 0 main, 1 overlay; false for a null prop, another layer or a prop already there.
  bool AddPropPlain(vtkProp* prop, int layer);
  // As AddPropPlain; an actor first gets the normal material and the enabled clipping planes.
  bool AddProp(vtkProp* prop, int layer);
  bool RemoveProp(vtkProp* prop);
  vtkRenderer* FindRendererOfProp(vtkProp* prop) const;

  void DisplayToWorld(const double display[3], double world[3]) const;
  void DisplayToWorldF(const float display[3], float world[3]) const;
  void ViewToWorld(const double view[3], double world[3]) const;
  void WorldToDisplay(const double world[3], double display[3]) const;
  void WorldToDisplayF(const float world[3], float display[3]) const;
  // The factor by which an object of world size `size` at `point` is scaled to measure pixels/2
  // display pixels (exactly 1.0 when it already does within tolerance/2).
  double PixelsToWorldScale(const double point[3], double size, double pixels, double tolerance) const;
  double PixelsToWorldScaleF(const float point[3], double size, double pixels, double tolerance) const;
  void MoveCursorToWorldPoint(const double point[3]);
  // Moves the mouse pointer by (dx, dy) screen pixels (through the cursor mover).
  static void MoveCursorBy(int dx, int dy);

  void NotifyViewEvent(int code);
  void RenderView();
  void UpdateView(bool resetCamera);
  void ResetClippingRange();
  void ResetClippingRangeAndUpdate();
  void SetBackgroundColors(const QColor& first, const QColor& second);
  void CopyBackgroundFrom(const xViewWidget* other);
  void SetOrientationPreset(int preset);
  void ShowCursorSphere(const double point[3]);
  void HideCursorSphere();
  vtkActor* GetCursorSphere() const { return sphereActor; }

  // Depth peeling (correct transparency, slow on software renderers) for views made afterwards.
  static void SetDefaultDepthPeeling(bool on);
  void SetDepthPeeling(bool on);
  void SetFXAA(bool on);
  // Where MoveCursorToWorldPoint puts the pointer (global screen coordinates); QCursor::setPos
  // unless replaced (the pointer cannot move off screen).
  using CursorMover = std::function<void(const QPoint& global)>;
  static void SetCursorMover(CursorMover mover);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeGL(int w, int h) override;

 private:
  void OnCameraModified();
  void OnPlanesChanged(xClippingPlanes* planes, xClippingPlane* plane);

  vtkOpenGLRenderer* mainRenderer;
  vtkOpenGLRenderer* overlayRenderer;
  vtkGenericOpenGLRenderWindow* renderWindow;
  vtkCamera* camera;
  xCallbackCommand* cameraCommand;
  // Opens a quiet-warnings scope when the window starts a render and closes it at its end.
  xCallbackCommand* renderCommand;
  std::unique_ptr<xQuietWarningsOutputWindow::Scope> renderQuiet;
  xInteractorStyle* style;
  vtkSphereSource* sphereSource;
  vtkPolyDataMapper* sphereMapper;
  vtkActor* sphereActor;
  int kind;
  bool standalone = false;
  bool busy = false;
  xClippingPlanes* followedPlanes = nullptr;
  // A change of the planes came while the view was hidden: its actors get the set anew when it
  // shows, so a plane removed or switched off meanwhile does not go on clipping here.
  bool planesMissed = false;
};

// The camera's direction of projection and view-up of an orientation preset (5 and above: from
// below).
void GetOrientationPresetVectors(int preset, double viewUp[3], double direction[3]);

// A pick ray through a display pixel: for a parallel camera from the world point of (x, y, 0)
// along the direction of projection; for a perspective camera from the camera position through
// the pixel at the depth of `reference`.  Nothing is written without an active camera.
void ComputeWorldPointFromDisplay(vtkRenderer* renderer, int x, int y, const double reference[3], double direction[3],
                                  double origin[3]);

// The device pixel ratio the CAD views scale their pixel sizes by: the value set, else the
// primary screen's.
double CADDevicePixelRatio();
void SetCADDevicePixelRatio(double ratio);
