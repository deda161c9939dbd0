#pragma once
// TItem3DCollection: the planner's collection of 3D planning items: implants and every other
// placed mesh (fixation pins, library teeth, the tray handle, scans and imported models), nerve
// canals, panoramic curves, tooth markers, the multi-object selection, the sphere probe, the fly
// camera and the thin slabs.  The main window owns exactly one; views, toolbars and panels reach
// it through the main window (TPlannerServices::GetItem3DCollection).
//
// Its work is split over a few files:
//   TItem3DCollection.cpp          construction, creation by kind, panoramic curves, lookups
//   TItem3DCollectionDisplay.cpp   bulk display operations and DrawAll (implant cuts on threads)
//   TItem3DCollectionChecks.cpp    the warning recount: collisions, nerves, orientation
//   TItem3DCollectionMouse.cpp     mouse dispatch and confirmed deletion
//   TItem3DCollectionPlacement.cpp implants, pins, teeth and the tray handle placed at a point
//   TItem3DCollectionTeeth.cpp     the tooth selection dialog
//   TItem3DCollectionSculpt.cpp    cutting mesh objects with the sculpting polygon
//
// Object kinds (TObjectType): 7 nerve, 8 implant, 9 panoramic curve, 12 fly camera, 13 thin slab,
// 27 tooth marker, 29/30 surface models, 32 library tooth or tray part, 33 model, 35 selection,
// 37 sphere probe.  A "real implant" is kind 8, not deleted, IMPLANT_TYPE 0.
//
// TItem3DCollection export writers (ExportObjectsToSTL, WriteOBJ, ExportToTempFile,
// WriteGuideOBJ, ExportGuideParts, ExportImplantsTXT), TExportGuide, SaveStlFile: whole: patient
// millimetres, C-locale numbers, the overwrite question reset per command; the registration data
// come from the layout manager through TPlannerServices::GetScanRegistration. They live with the
// collection (not in planner/tools/export/) because the collection's own callers (temporary
// files, the object export) sit below vl_tools; the older ExportToTempFile(mesh, placement,
// reference, file, format) of the object export and the registration files stays beside the new
// form.
//
// TItem3DCollection::ExportReportData: the whole pass into the data folder's
// "implantReport.xml", reached by the main toolbar's "Implant Report" entries (Reports and Save
// menus, the finish panel's report button) with a progress dialog; it logs that the PDF report
// is not available yet (the report settings dialog, composer and printing are later work); the
// 3D window's capture mark is not kept (the render window has none); REF_PHYSICIAN is the
// volume's referring-physician text.
//
// @sa TObject3DCollection, TImplant, TNerve, TCPRCurve, TObject3DSelection

#include "TObject3DCollection.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

class CXml;
class QDialog;
class QProgressBar;
class QRect;
class QImage;
class QPolygonF;
class TCPRCurve;
class TCurveSource;
class TImplant;
class TNerve;
class TPresenter2D;
class TObject3DSelection;
class TToothMarker;
class TToothSelectionForm;
class TVLMaxillaMandible;
class TWidget2D;
class vtkActor;
class vtkMatrix4x4;
class vtkPolyData;
class TPolyObjectVTK;

class TItem3DCollection : public TObject3DCollection {
  Q_OBJECT

 public:
  // Interaction modes of the 3D collection (what the next click creates).
  static constexpr int kModeCPRCurve = 5;
  static constexpr int kModeNerve = 6;
  static constexpr int kModeImplant = 7;
  static constexpr int kModeThinSlab = 8;
  static constexpr int kModeFlyCamera = 9;
  static constexpr int kModeTooth = 11;
  static constexpr int kModePin = 13;

  TItem3DCollection();
  ~TItem3DCollection() override;

