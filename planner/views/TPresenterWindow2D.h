#pragma once
// TPresenterWindow2D: the pane of one 2D view window.  It holds one 2D view widget (InitPane) or
// a grid of up to 30 widgets showing parallel cross sections of a strip (CreateCrossSections),
// and forwards the view operations (plane, zoom, pan, window and level, filter, thickness,
// bookmarks, state) to all of its widgets so that they move together.
//
// Cross sections: the strip (TCrossSectionSeries) says where section i lies, straight along the
// central view's normal or along a panoramic curve.  PlaceSections moves only the widgets'
// origins; PlaceCrossSections gives every widget the full frame of its section (turned by the
// panoramic frame's angles).  The grid's middle widget has the pane colour, the others light grey.
//
// Orientation cube: a pane of one plane view shows a TCubeIndicator in its lower left corner
// while the view is turned away from its standard orientation (UpdateViews).
//
// The main window may also fill the pane as a row of views (AddWidget2D of the base); every
// operation here then acts on that row.
//
// What the views cannot reach (the planning objects, the control collection, the implant layout
// slider) goes out through the signals below; the owner of the panes connects them.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow, TWidget2D, TCrossSectionSeries, TCubeIndicator

#include "TPresenterWindow.h"

#include <functional>
#include <memory>
#include <vector>

class TCrossSectionSeries;
class TCurveSource;

class TPresenterWindow2D : public TPresenterWindow {
  Q_OBJECT

