#pragma once
// xKelmoCAD: the planner's only door into the CAD module, one instance per program (Instance).
//
// It owns the CAD document (xDocument) from its construction on and starts the CAD runtime when
// the planner enters a CAD layout (StartModule: document runtime, tool factory, tray meshes, CAD
// mode of the layout, the two panels in the reconstruction layouts, the slice views' CT and
// dental curve from the planner scene) and stops it when the planner
// leaves (StopModule).  Every operation that needs the runtime tests IsCreated and otherwise does
// nothing and answers its neutral value (false, 0, null, an empty string).
//
// It is also the planner-side event hub: five event sources (its bases) for planner panels, and
// it listens to the input mode's tool changes itself, relaying each as OnCADToolChanged followed
// by OnCADUndoChanged (null sender).  Undo changes and the orientation menu reach the planner
// through the notifier's observer (xKelmoCADObserver).
//
// The document's seven settings callbacks and its question box are bound to the module
// (xKelmoCADSettings.cpp): a tool setting is the entry "<section>_<key>" of the settings group
// named after the current CAD mode.  Project files go through WriteProjectFiles and
// ReadProjectFiles (xKelmoCADProject.cpp).
//
// The CAD object kinds the guide workflow uses: 0 model, 25 guide undercut, 26 tray undercut,
// 27 surgical guide, 28 tray.  The guide workflow (xKelmoCADGuide.cpp) reads the planner through
// IxPlannerScene; the mirroring both ways is in xKelmoCADMirrors.cpp.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xKelmoCADSources.h"
#include "xToolParams.h"
#include "xCADRuntime.h"
#include "xViewLayout.h"
#include "xSleeveExtrusionCut.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QWidget;
class TCADSectionalViewWidget;
class TCubeIndicator;
class TObject3D;
class TObjectsTreeListWidget;
class TPolyObjectVTK;
class vtkCamera;
class xDocument;
class xObject;
class xVolumeLabel;
class xMeshLabel;
class xPinLabel;
class xVisualObject;
class vtkTransform;
struct xPlannerSceneItem;
class xBoneSegmentationReconstruction;
class xWidget;
class IxPlannerScene;

