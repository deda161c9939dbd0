#pragma once
// TPlannerServices: what the planning objects and their collections ask of the planner's main
// window and its layout manager.
//
// The scene sits below the main window (planner/ui), so it cannot call TfrmMainForm directly.
// The main window implements this interface and installs itself with SetPlannerServices when it
// is built; until then (and in tests that install nothing) a silent stand-in answers: no layout
// manager, no windows, nothing handled, every notification dropped.
//
// Every operation runs on the GUI thread.  Objects are passed by pointer and never owned.
//
// @sa TObject3D, TObject3DCollection

#include <QFont>
#include <QString>

class CXml;
class QColor;
class QImage;
class QStringList;
class QSettings;
class QWidget;
class TControl3DCollection;
class TImplant;
class TItem3DCollection;
class TMeasurementPanel;
class TPresenter3D;
class TRenderWindow;
class TObject3D;
class TPresenter2D;
class TPresenterWindow;
class TUndoObject;
class TWidget2D;
class TWidget3D;
class vtkMatrix4x4;

class TPlannerServices {
 public:
  virtual ~TPlannerServices() = default;

  // ---- main window ---------------------------------------------------------------------------
  // The main window as the parent of message boxes; null without one.
  virtual QWidget* GetMainWindow() = 0;

  // Opens an undo step for the object with a short text ("Delete Object") and returns its index;
  // flag 1 says the object is created by this step: its "before" snapshot records it as not there
  // yet (undo takes it away).
  virtual int StartUndoOperation(TUndoObject* object, const QString& text, int flag) = 0;
  // Closes the undo step with that index; itemSetChanged 1 says the step removes the object: its
  // "after" snapshot records it as gone (redo takes it away again), and OnChangeItemCount(0) runs.
  // 1 when the step was closed, 0 for an index that names no open step.
  virtual int EndUndoOperation(int index, int itemSetChanged) = 0;
  // Drops the undo steps of a destroyed object (none: only refresh the undo and redo buttons).
  virtual void UpdateUndoInformation(TUndoObject* object) = 0;

  // Where the items hand their status hints.  The main window shows nothing with them.
  virtual void ShowStatusMessage(QString text) = 0;

  // Rebuilds the object lists, pick list and implant tables after items were added or removed.
  virtual void OnChangeItemCount(int flag) = 0;
  // Refreshes the tables, info panel and 3D highlight after the selection changed.
  virtual void onSelectionChange() = 0;
  // A drag of the window (contrast) control ended in `view`: the other slice panes and the
  // window's contrast sliders come into step with it.
  virtual void SyncWindowValues(TWidget2D* /*view*/) {}

  // The main window's fonts: the overlay font (info boxes take its family when a view's text-size
  // override is on, and for superscripts), the view text font (info-box font of the items) and
  // the label font (tooth-marker labels).
  virtual QFont GetOverlayFont() = 0;
  virtual QFont GetViewTextFont() = 0;
  virtual QFont GetLabelFont() = 0;

  // The mouse-handled flag: set to 1 by a collection that took a mouse move, read back by the
  // collections offered the same move afterwards.
  virtual int GetMouseHandled() = 0;
  virtual void SetMouseHandled(int flag) = 0;

  // The list of item names the main window offers for picking.
  virtual void AddItemName(const QString& name) = 0;
  virtual void RemoveItemName(const QString& name) = 0;
  virtual void ClearItemNames() = 0;

  // Bookmarks of the views stored under an item's name (through the layout manager).
  virtual void AddBookmarkForItem(const QString& name) = 0;
  virtual void RemoveBookmarkOfItem(const QString& name) = 0;

  // Clears every reference the main window and its layout manager keep to an object that is
  // being deleted: the current object, the layout manager's two object references and, for an
  // implant, the reference to its main mesh.
  virtual void ForgetObject(TObject3D* object) = 0;

  // The progress splash's percentage while a project is saved.
  virtual void SetProgress(int percent) = 0;

  // Requests a render of the main window's render window (GetRenderWindow), when it has one.
  virtual void RequestRenderWindowRender() = 0;