 public:
  explicit TPresenterWindow2D(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TPresenterWindow2D() override;

  // ---- the pane interface --------------------------------------------------------------------------
  // Restores bookmark id: the grid it was taken with, the strip origin, the main widget's view;
  // the other widgets take its window and view.  An unknown id restores nothing.
  void GoToBookmark(int id) override;
  // Appends {id, columns, rows, the middle widget's origin}; the main widget's presenter adds id.
  void AddBookmark(int id) override;
  void DeleteBookmark(int id) override;
  // Under prefix + "PRESENTER_WINDOW::": "BOOKMARKS_COUNT", per record i "BOOKMARK_<i>::" +
  // "STATEID", "COLUMNS", "ROWS"; then the main widget's presenter state under the same base.
  void SaveState(CXml* store, const QString& prefix) override;
  // Appends the stored records (a count that is negative or missing reads none), then the main
  // widget's presenter state.
  void LoadState(CXml* store, const QString& prefix) override;
  // Builds widget 0 of the type (0, 1, 2 or 4) on the volume, the pane colour (yellow, blue, red,
  // white for 0, 1, 2, 4) and the toolbars.  False for the types 3, 5 and 6 and when the pane
  // already has its widget.
  bool InitPane(int imageType, TRawData* volume) override;
  void SetInteractive(int on) override;
  // Orientation cube, then a redraw: single != 0 the given widget (or the middle one), else every
  // widget with a presenter; then UpdateToolbars.
  void UpdateViews(int single, TWidget2D* widget) override;
  // The strip's origin becomes the point; PlaceSections.
  void SetCurrentPoint(const double* point) override;
  void RefreshViews() override;
  void CenterOnCurrentPoint(bool force) override;
  void PanViews(double dx, double dy) override;
  void FitViews() override;
  // Every widget takes the plane (the base's argument order: origin, X, Y, normal); the strip
  // stops following its curve and takes the central widget's frame.
  void SetPlane(const double* origin, const double* xAxis, const double* yAxis,
                const double* normal) override;
  void FollowCurrentPoint() override;
  void RotateViews(double angle, const double* axis) override;
  void ResetZoom() override;
  // A grid of columns x rows cross sections (2 .. 30 widgets; 1 x 1 is the single view).  Other
  // sizes are refused and keep the current grid.
  void CreateCrossSections(int columns, int rows) override;
  void CreateCrossSection(int columns, int rows) { CreateCrossSections(columns, rows); }
  void ClearCrossSections() override;
  // The central widget's picture into the file (the format from its suffix).  False, after a
  // message naming the file, when there is no picture or it cannot be written.
  bool ExportImage(const QString& fileName) override;
  // Every presenter's zoom times 1.04 (out) or 0.96; then centred on the current point, redrawn.
  // Makes or drops the navigation column after the switch changed.
  void RebuildZapperToolbars() override;
  void ZoomStep(int out) override;
  void PanStep(int vertical, int steps) override;
  // Asks (rotateStepRequested) for the central view's cursor cross to turn by steps x 5 degrees.
  void RotateStep(int steps) override;
  QImage* CaptureImage(QImage* image) override;

  // ---- own operations ------------------------------------------------------------------------------
  void SetPaneVisible(bool on);
  int GetPaneImageType() const { return imageType; }
  // Every widget takes the image type (a new presenter).
  void SetFilter(int type);
  void SetWindowLevel(double width, double level);
  void AdjustWindowLevel(double dx, double dy);
  void ZoomToMillimetres(double mm);
  // Fitted, then 10 % smaller.
  void FitToWindowLarger();
  void RenderAll();
  void FollowCurrentPointAll();
  void EndInteraction();
  void DragZoom(QMouseEvent* event);
  void WheelZoom(QWheelEvent* event);
  double GetSliceRange() const;
  double GetSlicePosition() const;
  void GetWindowLevel(double& width, double& level) const;
  // The strip's spacing (with more than one widget; the setting "CrossSectionSpacing" is written),
  // then PlaceSections and a refresh of every widget.
  void SetSpacing(double mm);
  // With a curve the strip follows it (a copy); without, it only stops following.  Then the
  // strip takes the central widget's frame.
  void SetStripCurve(const TCurveSource* curve);
  // Every widget's origin becomes its section's point.
  void PlaceSections();
  // The panoramic frame's placement: every widget takes the full frame of its strip section,
  // turned by angleA about its X axis and by angleB about its Y axis (mode 0) or about the
  // direction (other modes, which also move the strip to the point).
  void PlaceCrossSections(double angleA, double angleB, const double point[3],
                          const double direction[3], int mode, bool centre);
  // The curve PlaceCrossSections follows (installed by the owner of the planning objects).
  using CurveQuery = std::function<const TCurveSource*()>;
  void SetPanoramicCurveQuery(CurveQuery query) { curveQuery = std::move(query); }
  void DeleteCube();
  TCrossSectionSeries* GetStrip() const { return crossSections.get(); }
  int GetSliderWidgetX() const { return sliderWidgetX; }
  int GetSliderWidgetWidth() const { return sliderWidgetWidth; }
  // A standard view: axial Y = (., 1, .), X = (1, ., .); coronal Y.z = -1, X.x = 1; sagittal
  // Y.z = -1, X.y = -1 (exact); other types are standard, a panoramic view is never turned.
  static bool IsStandardOrientation(int type, const double yAxis[3], const double xAxis[3]);
  // The slider's wrap into -90 .. 90.
  static int WrapSliderAngle(int value);
  // The grid widgets that exist (0 .. widgetCount - 1).
  std::vector<TWidget2D*> GridWidgets() const;

 public slots:
  void SetFilterMode(int mode, double thickness);
  void SetFilterMode(int mode) { SetFilterMode(mode, 0.0); }
  void SetThickness(double thickness);
  void SetThickness() { SetThickness(0.0); }
  void ResetCoordinates();
  void updateImplantLayoutSliderButton(int value);
  void resetImplantLayoutSlider(int value);
  void resetImplantLayoutSlider() { resetImplantLayoutSlider(0); }

 signals:
  // Before the section widgets of a grid are deleted (the planning objects take back what they
  // put into them) and after the grid became the single view again.
  void crossSectionsClearing(TPresenterWindow2D* pane);
  void crossSectionsCleared(TPresenterWindow2D* pane);
  // The central view's cursor cross is to turn by the angle (radians).
  void rotateStepRequested(TWidget2D* view, double angle);
  // The active coordinate-system control is to reset itself.
  void resetCoordinatesRequested();
  // The implant layout slider: its caption, its value set without signals, and the change the
  // main window acts on.
  void implantLayoutSliderCaption(const QString& text);
  void implantLayoutSliderValue(int value);
  void implantLayoutSliderChanged(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateZapperToolbar();
  TWidget2D* MainWidget() const;
  TWidget2D* CentralWidget2D() const;
  void UpdateCube();
  // The strip takes the central widget's origin, Y axis, X axis and normal.
  void StripFromCentralWidget();
  // The strip measures its millimetres in the main widget's volume.
  void UpdateStripScale();

  std::unique_ptr<TCrossSectionSeries> crossSections;
  int imageType = -1;
  int sliderWidgetX = 0;
  int sliderWidgetWidth = 0;
  CurveQuery curveQuery;
};
