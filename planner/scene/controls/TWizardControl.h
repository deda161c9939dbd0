#pragma once
// TWizardControl: the cursor cross of the guided wizard's panoramic step (layout 15).  There it
// is a cursor cross of its own (the same mouse, wheel and drawing); in every other layout it
// neither draws nor takes the mouse.  It registers the axial, coronal and sagittal views of the
// wizard step, and in the curve-editing step (layout 16) the axial and panoramic views.  The
// control collection hands it out as the coordinate system when the first cursor cross is
// disabled.
//
// @sa TCoordinateSystem, TControl3DCollection

#include "TCoordinateSystem.h"

class TWizardControl : public TCoordinateSystem {
  Q_OBJECT

 public:
  // The wizard layouts it serves.
  static constexpr int kLayoutPanoramicStep = 15;
  static constexpr int kLayoutEditCurveStep = 16;

  TWizardControl();
  ~TWizardControl() override;

  // Kind 21 and the construction values of the base; disabled.
  void Reset() override;
  // The panes of the main window's current layout (see above); panes of an earlier layout are
  // dropped, so a wizard step never moves the views of the layout it came from.
  void ConnectToViews() override;
  // Only in the wizard's panoramic step, whatever else the cursor cross would serve: every
  // press, move and drawing of the cross (its default press too) asks this first.
  bool IsActiveIn(TWidget2D* view) override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // The wizard shows no hints of its own.
  void ShowStatusText(int mode) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  int MouseWheel(QWheelEvent* event, TWidget2D* widget) override;

  // Whether the main window shows the wizard's panoramic step.
  static bool InPanoramicStep();
};