  // ---- layout manager ------------------------------------------------------------------------
  virtual bool HasLayoutManager() = 0;
  // The current layout type (TLayoutType); 0 without a layout manager.
  virtual int GetLayoutType() = 0;
  // The first visible presenter window of that type (0 axial, 2 sagittal, 3 3D, 4 panoramic,
  // ...), or with includeHidden 1 any window of that type; null when there is none.
  virtual TPresenterWindow* GetPresenterWindow(int windowType, int includeHidden) = 0;
  // The 3D presenter window; null without one.
  virtual TPresenterWindow* Get3DPresenterWindow() = 0;
  // The window at a position (0-3) of the layout's current view group; null without one.
  virtual TPresenterWindow* GetLayoutWindow(int /*position*/) { return nullptr; }
  // Redraws that presenter window, or with null every visible presenter window.
  virtual void Draw(TPresenterWindow* window) = 0;
  // Refreshes every visible presenter window.
  virtual void RefreshVisibleWindows() = 0;
  // The 3D presenter window closes the tool panel it shows (the measurement toolbar); nothing
  // when it shows none.
  virtual void CloseToolPanel(TPresenterWindow* window) = 0;
  // When the 3D presenter window holds a 3D presenter, requests a render of its render window.
  virtual void Request3DPresenterRender() = 0;

  // ---- for the 2D measurements -----------------------------------------------------------------
  // These have defaults (a main window without the feature), so older implementations stay valid.

  // The newest bookmark of the layout manager, when it holds any, takes the bookmark type
  // (BOOK_TYPE; 1 marks the bookmark a finished 2D item stored of the views).
  virtual void SetNewestBookmarkType(int /*bookType*/) {}
  // The main window's display-mode flag; while it is set the distance measurement draws its ends
  // without arrow heads.
  virtual int GetDisplayMode() { return 0; }
  // Opens the 2D measurement toolbar on the presenter window (the 3D one) and renders that
  // window; nothing for null.
  virtual void ShowMeasurementToolbar(TPresenterWindow* /*window*/, int /*flag*/) {}
  // The main window's finishSculpting: cuts with the 2D collection's finished sculpting item as
  // one undo step, then deletes that item.
  virtual void FinishSculpting() {}
  // The main window's cancelSculpting: ends sculpting and deletes the 2D collection's sculpting
  // item (which may be the caller).
  virtual void CancelSculpting() {}
  // The brush size of the sculpting tool box in pixels.
  virtual int GetBrushSize() { return 30; }
  // The measurement panel of the volume tools (TMeasurementToolbox); null while there is none.
  virtual TMeasurementPanel* GetMeasurementPanel() { return nullptr; }

  // ---- for the 3D items ------------------------------------------------------------------------
  // The main window's 3D item collection leaves its creation mode: it deletes every item that is
  // not complete and finishes every item still being drawn.  Nothing without a collection.
  virtual void ClearItem3DCollectionMode() {}
  // True when either of the main window's upper-jaw and lower-jaw buttons is checked; the
  // panoramic curve adds points only then.  False without a main window.
  virtual bool IsJawChosen() { return false; }