class xKelmoCAD : public xKelmoCADToolChangeEventSource,
                  public xKelmoCADUndoChangeSource,
                  public xKelmoCADOrientationMenuSource,
                  public xKelmoCADObjectsChangedSource,
                  public xKelmoCADModulEventSource,
                  public IxToolChangeEvent {
 public:
  static xKelmoCAD& Instance();
  ~xKelmoCAD() override;

  xKelmoCAD(const xKelmoCAD&) = delete;
  xKelmoCAD& operator=(const xKelmoCAD&) = delete;

  // ---- the module ---------------------------------------------------------------------------------
  // True between StartModule and StopModule (the view layout exists).
  bool IsCreated() const { return viewLayout != nullptr; }
  // The CAD mode a planner layout type starts: 1 for the guide and tray steps 27, 28, 33 and 34,
  // 3 for the CAD wizards 35 to 52, 4 for the bone segmentation 53, 5 for the tooth segmentation
  // 54, else 0.
  static int GetModeForLayout(int layoutType);
  // The segmentations (modes 4 and 5) keep their own project pair, which the start of any other
  // mode would drop unsaved.
  static bool IsSegmentationMode(int mode) { return mode == 4 || mode == 5; }
  // Whether entering the layout starts the module: every layout with a CAD mode does, the guide
  // and tray steps (mode 1) loading the planner's guide objects on entering (LoadGuideObjects).
  static bool StartsInLayout(int layoutType) { return GetModeForLayout(layoutType) != 0; }
  // Whether the module's tools do the work of the layout it runs in: they do in every layout
  // that starts it, the guide and tray steps' block-out, drawing and handles included (their
  // results go back to the planner on the step's Next).
  bool RunsGuideTools() const { return IsCreated(); }
  // The planner layout the running module serves: the start's, then each step the planner
  // moves to without restarting it; 0 when stopped.
  int GetGuideLayout() const { return IsCreated() ? guideLayout : 0; }
  void SetGuideLayout(int layoutType) { guideLayout = layoutType; }
  // Starts the runtime for the main window in the mode of `layoutType` and returns the view
  // layout; when already started returns the layout it has and does nothing else.  The parent
  // argument is not used (the views' parent is the document's parent widget).
  xViewLayout* StartModule(QWidget* parent, QWidget* mainWindow, int layoutType);
  // Selects tool 0, tells the module's listeners and tears the runtime down; nothing when stopped.
  void StopModule();
  xViewLayout* GetViewLayout() const { return viewLayout; }
  // The document's CAD mode; 0 when stopped.
  int GetMode() const;
  // The parent widget of the CAD views and the document's dialogs (the planner's view host).
  void SetParentWidget(QWidget* parent);
  QWidget* GetParentWidget() const;
  xDocument* GetDocument() const { return document.get(); }
  // Appends the text with a time stamp to the CAD log.
  void Log(const QString& text) const;

  // ---- tools --------------------------------------------------------------------------------------
  // Selects the tool; false when stopped or when the tool refused to start.  `params` (may be
  // null or point to null) is the caller's parameter object, which the tool's checks and widget
  // read (a "MeshLabel", a "Reconstruction" ...) and may mark; it stays the caller's, who deletes
  // it afterwards, and the pointer is left as it is.
  bool SetTool(int toolId, xObject** params = nullptr);
  // The tooth segmentation: the slice views (with the dental-curve view when the planner gave a
  // curve) and tool 61.  False while stopped or without a CT.
  bool StartToothSegmentation();
  int GetCurrentToolId() const;
  xWidget* GetActiveToolWidget() const;
  void SetToolState(int toolId, int state) {}
  // Appends the active tool's parameter objects with their titles; false (list unchanged) when
  // stopped.
  bool AppendActiveToolParameters(xToolParameterList& out) const;
  // The active tool's parameter objects alone (the list is emptied first).
  void GetToolParameters(xToolParameterList& out) const {
    out.clear();
    AppendActiveToolParameters(out);
  }
  // Takes a listener off the input mode's tool changes; false when stopped.
  bool RemoveToolChangeListener(IxToolChangeEvent* listener);

  // ---- the wizard bar -------------------------------------------------------------------------------
  // Advances the shown CAD wizard page as the wizard bar's Next does, but on `branch` (1 to 4: the
  // alternative a step panel's button asks for); nothing until the main window installs its
  // handler.
  void WizardNext(int branch) {
    if (wizardNext) wizardNext(branch);
  }
  void SetWizardNextHandler(std::function<void(int)> handler) { wizardNext = std::move(handler); }
  // Switches the main window to the layout as a wizard step does (the step panels' "Finish Work"
  // asks for the project set-up, 35); nothing without the planner attached.
  void SetLayoutType(int layoutType);
  // The bone segmentation workflow of the document (made when it has none) selected and shown
  // at its step, with the step's tool running (StartBoneSegmentationStepTool).  Null when stopped.
  xBoneSegmentationReconstruction* StartBoneSegmentation();
  // The document's bone segmentation workflow; null when stopped or without one.
  xBoneSegmentationReconstruction* GetBoneSegmentation() const;
  // The tool of the workflow's step: the bone segmentation tool (60) in step 0, the bone graft
  // tool (80) in step 2, none otherwise; a tool already running there is kept.  Returns the
  // active tool id afterwards (0 without a workflow).
  int StartBoneSegmentationStepTool();

  // ---- undo -----------------------------------------------------------------------------------------
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  QString GetUndoText() const;
  QString GetRedoText() const;
  void ClearUndo();

  // ---- listeners of the module's sources --------------------------------------------------------------
  // Adding a listener twice keeps one entry; removing an unknown one does nothing.
  void AddToolChangeListener(IxKelmoCADToolChangeEvent* listener);
  void RemoveToolChangeListener(IxKelmoCADToolChangeEvent* listener);
  void AddUndoChangeListener(IxKelmoCADUndoChangeEvent* listener);
  void RemoveUndoChangeListener(IxKelmoCADUndoChangeEvent* listener);
  // Calls every registered listener (what the module does after a tool switch or an undo change).
  void NotifyToolChanged(int toolId) const;
  void NotifyUndoChanged() const;

  // The tool-change relay (the module as listener of the input mode).
  void OnToolChanging(IxToolChangeEvent*, int, int) override {}
  void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

  // ---- objects of a kind ------------------------------------------------------------------------------
  // The first document object that is a volume label of the kind; null when none (also stopped).
  xVolumeLabel* FindVolumeLabelOfKind(int kind) const;
  bool HasObjectOfKind(int kind) const;
  // Deletes every document object of the kinds for good: no undo step is left that could bring
  // one back, each removal is announced (objects-changed, removed) and the selection keeps the
  // rest.  Nothing when stopped.
  void DeleteObjectsOfKinds(const std::vector<int>& kinds);
  void DeleteObjectsOfKind(int kind) { DeleteObjectsOfKinds({kind}); }
  // Adds the objects of the kind to the end of the selection (no undo).
  void SelectObjectsOfKind(int kind);
  // Shows the objects of the kind and announces each change.
  void ShowObjectsOfKind(int kind);
  // Shows or hides the objects of the kind without announcing it.
  void SetKindVisible(int kind, bool visible);
  // The same, announcing each change; with `restrictToSelection` selected objects keep their
  // visibility.
  void SetKindVisibility(int kind, bool visible, bool restrictToSelection);
  // The tray undercut's (first kind 26 object's) offset-regions colouring on or off, then a
  // render; nothing when that object is missing or no volume label.
  void SetTrayRegionsDisplay(bool on);

  // ---- the contour tool of the guide and tray (xKelmoCADContour.cpp) -----------------------------
  // The active contour tool's point count; -1 when the active tool is no contour tool.
  int GetContourPointCount() const;
  // The active contour tool's generation (tray or guide), the one way the planner's panels make
  // a guide or tray from the drawn contour: under 3 points the warning "At least 3 contour points
  // have to be defined!" and false; false also without such a tool or when it does not generate.
  bool GenerateContourGuide(bool tray);
  // The call run when the user finishes the contour in the view; false without contour tool.
  bool SetContourFinishedCallback(std::function<void()> callback);
  // Empties the active contour tool's contour; false without contour tool.
  bool ResetContour();
  // The first undercut's (kind 25 or 26) thickness colouring against its "ModelId" mesh label on
  // or off (range 2 mm), then a render; the (min, max) of the thickness values, none when the
  // undercut, its model or the values are missing (nothing changes without undercut or model).
  std::optional<std::pair<double, double>> SetUndercutThicknessDisplay(bool on);
  void SetVolumeLabelMode(bool on) {}
  void SetUndercutLabelMode(int mode) {}
  // The wizard's Next: the guide (tray) and its undercut (tray undercut) go back to the planner
  // as its items "Surgical Guide" and "Undercut" ("Tray", "Tray Undercut"), replacing the older
  // ones, in planner coordinates, with the labels' colour, visibility and opacity, disabled, the
  // undercut hidden; the guide loses each pin's sleeve extrusions.  From then on the results
  // count as exported.  Nothing happens without both labels or surfaces, and while the planner's
  // guide tools are in charge (their items are the results already).
  // False only when a pin's sleeve channel could not be cut out of the guide: then nothing goes
  // back (a guide without its drill channel must not pass for the finished one), the planner's
  // items and the module's guide stay as they were, and the results do not count as exported.
  bool UpdateSurgicalGuide() { return ExportGuideResults(false); }
  void UpdateTray() { ExportGuideResults(true); }
  // A new sleeve offset: every pin label tagged with its planner item takes the planner's upper
  // and lower sleeve extrusion again, where it has them (the support stays).
  void OnSleeveOffsetChanged();
  // Re-reads the support diameters into every pin label ("Guides/PIN_SLEEVE_SUPPORT_DIAMETER",
  // default 5 mm, for pins; "IMPLANT_SLEEVE_SUPPORT_DIAMETER", 10 mm, for implants) and rebuilds
  // the supports of the pins (`pins`) or of the implants.
  void SetSleeveSupportDiameters(bool pins);
  // The support sub-label (34) from the pin's fields: a closed cylinder of the support diameter
  // and half its height, from the origin along the direction.
  static void RebuildSleeveSupport(xPinLabel* pin);

  // ---- imports into a reconstruction ------------------------------------------------------------
  // Planner meshes come over in the planner-to-CAD frame (a planner point p of a mesh placed by
  // the actor matrix A lands at h*(A*p) + o) as copies; the labels carry that frame as their
  // transform, their points stay in planner coordinates.  Each needs the running module.
  //
  // Adds an existing CAD object: `direct` adds it at once and appends it to the selection (one
  // undo step "Import Object" with `withUndo`); otherwise the placing tool (23) takes a mesh label
  // and the document stays as it is (other objects are added at once).
  void ImportObject(std::shared_ptr<xVisualObject> object, bool direct, bool withUndo);
  // Every planned implant with its abutment, secondary abutment and secondary scan abutment (or,
  // without one, scan abutment) as labels of kinds 51, 52, 64, 78 (79), named after the implant
  // (FDI numbering when "MainSettings/UseUSToothMap" is set; names that are no US tooth stay).
  // A document that already holds an implant is told so ("Implants have already been
  // imported!") and left alone.  When none of the implants brought over is named with a tooth
  // number, the user is warned that their teeth are to be chosen when adding the reconstruction.
  void ImportImplants(bool withUndo);
  // The planner's teeth merged into one waxup label (kind 75) named "<first> - Waxup" or
  // "<first> - <last> - Waxup"; no teeth with points add nothing.
  void ImportTeethAsWaxup(bool withUndo);
  // A mesh label (new id, not added) from a triangulated copy of the planner mesh with the
  // planner-to-CAD frame after its actor matrix as transform and the mesh's colour; null when the
  // mesh has no points or cells, or when the module has no planner volume.
  std::shared_ptr<xMeshLabel> MeshLabelFromPlannerMesh(const xPlannerSceneItem& mesh, const QString& name,
                                                       int kind) const;
  // The label of MeshLabelFromPlannerMesh from the planner item's own mesh (named after the
  // item), not added; with a registration on the item its export transform takes a CAD point
  // back through the planner frame, undoes the registration there and returns to the CAD frame.
  // Null for an item the planner scene does not list with a usable mesh.
  std::shared_ptr<xMeshLabel> CreateMeshLabelFromPlannerObject(TObject3D* item, int kind) const;
  // The planner-to-CAD transform of the planner scene's volume (h*p + o), inverted with `invert`;
  // false (transform untouched) without planner scene or volume.
  bool MakePlannerToCADTransform(vtkTransform* transform, bool invert) const;

  // ---- guide and tray workflow -----------------------------------------------------------------------
  // The planner scene the guide workflow reads and changes; the planner installs it and keeps it
  // alive (null: the workflow has no planner to talk to).
  void SetPlannerScene(IxPlannerScene* scene) { plannerScene = scene; }
  IxPlannerScene* GetPlannerScene() const { return plannerScene; }
  // Rebuilds the planner's models and its undercut and guide (tray mode: tray undercut and tray)
  // in the document, in the guide frame, tagged with the planner objects they stand for
  // ("KelmoObject", "KelmoPolyObject"); the model whose mesh is `modelMesh`, else the last volume,
  // becomes the selection.  From then on the results count as not exported: leaving the module
  // without export deletes the planner's result items.  While stopped, or without planner scene
  // or volume, nothing happens (and the results keep counting as exported).
  void LoadGuideObjects(TPolyObjectVTK* modelMesh, bool trayMode);
  bool IsTrayMode() const { return trayMode; }
  bool AreGuideResultsExported() const { return guideResultsExported; }

  // The tool property's default, range and step; works whenever the property table exists.
  bool SetPropertyRange(int propertyId, double value, double minimum, double maximum, double step);

  // ---- project -----------------------------------------------------------------------------------------
  // Remembers the folder and name, then writes the CAD project there; false when nothing was
  // written.
  bool SaveProject(const QString& folder, const QString& name);
  // Only remembers the folder and name (the planner's project load); the module opens that
  // project when it is entered.
  void SetProjectPath(const QString& folder, const QString& name);
  void ClearProjectPath() { SetProjectPath(QString(), QString()); }
  bool SaveStoredProject();
  bool LoadStoredProject();
  // Whether the running module holds work that neither a save nor the load of the stored project
  // accounts for (xDocument::HasUnsavedChanges); false when stopped.
  bool HasUnsavedChanges() const;
  QString GetProjectFolder() const { return projectFolder; }
  QString GetProjectName() const { return projectName; }

  // ---- views ---------------------------------------------------------------------------------------------
  void SetViewOrientation(int preset);
  // Background and second gradient colour of both renderers of the CAD 3D view.
  void SetBackgroundColors(const QColor& first, const QColor& second);
  bool CopyPlannerCamera(vtkCamera* camera);
  bool ResetCamera();
  // The rectangle (left, top, width, height) of the CAD views' host that the planner's panels
  // leave free: the view layout's free area (the slice views inside it, the 3D view's scene
  // centred in it) and the orientation cube's corner.  With a width or height not above 0 the
  // free area is forgotten and the window centre becomes (x, y).
  void SetViewWindowCenter(double x, double y, int left, int top, int width, int height);
  // Places the objects tree (250 x 400 at the right edge) and the sectional view panel left of it;
  // on the segmentation pages, whose slice views stand beside the 3D view, the sectional view
  // panel over the tree in the column at the right of the free area.  Run again whenever the
  // panels' parent changes its size.
  void LayoutPanels();
  // The two panels of the reconstruction layouts; null in other layouts and when stopped.
  TObjectsTreeListWidget* GetObjectsTreePanel() const;
  TCADSectionalViewWidget* GetSectionalViewPanel() const;
  // The CAD 3D view, over which the main window's sectional view opens while the module runs;
  // null when stopped.
  QWidget* Get3DViewArea() const;
  // The orientation cube in the corner of the CAD 3D view; null when stopped.
  TCubeIndicator* GetCubeIndicator() const;

  // ---- mirroring between CAD objects and planner objects ----------------------------------------
  // While the guide workflow runs, visibility and opacity stay equal on both sides of a tag, and
  // an undercut, guide, tray undercut or tray object that leaves the document takes its planner
  // item with it.  A change whose source is the main window came from the other side and is not
  // sent back; nothing crosses in the reconstruction layouts.
  //
  // CAD to planner (the notifier's observer calls these).
  void OnObjectPropertyChanged(int property, xObject* object, QObject* source);
  void OnObjectsChanged(int event, int objectId);
  // Planner to CAD: a planner mesh's visibility, and its opacity as a fraction.
  void ForwardMeshVisibility(TPolyObjectVTK* mesh, bool visible, QObject* source);
  void ForwardMeshOpacity(TPolyObjectVTK* mesh, double opacity, QObject* source);
  // Planner to CAD: an implant's centerline visibility, and the implant's opacity as a fraction,
  // reach the centerline sub-labels (43) tagged with the item; an opacity above 0 shows a hidden
  // centerline first, 0 leaves its visibility alone.
  void ForwardCenterlineVisibility(TObject3D* item, bool visible, QObject* source);
  void ForwardCenterlineOpacity(TObject3D* item, double opacity, QObject* source);
  // Planner to CAD: an implant's guide part shown or hidden reaches the guide parts (sleeve
  // support 34, upper and lower extrusion 37, 38) of the pin labels loaded from the implant mesh.
  void ForwardGuidePartVisibility(TPolyObjectVTK* implantMesh, bool visible, QObject* source);
  // The main window: the source of the module's changes of planner objects.
  QWidget* GetMainWindow() const { return mainWindow.data(); }

 private:
  xKelmoCAD();
  void InstallSettingsCallbacks();
  // The slice views' records from the planner scene's CT and panoramic curve: a copy of the
  // voxels the runtime owns (the document's teardown deletes both records), so that the planner
  // may crop, replace or close its volume while the module runs.  No curve: no curve record, and
  // the curve views stay empty.  Without planner scene or volume the slots stay as they are.
  void FillSliceRecords();
  bool ExportGuideResults(bool tray);
  // Notes the planner item whose twin the held outline was drawn on (none when it was drawn on a
  // volume the planner does not hold).
  void NoteHeldContourItem();
  // Each pin label's lower and upper sleeve extrusion, where it has both.
  std::vector<xSleeveExtrusion> SleeveExtrusionsOfPins() const;
  // The CAD project file pair of the document in the folder under the name; false when nothing
  // was written or read.
  bool WriteProjectFiles(const QString& folder, const QString& name);
  bool ReadProjectFiles(const QString& folder, const QString& name);

  std::shared_ptr<xDocument> document;
  xViewLayout* viewLayout = nullptr;
  // Watched like the views' parent: a dialog parented to a main window that went would crash.
  QPointer<QWidget> mainWindow;
  // The views' parent, watched: the module outlives the main windows that set it.
  QPointer<QWidget> parentWidget;
  IxPlannerScene* plannerScene = nullptr;
  bool guideResultsExported = true;
  // The planner's guide and tray items the last load took over: leaving without export keeps
  // them as they were.
  std::vector<TObject3D*> loadedResults;
  // The planner block-out the outline held at the last stop was drawn on (through its CAD twin);
  // the next load that rebuilds it gives that outline to the rebuilt twin.
  QPointer<QObject> heldContourItem;
  int guideLayout = 0;
  bool trayMode = false;
  bool objectsMirrorSuppressed = false;
  bool propertyMirrorSuppressed = false;
  // Children of the CAD 3D view's widget; on the segmentation pages of the views' host, in a
  // column of their own (panelColumn, host coordinates) that the views leave free.  The teardown
  // deletes them.
  QPointer<TObjectsTreeListWidget> objectsTree;
  QPointer<TCADSectionalViewWidget> sectionalView;
  bool panelsApart = false;
  QRect panelColumn;
  QPointer<TCubeIndicator> cubeIndicator;
  QString projectFolder;
  QString projectName;
  std::function<void(int)> wizardNext;
};
