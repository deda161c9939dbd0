#pragma once
// TViewServices: what the views (render windows, slice providers) ask of the planner's main
// window and its layout manager.
//
// The views sit below the planning objects and the main window, so they cannot call
// TfrmMainForm.  The main window implements this interface and installs itself with
// SetViewServices; until then (and in tests that install nothing) a silent stand-in answers:
// no 3D render window, layout 0, no panoramic view, every notification dropped.
//
// GUI thread only.  Objects are passed by pointer and never owned.
//
// @sa TPlannerServices (the same for the planning objects)

#include "TViewMarker.h"

#include <memory>

class QMenu;
class QPixmap;
class QPoint;
class TRenderWindow;
class TWidget2D;

class TViewServices {
 public:
  virtual ~TViewServices() = default;

  // Whether the CAD module exists (its view layout is built): render windows then no longer
  // raise their view-changed flag.
  virtual bool IsCadModuleCreated() { return false; }
  // The render window of the layout's 3D view; null without one.
  virtual TRenderWindow* GetRenderWindow() { return nullptr; }
  // The layout manager's current layout type (0 without a layout manager).
  virtual int GetLayoutType() { return 0; }
  // Whether the current layout is a panoramic layout, shows a panoramic view at all, or is one
  // of the implant layouts.
  virtual bool IsPanoramicLayout() { return false; }
  virtual bool HasCPRView() { return false; }
  virtual bool IsImplantLayout() { return false; }
  // Size in pixels of the main window's layout area (logged with viewport regions).
  virtual void GetLayoutAreaSize(int out[2]) { out[0] = out[1] = 0; }
  // The extra pixels the slab renderer's off-screen window is made larger than the slab image.
  virtual int GetRenderMargin() { return 0; }
  // The value of the main window's cross-section angle slider (degrees).
  virtual double GetCrossSectionAngle() { return 0.0; }

  // A render of a 3D render window starts (VTK's StartEvent).
  virtual void OnRenderStart(TRenderWindow* /*window*/) {}
  // The thin slab of a render window changed: the visible implants are clipped again.
  virtual void UpdateImplantSlabClipping() {}
  // The 3D view's transfer function changed: the volume options tool box refreshes itself.
  virtual void RefreshVolumeOptions() {}
  // A slab thickness changed: the cached slice outlines of implants, pins and nerves are dropped.
  virtual void DropCachedSliceOutlines() {}
  // A fly-timer tick in a layout with a panoramic view: the active coordinate-system control
  // moves the camera one step along the panoramic curve.
  virtual void FlyStepAlongCurve() {}
  // Hands a scout mode to the 3D view of the layout (undo of a render window's display state).
  virtual void Set3DViewScoutMode(int /*mode*/) {}

  // The 4 x 4 orientation matrix (row by row) of the implant the 3D view is aligned to; false
  // when no implant is marked so.
  virtual bool GetViewAlignedOrientation(double /*matrix*/[16]) { return false; }
  // The main window's volume-template button shows the current template's thumbnail.
  virtual void ShowVolumeTemplateIcon(const QPixmap& /*thumbnail*/) {}
  // Whether the layout's 3D pane currently shows an overlay 2D widget instead of the 3D view.
  virtual bool Is3DPaneOverlayShown() { return false; }
  // A new marker in `owner`'s scene (position null: placed later), or null when markers cannot
  // be made; the caller owns it.
  virtual std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow* /*owner*/,
                                                        const double* /*position*/,
                                                        const QString& /*text*/,
                                                        const QColor& /*colour*/,
                                                        double /*radius*/) {
    return nullptr;
  }

  // ---- input of the 2D views -------------------------------------------------------------------
  // The main window's option `MainSettings`/`WLOnMiddleButton`: the middle button adjusts window
  // and level (and the right button alone pans).
  virtual int GetWLOnMiddleButton() { return 0; }
  // The view menu of the pane toolbar of `view` (owned by the toolbar), null without one.
  virtual QMenu* GetViewContextMenu(TWidget2D* /*view*/) { return nullptr; }
  // Whether the 3D item collection has an object kind armed for creation (a right click then
  // opens no menu).
  virtual bool IsObjectCreationArmed() { return false; }
  // The mouse entered a 2D view.
  virtual void OnViewEnter(TWidget2D* /*view*/) {}
  // The main window's undo (Escape, Control+Z in a 2D view).
  virtual void Undo() {}
  // Shift and wheel: the brush size of the volume tools grows by the step (a picture of the 3D
  // view), the nerve diameter grows by the step (layout 17).
  virtual void ChangeBrushSize(int /*step*/) {}
  virtual void ChangeNerveDiameter(double /*step*/) {}
  // The control collection's active coordinate-system control drops its own drag (a pan took
  // over the press), enters its rotation mode at a widget position (Control held in layouts 9
  // and 10) or leaves it and redraws (Control released in layout 10).
  virtual void DropActiveControlDrag() {}
  virtual void BeginControlRotation(TWidget2D* /*view*/, const QPoint& /*position*/) {}
  virtual void EndControlRotation(TWidget2D* /*view*/, const QPoint& /*position*/) {}
  // Whether the contrast control (type 6) of the control collection is active.
  virtual bool IsContrastControlActive() { return false; }
  // The selected 3D item leaves its rotation mode at a widget position and redraws (layout 19).
  virtual void EndItemRotation(TWidget2D* /*view*/, const QPoint& /*position*/) {}
  // The selected item of the 3D item collection for the view's keys: 0 none (or blocked), 1 an
  // implant (type 8 or sub type 33), 2 another item.
  virtual int GetSelectedItemKind() { return 0; }
  // The selected implant's position and up direction (model coordinates); false without one.
  virtual bool GetSelectedImplantFrame(double /*position*/[3], double /*up*/[3]) { return false; }
  // The selected implant's position becomes `position`; it refreshes its parts, collision state
  // and the collection's warnings, and redraws.
  virtual void MoveSelectedImplant(const double /*position*/[3]) {}
  // The selected implant turns by `degrees` about `axis` with the turning mode, and redraws.
  virtual void TurnSelectedImplant(double /*degrees*/, const double /*axis*/[3], int /*mode*/) {}

  // ---- the 3D view's scene: planning objects, layouts, volume refresh -------------------------------
  // [scene section]

  // ---- the 3D view's wheel, keys and context menu ---------------------------------------------------
  // [input section]

  // ---- the control collection -------------------------------------------------------------------
  // [controls section]
};

// The installed services; the silent stand-in when none is installed.  Never null.
TViewServices& ViewServices();
// Installs the main window's services (null restores the stand-in).  The caller keeps ownership.
void SetViewServices(TViewServices* services);