  // ---- for the 3D item collection and its items ------------------------------------------------
  // The main window's 3D item collection; null without one.
  virtual TItem3DCollection* GetItem3DCollection() { return nullptr; }
  // The render window of the main window's 3D view; null without one.
  virtual TRenderWindow* GetRenderWindow() { return nullptr; }
  // Sets the layout manager's layout type (TLayoutType); nothing without a layout manager.
  virtual void SetLayoutType(int /*layoutType*/) {}
  // Raised by the 3D collection for the whole warning recount.
  virtual void SetInCheck(int /*flag*/) {}
  // True when the main window's lower-jaw button is checked.
  virtual bool IsLowerJawButtonOn() { return false; }
  // The layout manager's jaw question: 1 lower jaw chosen, -1 upper jaw, 0 not asked.
  virtual int GetJawAnswer() { return 0; }
  // Hides the panoramic shape indicator of the main window.
  virtual void HidePanoramicShapeIndicator() {}
  // The main window's nerve reset (the nerve-editing layout's own deletion).
  virtual void ResetNerve(bool /*flag*/) {}
  // Creates an implant for the name through the collection's CreateImplant and gives it the
  // implant library's model for that name; null when the library gives none.
  virtual TImplant* SetImplantFromLibrary(const QString& /*name*/) { return nullptr; }
  // Switches the implant modification handles on or off (which: 0 implants, 1 pins).
  virtual void ModifyImplants(bool /*on*/, bool /*redraw*/, int /*which*/) {}
  // Increases the main window's implant counter.
  virtual void IncreaseImplantCounter() {}
  // Resets the main toolbar's tool state (after a placement ended).
  virtual void ResetToolState() {}
  // Tells the 3D view about a new or changed object.
  virtual void Notify3DView(TObject3D* /*object*/) {}
  // The 3D view's interaction tool mode; hides the 3D view's marker.
  virtual void Set3DToolMode(int /*mode*/) {}
  virtual void Hide3DMarker() {}
  // (Re)starts the 3D view's delayed full-quality render (one second after the last call), after
  // interactive changes that the view shows at low quality; nothing without a 3D view.
  virtual void Start3DViewHighQualityTimer() {}
  // Stops that pending render while a drag goes on (the drag renders at interactive quality).
  virtual void Stop3DViewHighQualityTimer() {}
  // The 3D camera's direction of projection into out; false without a 3D view.
  virtual bool GetCameraDirection(double /*out*/[3]) { return false; }
  // Resets the 3D camera's clipping range.
  virtual void ResetCameraClippingRange() {}
  // The layout manager's thin-slab display.
  virtual void SetThinSlabDisplay(bool /*on*/) {}
  // The implant planning panel: refreshes and returns its visible page, selects an object's
  // rows, refreshes one object's row.
  virtual void RefreshImplantTable() {}
  virtual void SelectObjectRows(TObject3D* /*object*/) {}
  virtual void UpdateObjectRow(TObject3D* /*object*/) {}
  // The nerve wizard: its step distance (mm), whether points advance automatically, whether the
  // nerve side is shaded in the panoramic view, and the coordinate-system control re-centred on
  // an object.
  virtual int GetNerveStepDistance() { return 0; }
  virtual bool IsAutoAdvanceOn() { return false; }
  virtual bool IsNerveSideShadingOn() { return false; }
  virtual void CenterCoordinateSystemOn(TObject3D* /*object*/) {}
  // A button of the layout manager's toolbar shown checked while the tooth dialog runs.
  virtual void SetToothLibraryButtonChecked(bool /*checked*/) {}
  // The main window's branded-guide start-up mode.
  virtual bool IsBrandedGuideMode() { return false; }
  // The guide-tool library's stores (kept by the main toolbar), by kind; null: no library.
  enum ToolLibrary { kImplantSleeves = 0, kPinSleeves = 1, kImplantModels = 2, kPinModels = 3 };
  virtual QSettings* GetToolLibrary(int /*kind*/) { return nullptr; }

  // ---- for the view controls -------------------------------------------------------------------
  // The coordinate system that serves the view (the cursor cross, the wizard control or the
  // panoramic frame) moves its views' slices through the world point; false when none does.
  virtual bool MoveCoordinateCentre(const double /*point*/[3], TWidget2D* /*view*/) { return false; }

  // ---- for the implant's selection ---------------------------------------------------------------
  // The main window's 3D view, which shows one sleeve annotation at a time; null without one.
  virtual TWidget3D* GetMain3DView() { return nullptr; }
  // The current layout is an implant layout.
  virtual bool IsImplantLayout() { return false; }
  // The layout manager's guide view (the implant layouts' sleeve stage) and its annotation check
  // box (show the sleeve's measurements).
  virtual bool IsGuideView() { return false; }
  virtual bool IsSleeveAnnotationChecked() { return false; }
  // True while the layout shows a panoramic view; angle receives the panoramic frame's
  // cross-section angle (radians).
  virtual bool GetPanoramicFrameAngle(double* /*angle*/) { return false; }
  // Which parts the implant panel shows on the implants (bits: 1 sleeves, 2 guide parts, 4 model
  // tools, 8 the second sleeve); a new implant takes the same.
  static constexpr int kPartViewSleeves = 1;
  static constexpr int kPartViewGuides = 2;
  static constexpr int kPartViewModels = 4;
  static constexpr int kPartViewSecondSleeve = 8;
  virtual int GetImplantPartView() { return 0; }
  // An implant was selected (1) or deselected (0): the tooth naming follows it and the controls
  // that depend on the selection are refreshed.
  virtual void ImplantSelectionChanged(TImplant* /*implant*/, int /*selected*/) {}

  // ---- for the report export -------------------------------------------------------------------
  // One report picture of a 2D presenter (a view's own or a temporary one): the presenter appends
  // its image under the images prefix (raising "<imagesPrefix>IMAGE_COUNT"), then the 3D item
  // collection writes the report objects of that image (number IMAGE_COUNT - 1) under the objects
  // prefix (none with an empty prefix).  False when nothing was written (no report export in this
  // main window).
  virtual bool SaveReportImage(TPresenter2D* /*presenter*/, CXml* /*store*/,
                               const QString& /*imagesPrefix*/, const QString& /*objectsPrefix*/) {
    return false;
  }