  // ---- overrides of TObject3DCollection --------------------------------------------------------
  void SetMode(int mode) override;
  void LoadFromXML(CXml* store, QString prefix) override;
  bool SelectItem(TObject3D* item, int mode) override;
  void ClearMode() override;  // the refresh: DeleteInvalidItems, items leave editing, base
  TObject3D* AddObject(TObjectType type, int subType) override;
  TObject3DCollection* ItemMouseMove(QMouseEvent* event, TWidget2D* widget) override;
  TObject3DCollection* ItemMousePress(QMouseEvent* event, TWidget2D* widget, int flag) override;
  TObject3DCollection* ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int flag) override;
  void DrawAll(TWidget2D* widget) override;
  // New virtual: deletes the item at the index without force; a library tooth takes its tooth
  // marker along; a deletion reruns the warning recount.  Whether the item was deleted.
  virtual bool DeleteItemAndRecheck(int index);
  // Base deletion; an item that goes for good (forced, or a kind not kept for undo) first drops
  // out of the collection's own references (main implant, selection object, draw list).
  bool DeleteItemIndex(int index, int forceDelete) override;

  // ---- construction and naming -----------------------------------------------------------------
  // The base name when no item has it, else base + 1, 2, ... (the first free one).
  void SetUniqueName(TObject3D* item, const QString& base);

  // ---- creation --------------------------------------------------------------------------------
  TCPRCurve* CreateCPRCurve(const QString& name);
  TImplant* CreateImplant(int implantType, bool makeActive);
  TToothMarker* CreateToothMarker();
  TCPRCurve* AutoCreateCPR(TWidget2D* view);

  // ---- panoramic curves ------------------------------------------------------------------------
  TCPRCurve* GetCurrentCPR() const;
  const TCurveSource* GetCurrentCPRSource() const;
  // (0, length in mm); (0, 0) without a current curve.
  void GetCurrentCPRLengthRange(double out[2]) const;
  bool IsCurrentCPRMaxilla() const;
  void SetCurrentCPR(TCPRCurve* curve);
  void HideCPRCurves();
  int DeleteCurrentCPR(bool selectNext);
  void DeleteIfIncomplete(TObject3D* item);
  void DeleteInvalidItems();

  // ---- lookups and counters --------------------------------------------------------------------
  TToothMarker* FindToothMarker(const QString& name) const;
  TNerve* FindNerveByActor(vtkActor* actor) const;
  TImplant* FindImplantByPart(vtkActor* actor, int* part) const;
  TImplant* GetViewAlignedImplant(int clear);
  TNerve* GetWizardNerve() const;
  TNerve* ActivateWizardNerve();
  int IsActiveThinSlabEditing() const;
  // The orientation reference exists and is not deleted: an implant deleted for undo stays alive
  // (an undo brings it back as the reference) but is no reference meanwhile.
  bool HasMainImplant() const;
  bool HasGuideParts() const;
  bool HasModelTools() const;
  bool HasSleeves() const;
  // "Sleeve Parameters are not set!" is shown once while this stays set.
  bool IsSleeveWarningShown() const { return sleeveWarningShown; }
  void SetSleeveWarningShown(bool on) { sleeveWarningShown = on; }
  int CountImplantMeshes(bool pins) const;
  int CountItems(int type, bool alsoSubType) const;
  int CountModels(bool visibleOnly) const;
  bool FindNeighbourImplants(TImplant* implant, TImplant** nearest, TImplant** opposite) const;
  int FindImplantNearPoint(const double point[3], double origin[3], double up[3]) const;

  // ---- selection -------------------------------------------------------------------------------
  void ToggleInSelection(TObject3D* object);
  void ClearSelection();
  // The selection object (kind 35) of the item table, added by AddObject(35, 0) (every project
  // load adds one); null while the table holds none.
  TObject3DSelection* GetSelectionObject() const;

  // ---- implant checks and warnings -------------------------------------------------------------
  // movedImplant: the implant being dragged (its tests run without message boxes) or null.
  void CheckCollisions(TImplant* movedImplant, int noRedraw);
  // While one lives, CheckCollisions only notes that a recount is due; the last one to go runs
  // that recount once (with a redraw when any asked for one).  For changes of many objects at
  // once, each of which would recount all implants.  A caller that redraws every view itself
  // right after passes callerRedraws, and the recount it runs draws nothing.
  class CollisionCheckBatch {
   public:
    explicit CollisionCheckBatch(TItem3DCollection* collection, bool callerRedraws = false);
    ~CollisionCheckBatch();
    CollisionCheckBatch(const CollisionCheckBatch&) = delete;
    CollisionCheckBatch& operator=(const CollisionCheckBatch&) = delete;

   private:
    QPointer<TItem3DCollection> collection;
    bool callerRedraws = false;
  };
  void UpdateSecurityZones(bool remove);
  void SetMaxOrientationDeviation(double degrees);
  double GetMaxOrientationDeviation() const { return maxOrientationDeviation; }
  void SetMainImplant(TImplant* implant);
  // Null while HasMainImplant is false.
  TImplant* GetMainImplant() const;
  double GetOrientationDeviation(TImplant* implant);
  void GetDefaultImplantDirection(double out[3]);
  bool IsOrientationWithinLimit(double degrees) const;
  void CheckOrientationOnRelease(TImplant* implant);
  bool AllImplantsHaveToothNumbers() const;
  // The next real implant (no pin) without a tooth number after `after` in placement order,
  // going round to the first; null when every one has its number.
  TImplant* NextImplantWithoutToothNumber(const TImplant* after) const;
  // The real implant whose tooth-number label in the 3D view covers the display point (VTK
  // display pixels), the one drawn last first; null when none does.
  TImplant* FindImplantByToothLabel(int x, int y) const;
  void WarnOldSurgicalGuide();

  // ---- display operations ----------------------------------------------------------------------
  void SaveVisibility();
  void RestoreVisibility();
  void ShowImplantsOnly(bool visible, bool parts);
  void SetImplantsAndNervesVisible(bool visible);
  void SetToothMarkersVisible(bool visible);
  void SetToothMarkers(bool show);
  void SetModelColorMaps(bool on);
  void ShowSleeves(bool build);
  void ShowGuideParts(bool build, bool second);
  void ShowModelTools(bool build, bool second);
  void EnableTeeth(bool on);
  void DisableTeeth();
  void EnableImplantsOrPins(bool on, bool pins);
  void SetShadingMode(bool flat);
  void SetWireframeMode(bool on);
  void SetCPRThinSlab(int mode);
  void SetMPRThinSlabs(bool on);
  void SetNerveStepDistance(int distance);
  void SetNerveDiameter(double diameter);
  void SetBoneAnalysis(bool on);
  int GetBoneAnalysis() const { return boneAnalysis; }
  void UpdateBoneDensityParams();
  void SetGenericImplantDiameter(double diameter);
  void ShiftImplants(const double offset[3]);
  void DropImplantScreenshots();
  void DropSliceCuts();
  void SetNaviButtonsOption(int value);
  void SetReportSettings(const double first[2], const double second[2], const double third[2],
                         const double integers[2], const QString& text, const QColor& colour);
  // The seven report picture sizes in printer pixels (panoramic, cross section, density graph,
  // 3D view, screen capture, scout, CPR), the printer resolution, the 3D template and the 3D
  // background colour: the panoramic size stays here, the implants get the cross-section,
  // density-graph and 3D sizes, template and colour.
  void SetReportImageSizes(const QSizeF sizes[7], int resolution, const QString& templateName,
                           const QColor& colour);
  static bool LessByNameNumber(const TObject3D* a, const TObject3D* b);
  static bool LessByName(const TObject3D* a, const TObject3D* b);
  int AskGuideExportKind();

  // ---- mouse dispatch, placement and deletion --------------------------------------------------
  TObject3DCollection* DeleteWithConfirmation(TObject3D* item, QMouseEvent* event,
                                              TWidget2D* view);
  // A null direction means the default implant direction.
  TImplant* AddImplantAtPoint(const double point[3], const double* direction);
  TImplant* AddPinAtPoint(const double point[3]);
  TImplant* AddToothAtPoint(const double* point, const QString& name, bool offsetPoint,
                            bool markerOnly);
  TImplant* AddTrayHandle(const double point[3], int withRetention);
  // Among the shown implants that follow the cross sections, the one whose origin is nearest to
  // the point: 0 when there is none, 1 for an implant, 2 for a fixation pin, with its origin and
  // axis.  The section normal is passed for the caller's frame; nearness is by the origin alone.
  int FindFollowingImplant(const double point[3], const double normal[3], double origin[3],
                           double axis[3]);
  void StoreImplantOrigins();
  void MoveSelectedImplants(const double offset[3]);

  // ---- sculpting cut ----------------------------------------------------------------------------
  // Cuts every visible item of sub kind 33 that is not of kind 32 (implants and placed meshes,
  // not library teeth or the tray handle) along the prism the polygon sweeps in the 3D view's
  // viewing direction: the polygon in pixels of the 3D view (x right, y down), three or more
  // points.  A closed mesh loses the prism by a mesh boolean (through the temporary model
  // "sculpt_test"), an open one the part inside the polygon.  Each object whose cut succeeded
  // is written to a new STL file in the data folder's "tmp/sculpt/" and reloaded from it, each
  // in its own undo step "Cut Scan"; its world placement stays.  Nothing without the 3D view.
  void CutObjectsWithSculptingPolygon(const QPolygonF& polygon);
  // A scan whose mesh was cut in place: the mesh goes to a new STL file in "tmp/sculpt/" and
  // becomes the object's mesh file, its world placement kept.  False when nothing was written
  // or the reload failed (reported).
  bool SaveCutScan(TImplant* object);

  // ---- export ----------------------------------------------------------------------------------
  // Writes the mesh, placed by the actor's matrix (the mesh's own actor when null), in the
  // coordinate system of the reference (the inverse of a reference object's actor matrix; null:
  // world) and in patient millimetres (model units times the smallest spacing plus the volume's
  // offset), to the file as "stl" (binary), "ascii stl", "obj" or "ply" (case ignored).  An OBJ
  // with a texture file keeps the mesh's texture coordinates and gets the picture beside it as
  // the file name followed by ".jpg" (converted to JPEG when it is another picture).
  // The file is written beside the target and renamed over it: a failed export leaves no partial
  // file and an existing one as it was.  False with an error message on any failure.
  bool ExportToTempFile(TPolyObjectVTK* mesh, vtkActor* placement, vtkMatrix4x4* reference,
                        const QString& file, const QString& format,
                        const QString& textureFile = QString());

  // ---- mesh file writers (TItem3DCollectionMeshWriters.cpp, TItem3DCollectionTempFile.cpp) ------
  // Every file is in patient millimetres: model coordinates times the smallest voxel spacing plus
  // the volume's offset.
  //
  // Mesh i placed by actor i (the lists are of equal length; neither is owned), merged in list
  // order, triangulated (vertices and lines dropped) and written as one binary or ASCII STL.
  // Placement: the actor's matrix, or its user matrix alone with useUserMatrix (an actor without
  // one is reported as "error matrix" and left out); in the project-manager layout (26) or with
  // exportCoordinateMode not 0 the meshes go into the frame of referenceMatrix (null: the layout's
  // user matrix), turned by 180 degrees about Y first while turnGuideForPrinting is set.  With
  // overwriteMode 1 an existing target asks "Overwrite existing files?" once; the answer holds
  // (0 write, 2 skip) until a caller sets the mode again.  True when a file was written.
  bool ExportObjectsToSTL(const QString& path, const std::vector<vtkActor*>& actors,
                          const std::vector<vtkPolyData*>& meshes, int ascii, int useUserMatrix,
                          vtkMatrix4x4* referenceMatrix);
  // Appends the mesh, placed by the actor (and in the layout's user frame in the project-manager
  // layout), to the open OBJ text file: points, normals, texture coordinates, the group line
  // "g grp<idStart>" and the cells with indices from idStart; idStart grows by the point count.
  // Numbers are written with a decimal point whatever the locale.
  void WriteOBJ(vtkActor* actor, vtkPolyData* mesh, FILE* file, int& idStart);
  // The mesh written to a new numbered file "<data folder>tmp/<i><nameSuffix>.stl" (".obj" with a
  // texture, the picture copied beside it as <file>.jpg) or to forcedPath.  The STL goes into the
  // registered frame of the object (exportCoordinateMode 1) or of exportReferenceObject (2).  A
  // null actor stands for identity placement.  It always writes, whatever the overwrite answer of
  // an earlier export: the path written, or empty when nothing could be written.
  QString ExportToTempFile(const QString& nameSuffix, vtkPolyData* mesh, vtkActor* actor,
                           const QString& textureFile, TImplant* object, const QString& forcedPath);

  // ---- guide OBJ (TItem3DCollectionGuideOBJ.cpp) -----------------------------------------------
  // The guide for milling: every implant's guide part built in its extrusion kind, the header and
  // one cylinder-cut line per implant (with its sleeve line when it has a sleeve), then the shown
  // meshes of the imported objects (and of the implants with includeImplants).  filterObject, when
  // given, limits lines and meshes to that object.  False (reported) when the file cannot be
  // written.
  bool WriteGuideOBJ(const QString& path, int includeImplants, TObject3D* filterObject);

  // ---- manufacturing part set (TItem3DCollectionPartSet.cpp) ------------------------------------
  // Mode 2: one STL per part family (base + "_ImplantsAndPins.stl", ...), then every shown
  // object (nerves, imported objects, implants; pins in mode 1) to base + "_" + its name (+ "_waxup" /
  // "_implant") + ".stl", a taken name getting one more "_" each time.  Mode 1: the object files
  // alone.  Mode 3: one file per object and family (base + "_" + name + a singular suffix), then
  // the object files.  Object names are made safe for file names first.  Returns how many files
  // had something to write (0: nothing shown to export).  With wholePath (modes 1 and 2) the
  // object files' meshes are also written together into that one file, the one the user named.
  int ExportGuideParts(const QString& base, int mode, int originalMesh, int withAbutments,
                       int ascii, const QString& wholePath = QString());
  // A name with every character that a file name cannot hold (separators, drive colons, wildcards,
  // controls) replaced by "_"; "." and ".." become "_".
  static QString SafeFileNamePart(const QString& name);

  // ---- implants text (TItem3DCollectionImplantsTXT.cpp) -----------------------------------------
  // The patient section and one "[Implant100<tooth>]" section per implant (no pins, no deleted
  // ones) with sizes, the contact point of its axis with the reference plane 29.5 mm above the
  // scan frame's origin, its direction and crestal distance, numbers with ten decimals and a
  // decimal comma.  Written to a file beside the target and renamed over it.  An implant whose
  // axis runs parallel to the plane is left out and named in the returned warning text.  False,
  // with the message in *error, when the file could not be written (an existing file stays).
  bool ExportImplantsTXT(const QString& path, QString* warning = nullptr, QString* error = nullptr);

  // Export state shared by the writers and the export commands.
  // 0 write without asking, 1 ask once when a target exists, 2 write nothing.
  int overwriteMode = 1;
  // Every STL file ExportObjectsToSTL wrote, in order, since an export command last cleared it:
  // the commands tell the user what they wrote.
  QStringList writtenFiles;
  // 0 volume coordinates, 1 the exported object's registered frame, 2 exportReferenceObject's.
  int exportCoordinateMode = 0;
  // The object picked in the 3D view for mode 2; cleared when it is destroyed.
  QPointer<TImplant> exportReferenceObject;
  // 1 turns every mesh by 180 degrees about Y in the registered-frame case (guides printed from a
  // maxilla plan).
  int turnGuideForPrinting = 0;

  // ---- implant report data (TItem3DCollectionReport.cpp) ----------------------------------------
  // The whole report pass: every implant's and pin's record, the panoramic picture, the 3D
  // overviews and the planning scheme into "implantReport.xml" in the planner's data folder; the
  // 3D view comes back as it was (its camera direction aside).  Progress (0..100) goes to the bar
  // when one is given.  The path written, empty when the file could not be saved (reported).
  QString ExportReportData(QProgressBar* progressBar = nullptr);
  // CPR_IMAGE under the prefix: the shown panoramic curve's image at the first report size with a
  // 5 mm slab, nerves and implants drawn on it; nothing without a shown curve.
  void ExportPanoramicImage(CXml* store, const QString& prefix);
  // FRONTAL, OCCUSAL, RIGHT, LEFT and the planning scheme with the implants' and pins' positions;
  // nothing without the main window's 3D view.
  void ExportOverviewImages(CXml* store, const QString& prefix, int jaw,
                            const std::vector<TImplant*>& implants,
                            const std::vector<TImplant*>& pins);
  // The implants (names read as integers, ascending; a name that is no number counts as 0) and
  // the fixation pins (names as text) the report holds: live objects of kind 8, no registration
  // objects.
  void CollectReportItems(std::vector<TImplant*>& implants, std::vector<TImplant*>& pins) const;
  // True when the first planned implant (kind 8, not deleted, implant type 0) has a sleeve mesh.
  bool FirstImplantHasSleeve() const;
  // The parallel-scale factor of the report's 3D pictures: X / H x ((100 - zoom) / 100 + 0.5).
  static double ReportZoomFactor(double extentX, int windowHeight, double zoom);
  // The 3D pane's geometry for the pass: 900 : 850, never larger, the top-left corner kept.
  static QRect ReportWindowGeometry(const QRect& geometry);
  // The CPR report export's "Export 3D Objects": while set, SaveReportObjects appends the objects
  // drawn on each report picture; off (the default) the pictures go alone.
  void SetExportObjects(bool on) { exportObjects = on; }
  bool GetExportObjects() const { return exportObjects; }
  // Only with the export-objects flag: every live implant-like item (kinds 8, 29, 30, 32) and
  // nerve (kind 7) appends its object record for the presenter's picture under the prefix, owner
  // index `image`.
  void SaveReportObjects(CXml* store, const QString& objectsPrefix, TPresenter2D* presenter, int image);

  // ---- tooth selection dialog ------------------------------------------------------------------
  void ShowToothSelectionDialog();
  QDialog* GetToothDialog() const;
  TVLMaxillaMandible* GetToothChart() const;
  QStringList GetSelectedTeeth() const { return selectedTeeth; }

  // ---- state read by the main window and tests -------------------------------------------------
  bool IsPlacementPending() const { return placementPending; }
  // What the implant placement in a slice view asks of the user next (the first click: the
  // implant's centre; the second: towards its apex), with the implant's name.
  QString PlacementHint() const;
  void GetPlacementStart(double out[2]) const;
  int GetSkippedReleases() const { return skippedReleases; }
  bool IsLoading() const { return loading; }
  QString GetNextName() const { return nextName; }
  int GetCurvesCreated() const { return curvesCreated; }
  int GetImplantCounter() const { return implantCounter; }
  void GetImplantShift(double out[3]) const;
  // vtkMultiThreader runs of the last DrawAll (0: everything on the GUI thread).
  int GetLastDrawThreadRuns() const { return lastDrawThreadRuns; }

 public slots:
  void acceptToothSelectionDlg();

 private:
  // The DrawAll work: slice cuts of the draw list's share [begin, end) on one thread; the filled
  // cuts of that share into the thread's own image.
  void CutRange(int begin, int end);
  void FillRange(int begin, int end, QImage* buffer);
  // The draw list's filled part sections for a slab view (image size width x height) on worker
  // threads, one implant per work item, joined before returning.
  void ComputePartSections(TWidget2D* view, int width, int height);
  void DrawOverlayOnSurface(TWidget2D* view);
  void DrawPlacementGuide(TWidget2D* view);
  // Creation by kind (null when the table is full).
  TNerve* CreateNerve();
  TObject3D* FindOrCreateFlyCamera();
  TObject3D* FindOrCreateThinSlab(int subType);
  void LinkToPanoramicView(TCPRCurve* curve, TWidget2D* view);
  // Whether the item is (still) in the table; compares the address only.
  bool Holds(const TObject3D* item) const;
  // A real implant: kind 8, not deleted, IMPLANT_TYPE 0; else null.
  static TImplant* AsRealImplant(TObject3D* item);
  // A fixation pin: its mesh file names one, or it has the pin sub kind.
  static bool IsPin(TImplant* implant);
  TImplant* FirstRealImplant() const;
  // The tooth dialog, built with the collection and destroyed with it.
  void BuildToothDialog();
  void DestroyToothDialog();
  // After a real implant was deleted from a view: a silent warning recount and a redraw.
  void RecheckAfterDeletion(TImplant* deleted);

  int curvesCreated = 0;
  int nerveCounter = 0;
  int implantCounter = 0;
  double defaultImplantDirection[3] = {0, 0, 1};
  bool mainImplantSet = false;
  bool sleeveWarningShown = false;
  // CollisionCheckBatch: how many live, and the recount they hold back (-1 none, else noRedraw).
  int collisionBatchDepth = 0;
  int pendingCollisionCheck = -1;
  double placementStart[2] = {0, 0};
  bool placementPending = false;
  // The view of the first placement click: placementStart is in its pixels.
  QPointer<QObject> placementView;
  TImplant* mainImplant = nullptr;
  double maxOrientationDeviation = 10.0;
  int boneAnalysis = 0;
  int skippedReleases = 0;
  double reportSizes[2] = {100.0, 100.0};
  int reportIntegers[2] = {0, 0};
  QString reportText;
  QColor reportColour;
  bool exportObjects = false;
  QString nextName;
  QStringList selectedTeeth;
  // Parented to the main window, which may destroy it first.
  QPointer<QDialog> toothDialog;
  std::unique_ptr<TToothSelectionForm> toothDialogForm;
  std::unique_ptr<TVLMaxillaMandible> toothChart;
  double implantShift[3] = {0, 0, 0};
  bool loading = false;
  std::vector<TImplant*> drawList;
  TWidget2D* drawTarget = nullptr;
  // Owned by the item table once added (AddObject(35, 0)); null until then.
  TObject3DSelection* selectionObject = nullptr;
  // Set while ClearMode runs (a curve that finishes there calls it again) and while
  // SetCurrentCPR puts the other curves away (which is no end of the creation): ClearMode then
  // does nothing.
  bool refreshing = false;
  int lastDrawThreadRuns = 0;
  // Clears the main implant when that implant is destroyed (a load, a forced deletion), so the
  // reference never points at a dead object.
  QMetaObject::Connection mainImplantWatch;
};
