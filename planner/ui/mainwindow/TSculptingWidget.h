#pragma once
// TSculptingWidget: the "CUT SCAN" tool box with which the user cuts away part of the volume
// ("DICOM") or of imported scans ("Scans").  It holds the choices (target, marking by points or
// by brush, the scans as cutting surface) and the brush size, keeps the views' cursors in step
// with them, and hands every action to the main window's sculpting slots, which read the buttons
// back.  The panel itself keeps no selection.
//
// Two hosts: the main window's sculpting buttons show it floating in its frame, and the layout
// manager embeds it in the sculpting steps' side panel.  Either way the main window holds the
// one reference; the panel clears it when it closes or is destroyed, and cancels any selection
// then, so a selection never outlives the panel.
//
// Brush size: for the volume the diameter in screen pixels of the 2D brush and of its circle
// cursor (3..200, "%"); for scans the diameter in millimetres of the 3D brush (1..40, "mm.").
//
// TSculptingWidget: real: the "CUT SCAN" panel (DICOM or Scans, With Points or With Brush, brush
// ranges and circle cursor; Ctrl+wheel, and Shift+wheel, steps its brush in the 3D view and on
// the drawing page), floating from the sculpting buttons and embedded by the layout switch in
// layouts 14 and 30; the main window's sculpting slots
// (mainwindow/TfrmMainFormSculptingPanel.cpp) apply, invert and cancel what it marks; the
// drawing page is still the 3D pane's overlay (OpenSculptingPage/CloseSculptingPage); a cut
// scan's mesh is written to a new STL file in the data folder's tmp/sculpt/, which becomes its
// mesh file, and the undo snapshots hold it too.
//
// @warning GUI thread only.

#include "TVLToolBoxWidget.h"

#include <memory>

class QCursor;
class QPixmap;
class TVLSettingsSlider;
struct Ui_sculptingWidgetUI;

class TSculptingWidget : public TVLToolBoxWidget {
  Q_OBJECT

 public:
  explicit TSculptingWidget(QWidget* parent = nullptr);
  ~TSculptingWidget() override;

  int GetBrushSize() const;
  // Clamped into the current target's range; the views' cursors follow.
  void SetBrushSize(int size);
  // Enables each section caption after its buttons.
  void UpdateSectionLabels();

  // The brush cursor's picture for a brush of d pixels: a (d + 2)-pixel square, transparent,
  // with a black circle under an orange one of diameter d.
  static QPixmap BrushCursorPixmap(int diameter);

  Ui_sculptingWidgetUI& Form() const { return *form; }
  TVLSettingsSlider* BrushSlider() const { return brushSlider; }

  // The target and marking mode as the main window's slots read them.
  bool IsObjectCutting() const;
  bool IsBrushMode() const;
  bool IsPointMode() const;
  bool IsSculptWithObject() const;

 public slots:
  void setPointMode();
  void setBrushMode();
  void setObjectCuttingMode(bool checked);
  void sldBrushSizeValueChanged();
  // Forgets the panel in the main window and cancels the selection (not the base version).
  void closeWidget() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetIcons();
  // Releases the main window's reference to this panel and cancels any selection.
  void LeaveMainWindow();

  std::unique_ptr<Ui_sculptingWidgetUI> form;
  TVLSettingsSlider* brushSlider = nullptr;
  bool leftMainWindow = false;
};