  // ---- for the implant report data ------------------------------------------------------------
  // The layout manager's report-capture flag: while it is 1 the implants render their report
  // pictures afresh (the cached implant picture is not used).  0 without a layout manager.
  virtual int GetReportCaptureFlag() { return 0; }
  virtual void SetReportCaptureFlag(int /*flag*/) {}
  // The main window's 3D view prepared for a report picture: the volume template
  // "<data folder>3D_Templates/CT/Dental/<templateName>.3dv" (kept when the name is empty or the
  // file is missing) and the background colour over the 0.75 grey gradient.  Null without a 3D
  // view in this main window.
  virtual TPresenter3D* GetReportRenderWindow(const QString& /*templateName*/,
                                              const QColor& /*background*/) {
    return nullptr;
  }
  // The planner's data folder (ending in "/") where the report work files go; empty: the
  // application's data folder.
  virtual QString GetPlannerDataFolder() { return QString(); }
  // The layout manager's first 2D view of the image type (1 coronal); null without one.
  virtual TWidget2D* GetLayoutWidget2D(int /*imageType*/) { return nullptr; }

  // ---- for the implant's context menu and export -----------------------------------------------
  // The main window's view controls (the dental coordinate lives there); null without them.
  virtual TControl3DCollection* GetViewControls() { return nullptr; }
  // The neutral frame of a guide-marker implant, as its navigation panel keeps it: the neutral
  // position, the vertical (marker axis) and tangent directions, and cross = vertical x tangent.
  // False for an implant that was never placed as a guide marker.
  virtual bool GetGuideMarkerFrame(const TObject3D* /*implant*/, double /*position*/[3], double /*vertical*/[3],
                                   double /*tangent*/[3], double /*cross*/[3]) {
    return false;
  }
  // Runs the implant library's dialog preset from the implant and applies the answer to it; false
  // when nothing was applied (cancelled, or no library dialog in this main window).
  virtual bool EditImplantFromLibrary(TImplant* /*implant*/) { return false; }
  // The mode toolbar's buttons and entries follow what the scene now holds (an implant was added).
  virtual void UpdateModeActions() {}
  // Shows the implant in the main window's implant preview panel: its picture, information
  // lines, title and the same-manufacturer sizes offered for it.  False when this main window has
  // no preview panel (nothing shown).
  virtual bool ShowImplantPreviewPanel(const QImage& /*picture*/, const QString& /*text*/,
                                       const QString& /*title*/, const QStringList& /*siblings*/,
                                       TImplant* /*implant*/, const QString& /*sizeName*/,
                                       int /*keepSelection*/) {
    return false;
  }
  // The registration of a surface object onto the scan (the matching layout).
  virtual void MatchObject(TObject3D* /*object*/) {}
  // The tooth-naming wizard.
  virtual void StartTeethNameWizard() {}
  // The plain working copy of a catalogue implant's STL file from the implant library (the main
  // toolbar's): *plainCopyPath becomes the copy's path in every case; the caller loads it when it
  // exists.  Without a library nothing is written and the path stays empty.
  virtual void RestoreImplantSTLCopy(const QString& /*path*/, QString* /*plainCopyPath*/, TObject3D* /*implant*/) {}
  // Toggles the main window's bone-analysis switch and applies its new state to every implant.
  virtual void ToggleBoneAnalysis() {}
  // The main 3D view turns to the frontal view of its reference object and renders.
  virtual void SetFrontalViewOfReference() {}
  // Arms a pick in the 3D view: the next object clicked there becomes the reference frame in
  // which the implant's mesh is written to the file in the format ("stl", "ascii stl", "obj").
  // False when this main window has no 3D pick (nothing is armed).
  virtual bool RequestExportReferencePick(TImplant* /*implant*/, const QString& /*file*/,
                                          const QString& /*format*/) {
    return false;
  }
  // The layout manager's scan registration: the user matrix (saved under USER_MATRIX::), the
  // stored actor matrix and the STL offset.  False, with nothing written, without a layout
  // manager; the writers then use identity matrices and a zero offset.
  virtual bool GetScanRegistration(vtkMatrix4x4* /*userMatrix*/, vtkMatrix4x4* /*actorMatrix*/,
                                   double /*stlOffset*/[3]) {
    return false;
  }
};

// The installed services; a silent stand-in while none is installed.  Never null.
TPlannerServices& PlannerServices();

// Installs the services (null uninstalls) and returns the one it replaces.  The caller keeps
// ownership and uninstalls before destroying it.
TPlannerServices* SetPlannerServices(TPlannerServices* services);
