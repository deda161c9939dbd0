#pragma once
// TPresenterWindow3D: the pane of a layout that shows the 3D view.  It holds the interactive 3D
// view (TWidget3D) in the 3D slot, the 3D toolbar on top and, when the pane has a side toolbar,
// the navigation column at its left edge.  For reports and for drawing on the 3D scene (the
// sculpting polygon and brush, 2D measurements) it lays a 2D picture of the 3D view over it
// (ShowOverlayWidget); the 2D items are drawn on that picture, whose pixels are the 3D view's
// pixels, so a point of the picture is the same point of the render window.
//
// The camera steps of the toolbars: ZoomStep (5 % per step), PanStep (20 units per step),
// RotateStep (10 degrees of roll per step) and OrbitStep (10 degrees about the view-up).  Each
// renders at interactive quality; the toolbar renders at full quality after the last step.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow, TWidget3D, TPresenter3D, T3DToolbar, T3DZapperToolbar

#include "TPresenterWindow.h"

class T2DMeasurementToolbar;
class T3DToolbar;
class T3DZapperToolbar;
class TPresenter3D;
class TWidget3D;

class TPresenterWindow3D : public TPresenterWindow {
  Q_OBJECT

 public:
  // Zoom factors of one step under parallel projection (the reverse under perspective).
  static constexpr double kZoomInFactor = 1.05;
  static constexpr double kZoomOutFactor = 0.95;
  // Camera units of one pan step, degrees of one roll or orbit step.
  static constexpr double kPanStep = 20.0;
  static constexpr double kRotateStepDegrees = 10.0;
  // Where the 3D view waits while the overlay picture covers the pane: off screen, still
  // rendering for the picture.
  static constexpr int kParkedPosition = 13000;

  explicit TPresenterWindow3D(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TPresenterWindow3D() override;

  // InitPresenterWindow, the pane colour yellow; true.
  bool InitPane(int imageType, TRawData* volume) override;
  // Creates the 3D view (once) of the image type and the toolbars; a second call only logs.
  int InitPresenterWindow(int imageType);
  // The orientation indicator on the 3D view, handed to its render window (only once).
  void CreateCubeIndicator();

  // The overlay picture goes; the 3D view, back in its place, and the indicator show again.
  // Nothing while no overlay is shown.
  void HideOverlayWidget() override;
  // Only while the overlay is shown: mode 0 hides the toolbars, 1 also shows the measurement
  // toolbar on the overlay.
  void SetMeasurementMode(int mode) override;
  // A camera change renders the view; the overlay is redrawn; the toolbars update.
  void UpdateViews(int mode, TWidget2D* widget) override;
  // The scout planes follow the 2D views while the render window shows them.
  void SetCurrentPoint(const double* point) override;
  void SetPlane(const double* origin, const double* xAxis, const double* yAxis,
                const double* normal) override;
  void RotateViews(double angle, const double* axis) override;
  // The overlay picture stores its report images, then goes again.
  void SaveReportImages(const QString& prefix) override;
  // Makes or drops the navigation column after the switch changed.
  void RebuildZapperToolbars() override;
  void ZoomStep(int out) override;
  void PanStep(int vertical, int steps) override;
  void RotateStep(int steps) override;
  // The camera turns about its view-up by -direction x 10 degrees.
  void OrbitStep(int direction);
  // The view's picture into `image` (its size); returns `image` (null for null).
  QImage* CaptureImage(QImage* image) override;
  // The base layout; while the overlay shows, it keeps covering the pane and the view stays off
  // screen at the overlay's size.
  void LayoutWidgets() override;
  // Redraws the overlay picture when it shows.
  void Render(int mode, TWidget2D* widget, int value) override;
  // Shows or hides the pane with its view.
  void SetPaneVisible(bool visible);

  // The measurement toolbar shows again (after a finish toolbar) or hides; nothing without one.
  void ShowMeasurementToolbar(bool show);

  TWidget3D* GetView3D() const;
  TPresenter3D* GetPresenter3D() const;
  // The overlay picture while it is shown, else null.
  TWidget2D* GetOverlayWidget() const;
  T3DToolbar* Get3DToolbar() const;
  T3DZapperToolbar* GetZapperToolbar() const;
  T2DMeasurementToolbar* GetMeasurementToolbar() const { return measurementToolbar; }

 private:
  void CreateZapperToolbar();
  // The measurement toolbar at the page's top left where no panel over the pane hides it (a
  // wizard lays its toolbar strip and side column over a pane that fills the window).
  void PlaceMeasurementToolbar();
  // Every camera step ends with an interactive render.
  void RenderStep();
  void FollowScouts();

  T2DMeasurementToolbar* measurementToolbar = nullptr;
};
