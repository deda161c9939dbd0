#pragma once
// TControl3DCollection: the main window's collection of view controls (TControl3D): the MPR
// cursor crosses, the panoramic frame, the wizard control, the contrast control, the clipping
// planes and the MIP and cross-section indicators.  The main window owns exactly one, fills it
// with its twelve controls when it is made and never saves it into a project.
//
// It decides two things:
//  - which control is "the coordinate system" that the views, the 3D view, the toolbars and the
//    implant code move (GetCoordinateSystem): the first cursor cross when it is enabled, else
//    the wizard control, else the panoramic frame; in the TMJ layout a view that the first cross
//    does not serve gets the second cross;
//  - which control answers the mouse of a 2D view.  Only enabled controls are drawn and take the
//    mouse.  A left press picks the first control with a handle under the mouse, else the mouse
//    target (the contrast control when it is enabled, else the coordinate system); a plain right
//    press goes to the mouse target.  The control that took a press stays active (gets the moves)
//    until its release is taken, a press is refused, or a default move is refused.
//
// A handled event is reported by returning the collection, an unhandled one by returning null.
// The operations that need a particular control do nothing when it is missing.
//
// @sa TControl3D, TCoordinateSystem, TContrastControl, TObject3DCollection

#include "TObject3DCollection.h"

class QWheelEvent;
class QWidget;
class TControl3D;
class TCoordinateSystem;

class TControl3DCollection : public TObject3DCollection {
  Q_OBJECT

 public:
  // The layout whose two sides have a cursor cross each.
  static constexpr int kLayoutTMJ = 11;
  // The sub kind of the second cursor cross and the second clipping-plane control.
  static constexpr int kSecondSubType = 28;

  TControl3DCollection();
  ~TControl3DCollection() override;

  // Creates the control of the kind, appends it and names it: "CursorCross", "ContrastControl",
  // "DentalControl", "MPRMIPIndicator", "CPRMIPIndicator", "CrossSectionIndicator",
  // "CPRCrossSectionIndicator", "WizardControl", "ExportCrossSectionIndicator" followed by its
  // 1-based position, "Clipping Planes" followed by its 0-based position.  Cursor crosses and
  // clipping planes keep the sub kind.  Every control starts disabled.  Null for any other kind
  // and for a full collection.
  TObject3D* AddObject(TObjectType type, int subType) override;
  // The active control's move; without one (and without the left button held alone) the move is
  // offered to the enabled controls of the widget's pane until one takes it.
  TObject3DCollection* ItemMouseMove(QMouseEvent* event, TWidget2D* widget) override;
  TObject3DCollection* ItemMousePress(QMouseEvent* event, TWidget2D* widget, int flag) override;
  // Handled, and no active control afterwards, only when the active control takes the release.
  TObject3DCollection* ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int flag) override;
  // The press nobody else took: Control with the right button (or the middle button alone with
  // the window-level-on-middle option) drags window and level with the contrast control, enabled
  // for that drag; other presses without Control go to the mouse target.
  TObject3DCollection* ItemDefaultMousePress(QMouseEvent* event, TWidget2D* widget) override;
  // Without an active control the mouse target becomes active; its refusal clears it again.
  TObject3DCollection* ItemDefaultMouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Draws the enabled controls, in table order.
  void DrawAll(TWidget2D* widget) override;

  TObject3DCollection* DefaultMousePress(QMouseEvent* event, TWidget2D* widget) {
    return ItemDefaultMousePress(event, widget);
  }
  TObject3DCollection* DefaultMouseMove(QMouseEvent* event, TWidget2D* widget) {
    return ItemDefaultMouseMove(event, widget);
  }

  // The coordinate system for a view (a 2D or 3D view whose parent is its pane; null allowed);
  // null when none of the cursor cross, the wizard control and the panoramic frame is enabled
  // and no TMJ rule applies.
  TCoordinateSystem* GetCoordinateSystem(QWidget* view);
  // The enabled contrast control, else the coordinate system of the view when it is enabled.
  TControl3D* GetMouseTarget(QWidget* view);
  // The first control of the kind (and sub kind) not marked deleted; null.
  TControl3D* GetControl(int type) const;
  TControl3D* GetControl(int type, int subType) const;

  // Exactly one of the first cursor cross and the panoramic frame enabled.
  void EnableCursorCross();
  void EnableDentalControl();
  // The toolbar's contrast switch: enabled and persistent both on, or both off.
  void ContrastControlOn();
  void ContrastControlOff();
  void EnableClippingPlanes(bool on);
  void EnableMPRMIPIndicator(bool on);
  void EnableCPRMIPIndicator(bool on);
  void EnableCrossSectionIndicator(bool on);
  void EnableCPRCrossSectionIndicator(bool on);
  // The drag mode of every enabled control.
  void SetDragModeAll(int mode);
  // The panoramic frame hides its on-view controls.
  void HideCPRButtons();
  // The coordinate system of the widget steps the widget's slice; always 0, so the view goes on
  // with its own handling.
  int MouseWheel(QWheelEvent* event, TWidget2D* widget);
  // The coordinate system (for no particular view) puts its views back to their default planes.
  void ResetCoordinates();
  // The first cursor cross turns its views of other kinds than the widget's by the angle
  // (radians) about the widget's normal.
  void RotateOtherViews(double angle, TWidget2D* widget);
  // The contrast control puts the window on its views.
  void SetContrast(double width, double level);

 private:
  // Keeps the active control when it took the event (the collection), else clears it (null).
  TObject3DCollection* Decide(int taken);
  void SetEnabledOf(TControl3D* control, bool on);
};
