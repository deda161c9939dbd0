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

#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class QObject;
class TObject3D;
class QPixmap;
class QPoint;
class TRenderWindow;
class TStackExportDialog;
class TWidget2D;
class TWidget2DClient;
class TPolyObjectVTK;
class TPresenterWindow;
class vtkActor;
class vtkPolyData;
class QColor;
class QString;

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
  // The main window's dispatch of a view's press, move and release among its item collections
  // and view controls: 1 taken, 0 nobody took it, -1 the window does not dispatch for this view
  // (the view then offers the event to its clients one by one).  A dispatched event is still
  // offered to the view's other clients, never again to those IsDispatchedClient names.
  virtual int ViewMousePress2D(QMouseEvent* /*event*/, TWidget2D* /*view*/) { return -1; }
  virtual int ViewMouseMove2D(QMouseEvent* /*event*/, TWidget2D* /*view*/) { return -1; }
  virtual int ViewMouseRelease2D(QMouseEvent* /*event*/, TWidget2D* /*view*/) { return -1; }
  virtual bool IsDispatchedClient(const TWidget2DClient* /*client*/) { return false; }
  // The main window's undo (Escape, Control+Z in a 2D view); 1 when an older step remains.
  virtual int Undo() { return 0; }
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
  // The views hand planning objects on as forward-declared pointers; only the main window looks
  // into them.  The QObject of an object (null for null), for guards against destroyed objects.
  virtual QObject* ObjectGuard(TObject3D* /*object*/) { return nullptr; }
  // Whether the 3D view may select the object: not the guide object, and an object of sub type 33
  // only in layouts 31 and 33.
  virtual bool IsSelectableIn3D(TObject3D* /*object*/) { return false; }
  // The 3D item collection selects the object (add: the others stay selected) and the cross
  // sections centre on it.
  virtual void SelectSceneObject(TObject3D* /*object*/, int /*add*/) {}
  // Whether the object is an enabled implant (kind 8); its 3D value label then shows.
  virtual bool IsEnabledImplant(TObject3D* /*object*/) { return false; }
  // The implant's rotation handles: 0 the object has no mesh; 1 it gets none (not enabled, sub
  // type 33); 2 the handle points with the angle label and its colour.
  virtual int GetImplantHandles(TObject3D* /*implant*/, double /*first*/[3], double /*second*/[3],
                                QString& /*label*/, QColor& /*colour*/) {
    return 0;
  }
  // The implant-distance lines of the implant (null: the collection's selected implant), two
  // points each: 0 centre to the nearest implant's centre, 1 the same for the second-nearest, 2
  // and 3 their first axis ends.  A bit per line made; -1 without an implant.
  virtual int GetImplantDistanceLines(TObject3D* /*implant*/, double /*lines*/[4][6]) { return -1; }
  // A distance line shown in the window's scene; the caller owns it.
  class ViewDistance {
   public:
    virtual ~ViewDistance() = default;
    // Follows the camera.
    virtual void Update() = 0;
    // The sphere actor of handle `index` (0..2) while it shows, else null; and whether the prop is
    // one of the distance's actors (handles, line).
    virtual class vtkProp* GetHandle(int /*index*/) const { return nullptr; }
    virtual bool HasProp(class vtkProp* /*prop*/) const { return false; }
    // Moves handle `index` of the distance to the point.
    virtual void SetHandlePoint(int /*index*/, const double /*point*/[3]) {}
    // Where handle `index` is now (after drags); false when the distance does not say.
    virtual bool GetHandlePoint(int /*index*/, double /*point*/[3]) const { return false; }
  };
  virtual std::unique_ptr<ViewDistance> CreateViewDistance(TRenderWindow* /*owner*/,
                                                           const double /*first*/[3],
                                                           const double /*second*/[3]) {
    return nullptr;
  }
  // A registration marker (as CreateViewMarker) and whether undo marked it deleted.
  virtual std::unique_ptr<TViewMarker> CreateRegistrationMarker(TRenderWindow* /*owner*/,
                                                                const double* /*position*/,
                                                                const QString& /*text*/,
                                                                const QColor& /*colour*/,
                                                                double /*radius*/) {
    return nullptr;
  }
  virtual bool IsViewMarkerDeleted(const TViewMarker* /*marker*/) { return false; }
  // Every view redraws; the pick list refreshes.
  virtual void RedrawAllViews() {}
  // The panes' finish toolbars: the kind of 2D item being drawn (4 a polygon, also the sculpting
  // outline and brush; 0 none), the current panoramic curve (-1 none, 0 locked, 1 being edited),
  // and what the toolbar's two buttons do to the polygon (kind 4) or the panoramic curve (kind 9).
  virtual int GetDrawingItemKind() { return 0; }
  virtual int GetCurrentCurveState() { return -1; }
  virtual void FinishDrawing(int /*kind*/) {}
  virtual void CancelDrawing(int /*kind*/) {}
  // The plane view toolbar's stack export: the stack-export dialog of the view's pane on the view
  // (a plane view).
  virtual void OpenStackExport(TWidget2D* /*view*/) {}
  // A new "Cross Section Options" dialog for a plane pane's bar, owned by `owner` and wired to the
  // stack indicator and the implant report; null where there is no report to export into.
  virtual TStackExportDialog* CreateStackExportDialog(QWidget* /*owner*/) { return nullptr; }
  // A pane's render mode or slab thickness changed (from its view bar, the 2D view panel or a
  // drag): the slab marks in the other views are switched on exactly while some pane is a slab.
  virtual void OnSlabChanged() {}
  virtual void RefreshPickList() {}
  // The volume's voxels changed (mirrored, turned, reloaded): the 2D views slice it again and
  // the 3D views render it again.  flag 0: everything.
  virtual void RefreshVolumeViews(int /*flag*/) {}
  // The slices' planes in the window's scene with the scout mode (0 none, 1 lines, 2 surfaces);
  // with a dental panoramic curve of several points (any curve in a vessel analysis) the third
  // plane is the curve's cross-section, as high as the panoramic image.  And the main window's
  // scout buttons showing the mode.
  virtual void ApplyScoutMode(TRenderWindow* /*window*/, int /*mode*/) {}
  virtual void SetScoutButtons(int /*mode*/) {}
  // The 3D item collection's meshes as wireframes or surfaces, flat or smooth.
  virtual void SetSceneWireframe(bool /*on*/) {}
  virtual void SetSceneShading(bool /*on*/) {}
  // The layout manager switches to the layout (with sleeve editing for the sleeves).
  virtual void SwitchLayout(int /*type*/, bool /*sleeveEditing*/) {}

  // ---- the 3D view's wheel, keys and context menu ---------------------------------------------------
  // The main window's commands in the 3D view's context menu.
  enum class T3DMenuCommand {
    ResetViewOrientation,  // no implant aligns the view, the camera looks at the face
    CutScanWizard,         // "Sculpt DICOM Data"
    SurgicalGuideWizard,   // "Create/Modify Surgical Guide"
    TrayWizard             // "Create/Modify Tray"
  };
  // Whether the command can run now; the menu shows the others disabled.
  virtual bool Is3DMenuCommandAvailable(T3DMenuCommand /*command*/) { return false; }
  virtual void Run3DMenuCommand(T3DMenuCommand /*command*/) {}
  // Whether the current panoramic curve is one of the upper jaw (the menu then offers no nerve).
  virtual bool IsCurrentPanoramicCurveMaxilla() { return false; }
  // The sculpting panel: 0 closed, 1 open for the volume, 2 open cutting objects with the brush.
  virtual int GetSculptingState() { return 0; }
  // The sizes of the 3D view's tool panels the view's wheel steps.
  enum class T3DToolSize {
    TrayToolSize,  // the tray tool (layout 33)
    SculptBrush    // the sculpting brush, pixels
  };
  // The size's current value; false while the panel that holds it does not exist.
  virtual bool Get3DToolSize(T3DToolSize /*size*/, double& /*value*/) { return false; }
  virtual void Set3DToolSize(T3DToolSize /*size*/, double /*value*/) {}
  // The active coordinate system when it is the dental coordinate frame: it steps along the
  // panoramic curve (direction -1, 0 or +1 times its step), or its cross sections tilt by the
  // degrees.  False when the active coordinate system is another one (nothing changed).
  virtual bool StepDentalFrame(int /*direction*/) { return false; }
  virtual bool TiltDentalFrame(double /*degrees*/) { return false; }

  // ---- the panes' view toolbars --------------------------------------------------------------------
  // Whether the panes show their view bars over the views (a layout change hides them; the
  // next refresh of the pane shows them again).  Off without a main window.
  virtual bool ShowsPaneToolbars() { return false; }
  // Whether the current layout keeps every pane's view bar away (its panes lie under views and
  // panels of its own), so that nothing shows one again.
  virtual bool HidesPaneToolbars() { return false; }
  // The pointer entered a toolbar button: the main window's info line shows what it does.
  virtual void ShowButtonInfo(class QWidget* /*button*/) {}
  // The pane shows full screen, or goes back into its layout when it already is the full-screen
  // pane; false when no layout manager took it.
  virtual bool TogglePaneFullScreen(class QWidget* /*pane*/) { return false; }
  // The pane shows large in place of the layout; null returns to the layout.  False as above.
  virtual bool SetPaneEnlarged(class QWidget* /*pane*/) { return false; }
  // The pane lays out a series of first x second parallel sections (1 x 1: the single view)
  // through the layout manager; false when none took it (the pane then builds the grid itself).
  virtual bool ShowPaneSeries(class QWidget* /*pane*/, int /*first*/, int /*second*/) { return false; }
  // The visible pane of the image type (any such pane with includeHidden), null without one.
  virtual class QWidget* FindPane(int /*imageType*/, bool /*includeHidden*/) { return nullptr; }
  // A pane's picture saved to `file` is handed to the host program with the study's identity and
  // folder; false when no host program takes pictures (the caller then asks for a file).
  virtual bool HandCaptureToHost(const QString& /*file*/) { return false; }
  // The 2D items drawn on the 3D pane's drawing page go (those of the slice views stay) and the
  // pane leaves the page.
  virtual void CancelDrawingPageItems(class QWidget* /*pane*/) {}
  // The coordinate system that is active for the view turns back square to the volume (its
  // angles reset) and redraws its views.
  virtual void ResetCoordinateAngles(TWidget2D* /*view*/) {}
  // The panoramic curves of the 3D item collection that are not deleted (collection order) with
  // their sub type and whether each is the active one.
  struct PanoramicCurveEntry {
    QString name;
    int index = -1;
    int subType = 0;
    bool active = false;
    // The curve's line shows in the slice views (the panoramic bar's "Show/Hide CPR curve").
    bool shown = true;
  };
  virtual std::vector<PanoramicCurveEntry> ListPanoramicCurves() { return {}; }
  // Whether a current curve exists, its name, sub type, tilt (radians) and the number of
  // panoramic curves that are not deleted.
  virtual bool GetCurrentPanoramicCurve(PanoramicCurveEntry& /*curve*/, double& /*angle*/) { return false; }
  virtual int CountPanoramicCurves() { return 0; }
  // The collection item at `index` becomes the active panoramic curve (the others inactive and
  // out of editing); the dental coordinate frame resets; every view redraws.
  virtual void ActivatePanoramicCurve(int /*index*/) {}
  // The current curve's panoramic height changes by the millimetres (clamped by the curve),
  // its reslicing follows; nothing without a current curve.
  virtual void StepPanoramicHeight(double /*mm*/) {}
  // The current curve's tilt becomes the angle (radians); the coordinate frame follows.
  virtual void SetPanoramicTilt(double /*radians*/) {}
  // Editing of the current curve starts (or ends); its offset resets; it is deleted (true when
  // panoramic curves are left); shown or hidden.
  virtual void EditPanoramicCurve(bool /*on*/) {}
  virtual void ResetPanoramicOffset() {}
  virtual bool DeletePanoramicCurve() { return false; }
  virtual void ShowPanoramicCurve(bool /*shown*/) {}
  // The current curve's coordinate file; false (reported) without a curve or when it cannot be
  // written.
  virtual bool ExportPanoramicCurveCoordinates(const QString& /*path*/) { return false; }
  // The panoramic pane's export tool box.
  virtual void OpenPanoramicExport() {}

  // ---- the control collection -------------------------------------------------------------------
  // The planes of the coordinate system that the control collection hands out for `view` (the
  // asking 2D or 3D view, whose parent is its pane; null for no particular view): for plane p
  // (0 axial, 1 coronal or tangential, 2 sagittal or cross section) points[3p] is its origin,
  // points[3p + 1] its unit normal and points[3p + 2] its unit Y axis, in model coordinates.
  // False (points untouched) when no coordinate system is active or it has no planes yet.
  virtual bool GetCoordinateSystemFrame(class QWidget* /*view*/, double /*points*/[9][3]) { return false; }

  // ---- guide and tray shells, scan edits --------------------------------------------------------
  // The main window's side of the shell and scan operations of the mesh objects (TPolyObjectVTK).
  // Mesh objects are those of planning items (their mesh).
  // The main window's shell volume object (the scan mesh that carries the shell volume) and its
  // undercut item's mesh (the shell's visible surface); null when there is none.
  virtual TPolyObjectVTK* GetShellVolumeObject() { return nullptr; }
  virtual void SetShellVolumeObject(TPolyObjectVTK* /*object*/) {}
  virtual TPolyObjectVTK* GetUndercutItemMesh() { return nullptr; }
  // Makes the planning item whose mesh this is the undercut item (null: none) and gives the item
  // the colour.
  virtual void SetUndercutItem(TPolyObjectVTK* /*mesh*/) {}
  virtual void SetItemColor(TPolyObjectVTK* /*mesh*/, const QColor& /*colour*/) {}
  // Adds a new planning object (a placed mesh) named `name` that shows a copy of `mesh` placed with
  // the matrix of `placement` (null: identity), coloured, visible or hidden; returns its mesh
  // object, or null when it could not be added.
  virtual TPolyObjectVTK* AddPolyDataObject(vtkPolyData* /*mesh*/, const QString& /*name*/,
                                            const QColor& /*colour*/, vtkActor* /*placement*/,
                                            const QString& /*secondName*/, bool /*visible*/) {
    return nullptr;
  }
  // The mesh of the planning item named `name` (the first of that name), null without one.
  virtual TPolyObjectVTK* FindObjectMesh(const QString& /*name*/) { return nullptr; }
  // Deletes every planning item named `name` without asking (type -1: any type); how many went.
  virtual int DeleteObjectsByName(const QString& /*name*/, int /*type*/) { return 0; }
  // Millimetres to model units on the planner's volume (one model unit is the smallest spacing).
  virtual double MmToModel(double millimetres) { return millimetres; }
  // The layout manager's undercut orientation (made when missing) and insertion direction, world
  // unit vectors; false without them.
  virtual bool GetUndercutOrientation(double /*direction*/[3]) { return false; }
  virtual bool GetInsertionDirection(double /*direction*/[3]) { return false; }
  // The sleeve supports and openings of every implant on the shell (surgical-guide generation).
  virtual void MergeGuides(TPolyObjectVTK* /*shell*/) {}
  virtual void ExtrudeGuideTops(TPolyObjectVTK* /*shell*/) {}
  // Moving implants then asks "Moving implants will delete existing guide.".
  virtual void SetGuideLock(bool /*on*/) {}
  // The undercut panel's colour check box.
  virtual bool IsUndercutColoringOn() { return false; }

  // ---- the navigation columns ----------------------------------------------------------------------
  // Moves the view's slice to the position (model units from the volume's near end) through the
  // view's coordinate-system control.
  virtual void SetViewSlicePosition(TWidget2D* /*view*/, double /*position*/) {}
  // The same, but only while the active control is the panoramic frame.
  virtual void SetFrameSlicePosition(TWidget2D* /*view*/, double /*position*/) {}
  // The panoramic curve across the arch by one smallest voxel spacing (+1 out, -1 in).
  virtual void StepPanoramicOffset(int /*direction*/) {}
  // Shows or hides the 3D volume.
  virtual void Toggle3DVolume() {}
  // The active coordinate-system control's fly direction (+1 forward, -1 backward).
  virtual void SetFlyDirection(int /*direction*/) {}
  // The first layout pane of the image type, shown or not; null when there is none.
  virtual TPresenterWindow* GetPresenterWindowOfType(int /*imageType*/) { return nullptr; }
  // The highlight of the measured intensity range in the plane panes (3: on, 0: off), then every
  // visible pane redrawn.
  virtual void SetVolumeHighlight(int /*mode*/) {}
};

// The installed services; the silent stand-in when none is installed.  Never null.
TViewServices& ViewServices();
// Installs the main window's services (null restores the stand-in).  The caller keeps ownership.
void SetViewServices(TViewServices* services);
