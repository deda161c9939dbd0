#pragma once
// T3DToolbar: the button bar over the 3D pane's view.  After the image tools, full-screen and
// capture buttons of every image pane's bar it holds the scout display ("Show Scout Lines",
// "Show Scout Planes", "Hide Scout", remembered as Volume/ScoutMode), the camera presets
// ("Top", "Bottom", "Left", "Right", "Front", "Back") and the toggle that lets the left button
// move and turn 3D objects ("Manipulate 3D Objects").
//
// While the main toolbar's volume measurement runs, the bar grows a wide button that shows the
// visible volume and its mean intensity ("Vol:12.3 cmm Avg.int.:456") and ends the measurement
// when pressed.
//
// The bar acts on the 3D view of its parent pane (the scout choice goes to its SetScoutMode); a
// bar without such a pane only remembers the scout choice and signals it.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow3D, TWidget3D

#include "TImageToolbar.h"

class QAction;
class QMenu;
class TWidget3D;

class T3DToolbar : public TImageToolbar {
  Q_OBJECT

 public:
  explicit T3DToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~T3DToolbar() override;

  // The manipulate button follows the view's tool mode.
  void SyncWithView() override;

  QMenu* GetScoutMenu() const { return scoutMenu; }
  QMenu* GetOrientationMenu() const { return orientationMenu; }
  QToolButton* GetMeasurementButton() const { return measurementButton; }

  // Width of the bar's six buttons without the measurement button, and what the button adds.
  static constexpr int kBaseWidth = 162;
  static constexpr int kMeasurementWidth = 200;
  // The measurement line: above 1000 cubic millimetres in "ccm" (one decimal), else in "cmm";
  // the mean truncated toward zero; a mean that is not a number (no voxel counted) shows 0.
  static QString VolumeMeasurementText(double volume, double meanIntensity);
  // Measures the visible volume of the pane's render window, shows the result on the
  // measurement button and lights the measured range in the plane views.
  void DisplayVolumeMeasurement();

 signals:
  // The scout display was chosen: 0 none, 1 lines, 2 surfaces.
  void scoutModeChanged(int mode);

 public slots:
  void ShowScoutLines();
  void ShowScoutSurfaces();
  void HideScout();
  // The left button moves and turns 3D objects (on) or picks only (off).
  void ManipulateObjects(bool on);
  // Hides the measurement button and ends the measurement display.
  void CancelVolumeMeasurement();
  // One interactive and one full-quality render, then every visible pane refreshed.
  void ShowVolume(bool on);
  void ShowSurface(bool /*on*/) {}

 signals:
  // Declared for the pane's connections; the bar never emits it.
  void hideButtons();

 private:
  TWidget3D* View() const;
  void mousePressEvent(QMouseEvent* event) override;
  // A picture button with the tool tip appended to the list (LayoutButtons places it).
  QToolButton* AddPictureButton(const QString& icon, const QString& second, const QString& toolTip);
  void ChooseScoutMode(int mode);

  QMenu* scoutMenu = nullptr;
  QMenu* orientationMenu = nullptr;
  QToolButton* manipulateButton = nullptr;
  QToolButton* measurementButton = nullptr;
};
