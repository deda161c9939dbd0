#pragma once
// TImplant: the planning object of kind 8 that stands for everything in the plan shown as a
// placed surface mesh with attached parts: implants from the library, parametric implants,
// fixation pins (file name containing "fixation_pin") and surface objects (IMPLANT_TYPE 1:
// registration scans, library teeth, the tray handle, imported models).
//
// The object owns its implant mesh (TImplantVTK, "implantHandle" in messages) and up to ten
// part meshes that follow it as rigid bodies: abutment, healing cap (also the secondary scan
// abutment), model analogue, scan abutment, secondary abutment, sleeve, sleeve shape, guide part,
// model tool and the safety zone.  Every part is rebuilt from scratch when its file or its
// parameters change and re-placed, never rebuilt, when the implant moves (SetPosition).
//
// Geometry (model units throughout; millimetres only where a name says Mm or the comment says
// so):
//  - origin (GetOrigin, SetPosition, the ORIGIN key): the centre of the implant body.  The
//    implant mesh keeps its platform at its object-space origin (TImplantVTK), so the mesh's
//    actor position is the platform point and the origin lies half the length below it;
//  - first axis (NORMAL): from the apex towards the platform (coronal end); second axis (VIEWUP)
//    perpendicular to it;
//  - platform point: origin + first axis x length / 2;
//  - every part is aligned to the implant's two axes and placed on the first axis at a distance
//    from the connection point (platform point - implant connection height along the axis).
//
// Warnings (TImplantChecks.cpp, TImplantNerve.cpp): CheckCollision and CheckNerveDistance are
// mesh-against-mesh contact tests; the distances are built into the meshes (the safety zone is
// wider and longer than the implant by "Security_Zone_Size", the nerve's warning tube has the
// nerve radius plus the warning distance).  The collection's recount resets every implant
// (ResetSleeveColor) and then runs the tests; the warned flag carries one pass of memory so
// that a lasting contact shows its warning box only once.  An implant wholly inside another
// counts as touching (a containment test backs the contact test).
//
// Slice cuts (TImplantDrawing.cpp): ComputeSliceCuts and FillSliceCuts run on worker threads of
// the collection's DrawAll, one implant per thread at a time.  They touch only this implant's
// own meshes and plain data (the part colours are kept in plain fields for them); the view is
// read only through its const plane getters (TWidget2D::GetOrigin / GetNormal copy the
// provider's plain plane values, which nothing changes while DrawAll blocks the GUI thread) and
// by TPolyObjectVTK::FillCut's own thread-safe mapping.  DrawSliceOutlines runs on the GUI
// thread.
//
// Context menu, library editing, the angle dialog and the object export: TImplantMenu.cpp,
// TImplantEditing.cpp, TImplantAngleDialog.cpp and TImplantObjectExport.cpp; bone density
// along the implant: TImplantBoneDensity.cpp on TBoneDensity; 2D drawing
// (TImplantViewDrawing.cpp): DrawSender paints the decorations over the outlines; slab views get
// the filled part sections of TImplantPartSections.cpp; the report records, their pictures and
// the cached implant picture: TImplantReport.cpp and TImplantReportImages.cpp.
//
// The 2D mouse (TImplantMouse.cpp): the hotspot moves the implant, the rotate handles (the ring
// of surface objects) turn it, CTRL moves a surface object's pivot, the info box is dragged; the
// navigation buttons unfold around the hotspot on hover and nudge, resize and turn it
// (TImplantNavigation.cpp).  Every drag or click is one undo step.
//
// Left for later work on the implant (state is kept where callers already set it): what the CAD
// module asks of it.
//
// TImplant: what the 3D item collection needs: a mesh from an STL file (an OFF file through
// TOffMeshReader's copy in the data folder's tmp/) or the parametric implant, placement,
// orientation, moves, resizing and rotations with the part-distance table, the surface objects'
// box widget, the collision and nerve checks, slice cuts in the plane views, the five file parts
// with their builders, colours and opacities, the export mesh, the picked part, the parametric
// abutment (with "AutoCreateAbutments"), the sleeve, sleeve shape, guide part (every part mode)
// and model tool from their parametric meshes with the data of the guide-tool library's four
// stores (reached through the planner services) or the setters, the drill length's sleeve
// offset, the sleeve depth probe against the collision model (through
// vtkCollisionDetectionFilter2: our collision filter, finding every touching cell on the model's
// kept box tree) with the automatic drill length, and the project keys (all of the implant's
// keys with the embedded mesh, texture and part files, the tooth's scale and a guide's voxel
// volume; the volume's smoothing, transforms and protection mask are kept on the implant, not on
// the mesh, which has no fields for them yet); the selection (colours, box tool unless a render
// runs, value label, navigation buttons, the guide view's sleeve shape or sleeve annotation in
// the 3D view, the tooth naming); the placement between two points turns its up vector with the
// panoramic sections, the click placement (PlaceAtPoint, the 2D mouse's first click) sets the
// info box at the apex, centres the cursor and shows the
// panel's parts; a tooth's drag turn starts from its recorded pose; the context menu by kind
// (colour, export, matching and view alignment of surface objects, tooth naming, alignment to
// another implant or its prosthetic axis as one undo step, library editing through the main
// window's library dialog, the conic diameter for one or every parametric implant, the
// bone-analysis switch, the angle dialog and the flat and wireframe toggles after it), the angle
// dialog on the dental coordinate and the object export (file, the filter's format: binary or
// ASCII STL, OBJ with its texture as JPEG, patient millimetres; own, scan or picked reference
// frame); the alignment to a prosthetic axis takes the axis the 2D drawing shows
// (GetProstheticAxisPoints); the bone-density analysis (TBoneDensity: cells, statistics in an
// info box the implant makes for them, CSV export, cells in the 2D views, the profile graph, the
// properties dialog showBoneDensityDialog; nothing calls the graph before the report does); the
// 2D drawing (DrawSender: the placement preview, axes, info box with leader line, hotspot,
// rotate handles, the surface objects' pivot and rotation ring, the running rotation, the
// navigation buttons placed around the hotspot; the panoramic layout's exception is not built)
// and the slab views' filled part sections (ComputePartSections on the collection's worker
// threads, PaintPartSections on the GUI thread; panoramic slabs keep the mesh's slice mask); the
// report records (CreateReportRecord, pins CreateReportImages: names, size and abutment texts,
// the drill-mount keys under "MainSettings"/"EditionLab", the short abutment text under
// "EditionClinic", three cross sections and the tangent view along the shown curve, the 3D view
// picture, both density graphs, the implant picture) and view object records (SavePolyToXML),
// the cached implant picture (GetImplantScreenshot; in report capture a stand-in implant upright
// at the origin with its sleeve and sleeve annotation, deleted after the picture); the 2D mouse
// (TImplantMouse.cpp: hit test, move, handle rotation about the drawn rotation origin, the
// surface objects' ring and CTRL pivot, the info-box drag, the hover with its cursors and status
// texts, one undo step per drag, the 3D view's full-quality render held back while it goes on)
// and the navigation buttons' slots (TImplantNavigation.cpp: arrows, size steps through the
// same-manufacturer list with TImplantLibraryAccess::ResolveSiblingFile (a parametric catalogue
// size without file gives its length), parametric length, tooth scale, slider, cross-section
// centring on the control collection's coordinate system, the preview panel); after a drag or a
// button step the ruler's implant measure is drawn again (RefreshImplantMeasurement).
//
// The member functions are grouped by the file that implements them, one heading per file;
// the nested types and constants come first and the data members last, in construction order.
//
// @sa TItem3D, TImplantVTK, TImplantCollisionZoneVTK, TItem3DCollection, TNerve

#include "TItem3D.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QImage;
class QMenu;
class QMouseEvent;
class CXml;
class TPresenter2D;
class QPoint;
class QSettings;
class TBoneDensity;
class TCurveVTK;
class Ui_setImplantAngleDlg;
class TNerve;
class TPolyObjectVTK;
class TImplantVTK;
class TSectionRaster;
class TViewAnnotation;
struct TCutImageFrame;
struct TImplantShape;
class TWidget2D;
class TWidget3D;
class vtkActor;
class vtkImageData;
class vtkMatrix4x4;
class vtkProp;
class vtkBoxWidget2;
class vtkRenderer;
class xMarker;

class TImplant : public TItem3D {
  Q_OBJECT

  // ==== Nested types and constants ==============================================================
 public:
  // Part slots.  The first five are the file-based parts; the order is the drawing order of the
  // section outlines (the implant body is drawn last).
  enum PartSlot : int {
    kAbutment = 0,
    kHealingCap,
    kAnalog,
    kScanAbutment,
    kSecondaryAbutment,
    kSleeveShape,
    kGuide,
    kModelTool,
    kSafetyZone,
    kSleeve,
    kPartCount
  };
  static constexpr int kFilePartCount = 5;
  // FindPart answers.
  static constexpr int kPickNone = 0;
  static constexpr int kPickBody = 1;
  static constexpr int kPickCenterline = 2;
  static constexpr int kPickAbutment = 3;
  static constexpr int kPickScanAbutment = 4;
  static constexpr int kPickSleeve = 5;
  static constexpr int kPickSafetyZone = 6;
  static constexpr int kPickSecondaryAbutment = 7;
  // The healing cap sits over the implant's head and hides it from the view, so a click on the
  // cap has to reach the implant as well.
  static constexpr int kPickHealingCap = 8;
  // Bits of the collision status.
  static constexpr int kStatusReset = 1;
  static constexpr int kStatusTouch = 2;
  static constexpr int kStatusTooNear = 4;
  static constexpr int kStatusSleeves = 8;
  static constexpr int kStatusNerve = 16;
  static constexpr int kStatusSleeveModel = 32;
  static constexpr int kStatusOrientation = 64;
  // Interaction state while the second placement point is dragged.
  static constexpr int kModePlacing = 13;
  // The shell volume's companions that travel with it in a project; the protection mask holds
  // one double per voxel of the shell volume (empty: no mask).
  struct TVolumeExtras {
    double smoothingDistance = 0;
    int smoothingOn = 0;
    std::vector<double> protectionMask;
    vtkSmartPointer<vtkMatrix4x4> volumeTransform;
    vtkSmartPointer<vtkMatrix4x4> volumeTransformTo3D;
    // The block-out settings the volume was made with, when the CAD module handed them back
    // (the jaw, the retention in mm, the insertion direction); they travel with the voxels in
    // the planning project.
    bool hasBlockOut = false;
    bool blockOutMaxilla = false;
    double retention = 0;
    std::array<double, 3> undercutDirection{{0, 0, 1}};
    // A tray's shell values (tray offset, thickness, individual offset, mm) when the CAD module
    // handed them back with the tray's voxels; the tray step shows them when it is edited again.
    bool hasTrayValues = false;
    std::array<double, 3> trayValues{{0, 0, 0}};
    // The guide or tray outline drawn on a block-out: x, y, z per point in the mesh's object
    // space, in order (empty: none), and whether it was closed.
    std::vector<double> outline;
    bool outlineClosed = false;
  };
 private:
  // The meshes whose sections show in the 2D views, with their colours, in drawing order (the
  // implant body last).  Reads plain fields only, so the worker threads may call it.
  struct SectionEntry;
  // What a guide part is built from; a part taken down by a hide is kept (hidden) with these, so
  // that showing it again from the same inputs needs no rebuild.  The look it had when built is
  // kept too: a part changed since then is built anew, as a fresh one would look.
  struct GuidePartInputs {
    vtkRenderer* renderer = nullptr;
    std::array<double, 9> sizes{};
    int pin = 0;
    int partMode = 0;
    double opacity = 1;
    int representation = 0;
    bool operator==(const GuidePartInputs& other) const {
      return renderer == other.renderer && sizes == other.sizes && pin == other.pin &&
             partMode == other.partMode && opacity == other.opacity && representation == other.representation;
    }
  };
  // What the sleeve and its shape were built from, with the look they were given.  A sleeve that
  // still stands as built from the inputs it would be built from now is the mesh a rebuild would
  // make again.
  struct SleeveInputs {
    vtkRenderer* renderer = nullptr;
    std::array<double, 8> sizes{};
    int pin = 0;
    std::array<double, 2> opacity{};
    std::array<int, 2> representation{};
    bool operator==(const SleeveInputs& other) const {
      return renderer == other.renderer && sizes == other.sizes && pin == other.pin && opacity == other.opacity &&
             representation == other.representation;
    }
  };
  // Undo snapshots, one per ring slot.
  struct PoseSnapshot {
    bool saved = false;
    int deleted = 0;
    int visible = 0;
    // The implant mesh's placement (position, orientation, origin and scale of its actor) kept
    // in a prop of its own, so that it comes back exactly and the saved axes with it.
    vtkSmartPointer<vtkActor> bodyPose;
    double rotationAngle = 0;
    double rotationPivot[3] = {0, 0, 0};
    double storedOrigin[3] = {0, 0, 0};
    double storedNormal[3] = {0, 0, 1};
    double storedViewUp[3] = {0, 1, 0};
    int centerlineVisible = 0;
    std::array<int, kPartCount> partShown{};
    bool sleeveBuilt = false;
    // The mesh's shape (shared with the neighbouring slots while it does not change), the
    // object's mesh file and the opacities of the implant mesh and of each part.
    std::shared_ptr<const TImplantShape> bodyShape;
    QString stlFileName;
    double bodyOpacity = 1.0;
    std::array<double, kPartCount> partOpacity{};
  };
  // The widget and its callback (TImplantPlacementBox.cpp); null without a widget.
  struct BoxWidgetParts;
 public:
  // What the drawing uses for one frame.
  struct DrawStyle {
    QColor outline;
    QColor abutment;
    int penWidth = 2;
  };
 private:
  struct PartSections;
 public:
  // Handle codes of FindPoint (widget pixels, within the pick distance).
  static constexpr int kHitRotateA = 1;      // rotate handle a, or a surface object's ring
  static constexpr int kHitRotateB = 2;      // rotate handle b
  static constexpr int kHitHotspot = 3;      // the move hotspot
  static constexpr int kHitPivotCtrl = 4;    // a surface object's pivot with CTRL held
  static constexpr int kHitNaviButtons = 100;
  static constexpr int kHitCtrlElsewhere = 101;
  static constexpr int kHitPivot = -3;       // a surface object's pivot without CTRL
  // Interaction states of the mouse.
  static constexpr int kStateMove = 1;
  static constexpr int kStateMoveInfo = 3;
  static constexpr int kStateRotate = 7;
  static constexpr int kStateMovePivot = 11;
  static constexpr int kStateHoldCtrl = 12;  // status text only
  static constexpr int kStateFirstClick = 23;

  // ---- TImplant.cpp: construction, identity, the implant mesh file, visibility, shared messages ----
 public:
  // The renderer may be null: placement then takes the main render window's.
  explicit TImplant(vtkRenderer* renderer = nullptr);
  ~TImplant() override;
  // Kind 8, the colour from "Implant"/"Color" (default green) through SetColor, report defaults.
  void Reset() override;
  // The implant colour: what the implant returns to after a warning (not the colour shown).
  QColor GetColor() override;
  // Base behaviour; the implant mesh and the safety zone follow, the other parts keep theirs.
  void SetVisible(int value) override;
  // Deleted mark, hidden, every part hidden, no centerline.
  void MarkDeleted() override;
  // TOOTH_POSITION, shown as the implant's name in tables and exports.
  QString GetToothPosition() const { return toothPosition; }
  void SetToothPosition(const QString& text);
  QString GetSleeveName() const { return sleeveName; }
  void SetSleeveName(const QString& value) { sleeveName = value; }
  QString GetGuideName() const { return guideName; }
  void SetGuideName(const QString& value) { guideName = value; }
  QString GetModelToolName() const { return modelToolName; }
  void SetModelToolName(const QString& value) { modelToolName = value; }
  // MODEL_NAME; an empty name is stored as "Custom".
  QString GetModelName() const { return modelName; }
  void SetModelName(const QString& value);
  QString GetManufacturerName() const { return manufacturerName; }
  void SetManufacturerName(const QString& value) { manufacturerName = value; }
  // The implant mesh's file name when the mesh exists, else the stored name.
  QString GetSTLFileName() const;
  // Stores the name and, when the implant mesh exists, reloads it: an implant keeps its platform
  // point, a surface object its position; the colour, the screenshot and the safety zone follow.
  // An OFF file (suffix "off" in any case) is first converted into an STL file of the same base
  // name in the data folder's "tmp/" (another name there is not overwritten: "_2", "_3", ...
  // are appended), and that file is stored and loaded.  1 on success; 0 when the file cannot be
  // read or loaded (reported; the previous name and mesh are kept).
  int SetSTLFileName(const QString& fileName);
  // The cached screenshot of the report; dropped whenever size, file or colour change.
  bool HasScreenshot() const { return static_cast<bool>(screenshot); }
  void SetScreenshot(const QImage& image);
  void DropScreenshot();
  void GetStoredOrigin(double out[3]) const;
  void SetStoredOrigin(const double p[3]);
  // A parametric implant of that diameter and length in millimetres: the mesh is created (axis
  // +z, platform at the model origin) when there is none, else rebuilt keeping its platform
  // point; the STL file name is cleared and the safety zone rebuilt.
  void SetGenericMesh(double diameterMm, double lengthMm);
  // The implant mesh exists and its file name contains "fixation_pin".
  bool IsFixationPin() const;
 private:
  // The shared failure of operations that need the implant mesh.
  static void ReportMissingMesh(const char* operation);
  // A modal warning box titled "Warning" with the main window as parent.
  static void ShowWarning(const QString& text);
  // The renderer for new meshes: the own one, else the main render window's.
  vtkRenderer* PlacementRenderer();
  void RequestRender();

  // ---- TImplantVolumeKeys.cpp: the voxel volume record and the apical keys of a project ---------
 public:
  // The image-data record under prefix: DIMENSIONS, SPACING, EXTENT, ORIGIN and DATA (one double
  // per voxel).  Errors are reported; a DATA block of the wrong length never writes past the
  // image's buffer (the voxels it does not reach are 0).  ReadImageData answers -1, image
  // untouched, when no usable dimensions are stored, else 0.
  void WriteImageData(CXml* store, const QString& prefix, vtkImageData* image);
  int ReadImageData(CXml* store, const QString& prefix, vtkImageData* image);
  TVolumeExtras& GetVolumeExtras() { return volumeExtras; }
 private:
  // The volume group of a guide or surface object built from voxels, written after the files.
  void SaveVolumeKeys(CXml* store, const QString& prefix);
  void LoadVolumeKeys(CXml* store, const QString& prefix);
  // The block-out settings of the volume group; none (and the defaults) when they are absent.
  void LoadBlockOutKeys(CXml* store, const QString& prefix);
  // A tray's shell values of the volume group; none when any of them is absent or not finite.
  void LoadTrayValueKeys(CXml* store, const QString& prefix);
  // The outline of a block-out; none when it is absent or not whole points.
  void LoadOutlineKeys(CXml* store, const QString& prefix);

  // ---- TImplantPersistence.cpp: the keys in a project store -------------------------------------
 public:
  // The base keys, then the implant's keys (only when it has an implant mesh).  See
  // TImplantPersistence.cpp.
  void SaveToXML(CXml* store, const QString& prefix) override;
  void LoadFromXML(CXml* store, const QString& prefix) override;
  // IMPLANT_TYPE: 0 implant or pin, 1 other placed mesh.
  int GetImplantType() const { return implantType; }
  void SetImplantType(int value) { implantType = value; }
  // 0 for none.
  int GetToothNumber() const { return toothNumber; }
  void SetToothNumber(int value) { toothNumber = value; }
  // The names of the project's copies of the sleeve, model tool and guide (set when a project
  // is saved and the library holds the tool; empty otherwise).  The project record stores them
  // in place of the library names, which it stores when there is no copy.
  QString GetProjectSleeveName() const { return projectSleeveName; }
  void SetProjectSleeveName(const QString& value) { projectSleeveName = value; }
  QString GetProjectModelToolName() const { return projectModelToolName; }
  void SetProjectModelToolName(const QString& value) { projectModelToolName = value; }
  QString GetProjectGuideName() const { return projectGuideName; }
  void SetProjectGuideName(const QString& value) { projectGuideName = value; }
  QStringList GetSameManufacturerImplants() const { return sameManufacturer; }
  void SetSameManufacturerImplants(const QStringList& list) { sameManufacturer = list; }
  // IMPLANT_ORIGINAL_COLOR.
  QColor GetImplantColor() const { return implantColor; }
  // STL_ORIENTATION, code 0..5 of the file mesh's fixed rotation.
  void SetSTLOrientation(int code) { stlOrientation = code; }
  int GetSTLOrientation() const { return stlOrientation; }
  void SetResetSTLScale(int value) { resetStlScale = value; }
  int GetResetSTLScale() const { return resetStlScale; }
  void SetModelAnalogCompanyName(const QString& value) { modelAnalogCompany = value; }
  void SetModelAnalogName(const QString& value) { modelAnalogName = value; }

  // ---- TImplantUndo.cpp: the undo snapshot ------------------------------------------------------
 public:
  // Undo snapshot (TImplantUndo.cpp): the base's deleted mark and visibility, the pose (the
  // implant mesh's placement, the rotation about the first axis), the stored directions and the
  // shown parts (the sleeve rebuilt when it was there), the implant mesh's shape and file (a cut
  // or an applied scale) and the opacity of the mesh and its parts.  Restoring re-places every
  // part.
  int SaveUndoState(int objectCreated) override;
  int RestoreUndoState(int index) override;
 private:
  // Every part, the tooth marker and the centerline placed again where the implant mesh stands.
  void PlacePartsAtBody();

  // ---- TImplantSetters.cpp: opacity, abutment shape, connection heights, follow flags, report sizes ----
 public:
  // Opacity (percent) of the object: the centerline tubes follow it, and the centerline sync
  // gets it as a fraction with the sender.
  void SetOpacity(int percent, QObject* sender = nullptr);
  // What the CAD module installs to follow the implants' centerlines and guide parts: the
  // centerline's visibility, the item's opacity (a fraction) and whether the guide part shows
  // (UpdateGuidePart), each with the sender, so that the module can ignore a change it made
  // itself.  Empty members are skipped.  Returns the sync it replaces.
  struct CenterlineSync {
    std::function<void(TImplant* item, bool visible, QObject* sender)> visibility;
    std::function<void(TImplant* item, double opacity, QObject* sender)> opacity;
    std::function<void(TImplant* item, bool visible, QObject* sender)> guidePart;
  };
  static CenterlineSync SetCenterlineSync(CenterlineSync sync);
  int GetOpacity() const { return opacity; }
  // Opacity (percent) of the implant mesh, the guide part, the healing cap, the model analogue,
  // the scan abutment and the secondary abutment; GetMeshOpacity is the implant mesh's, 0
  // without mesh.
  void SetMeshOpacity(int percent);
  int GetMeshOpacity() const;
  // The opacity (percent) of the implant mesh and of every part mesh it has, the safety zone
  // aside (that one keeps the transparency of its settings); the 3D view renders.
  void SetOpacityPercent(int percent, int flag) override;
  int GetOpacityPercent() override { return GetMeshOpacity(); }
  // The file-name part of the STL file name, leading characters up to the first ASCII letter
  // removed.
  QString GetSTLDisplayName() const;
  // Abutment shape (degrees; heights in millimetres, stored in model units).
  void SetAbutmentAngle(double degrees);
  double GetAbutmentAngle() const { return abutmentAngle; }
  void SetAbutmentHeight(double mm);
  double GetAbutmentHeight() const { return abutmentHeight; }
  void SetAbutmentConeHeight(double mm);
  double GetAbutmentConeHeight() const { return abutmentConeHeight; }
  // "Abutment_Height" (default 2 mm) and "Abutment_Cone_Height" (default 2.5 mm) of "Implant".
  void ReadAbutmentDefaults();
  void SetAbutmentRotation(double degrees);
  double GetAbutmentRotation() const { return abutmentRotation; }
  // Connection heights (millimetres in, model units kept); no re-placement.
  void SetAbutmentConnectionHeight(double mm);
  void SetModelAnalogConnectionHeight(double mm);
  void SetScanAbutmentConnectionHeight(double mm);
  double GetAbutmentConnectionHeight() const;
  double GetModelAnalogConnectionHeight() const;
  double GetScanAbutmentConnectionHeight() const;
  // Both cross-section follow flags.
  void SetCrossSectionFollow(int value);
  int GetCrossSectionFollow() const { return followCrossSections; }
  void SetOrientationWarningArmed(bool on) { orientationArmed = on; }
  bool IsOrientationWarningArmed() const { return orientationArmed; }
  // The report's image sizes, text and colour; a null first or last pair is refused with the
  // "Critical!" box and nothing is stored.
  void SetImplantReportDims(const double* first, const double* second, const int* integers,
                            const QString& text, const QColor& colour, const double* third);
  // Copies of the registration matrix and its inverse (identity until set).
  void SetRegistrationMatrices(vtkMatrix4x4* matrix, vtkMatrix4x4* inverse);
  void ClearScreenshot() { DropScreenshot(); }
  int IsToothMarkerVisible() const;
  // Names of the parts' library entries.
  void SetAbutmentName(const QString& value) { abutmentName = value; }
  QString GetAbutmentName() const { return abutmentName; }
  void SetScanAbutmentName(const QString& value) { scanAbutmentName = value; }
  QString GetScanAbutmentName() const { return scanAbutmentName; }
  void SetSecondaryScanAbutmentName(const QString& value) { secondaryScanAbutmentName = value; }
  QString GetSecondaryScanAbutmentName() const { return secondaryScanAbutmentName; }
  void SetSecondaryAbutmentName(const QString& value) { secondaryAbutmentName = value; }
  QString GetSecondaryAbutmentName() const { return secondaryAbutmentName; }
  void SetModelAnalogNames(const QString& company, const QString& name);
  QString GetModelAnalogCompanyName() const { return modelAnalogCompany; }
  QString GetModelAnalogName() const { return modelAnalogName; }
 private:
  // The parametric abutment's shape changed: the section outlines, the centerline and the
  // modified mark follow.
  void AbutmentShapeChanged();

  // ---- TImplantSizeName.cpp: diameter and length out of a catalogue size name -------------------
 public:
  // Diameter and length (mm) out of a catalogue size name: 1 when it holds exactly two numbers,
  // else 0 with both set to 0.
  static int ParseSizeName(const QString& text, double& diameter, double& length);

  // ---- TImplantChecks.cpp: the warning tests of the collection's recount ------------------------
 public:
  // Stores the implant colour, shows it (or the warning colour while the warning flag is set)
  // and drops the cached screenshot.
  void SetColor(const QColor& colour) override;
  // The warning bits of the last pass (kStatus*); 1 after a reset.
  int GetCollisionStatus() const { return collisionStatus; }
  void SetCollisionStatus(int value) { collisionStatus = value; }
  // 1 while an implant or nerve test of the current pass flagged the implant (TItem3D's mark).
  int GetCollisionFlag() const { return GetWarning(); }
  // 1 when the implant was flagged in the previous pass: no warning box for it again.
  int GetWarnedFlag() const { return warnedFlag; }
  // 1 while a sleeve test of the current pass flagged the implant.
  int GetSleeveCollisionFlag() const { return sleeveCollisionFlag; }
  // 1 while the implant is the parallel reference (main implant) shown in the warning colour.
  int GetWarningFlag() const { return warningFlag; }
  // `other` is another implant or the collision model (kind 29 or 30, an implant-like object).
  // 1 when this test flagged something (both coloured and flagged); the box "Implant Collision
  // Detected!" or "Implants are too near!" only with showMessage and neither implant warned.
  int CheckCollision(TObject3D* other, int showMessage);
  // Start of a pass: clears flags and colours; 1 when the implant was flagged before.
  int ResetSleeveColor();
  // Shows the implant in the colour (the warning colour while the warning flag is set).
  void UpdateCollisionColor(const QColor& colour);
  // The main-implant mark: on shows the warning colour, off restores the implant colour.
  void SetMainMark(bool on);
  void SetWarningFlag(int on);
  // Rebuilds the safety zone from the "Implant" settings Security_Zone_Visible, _Size (mm,
  // default 1.5), _Color and _Transparency; RemoveExtraMesh deletes it.
  void UpdateSecurityZone();
  void CreateSafetyZone();
  void RemoveExtraMesh();

  // ---- TImplantNerve.cpp: the nerve-distance test -----------------------------------------------
 public:
  // 1 when the implant mesh touches the nerve's warning tube; implant and nerve coloured.
  int CheckNerveDistance(TNerve* nerve, int showMessage);

  // ---- TImplantGeometry.cpp: the mesh, its origin, axes and orientation -------------------------
 public:
  bool IsNamed() const { return named; }
  void SetNamed(bool value) { named = value; }
  // The implant tables' snap switch: the cursor cross is centred on the implant when it is set.
  int IsSnapToImplant() const { return snapToImplant; }
  void SetSnapToImplant(int value) { snapToImplant = value != 0 ? 1 : 0; }
  // Null before placement.
  TImplantVTK* GetImplantMesh() const { return body.get(); }
  // The origin; without a mesh a "Critical!" box and out unchanged.
  void GetOrigin(double out[3]);
  // The first axis (apex to platform); without a mesh out is unchanged.
  void GetAxisDirection(double out[3]);
  // The first and second axis; without a mesh a "Critical!" box and outputs unchanged.
  void GetDirections(double first[3], double second[3], double tangent[3]);
  // The first axis, reversed for a pin (sub kind 31) pointing towards -x and for every other
  // object pointing towards +z.
  void GetUpDirection(double out[3]);
  // The platform point; without a mesh out is unchanged.
  void GetPlatformPoint(double out[3]);
  // Widget pixels of the stored origin (sub kind 33) or the origin; out unchanged otherwise.
  void GetScreenPosition(double out[2], TWidget2D* view);
  // Creates the implant mesh (from the STL file, or parametric when the name is empty) and
  // places it with the axes normal (first) and up (second, made perpendicular).  length (model
  // units) is the span the implant fills; < 0 takes the mesh's own length (10 mm for a
  // parametric implant).  A file that cannot be loaded is reported and a parametric implant
  // takes its place.  Null vectors keep a surface object as loaded; for an implant they mean
  // +z and a perpendicular.
  // keepMeshCoordinates keeps the file's coordinates (no centring) for a surface object.
  void SetImplantOrientation(const double* point, const double* normal, const double* up,
                             double length = -1.0, int keepMeshCoordinates = 0);
  // The origin at the point, the first axis along the direction (the second axis kept as close
  // to the old one as possible); creates the implant mesh when there is none.
  void PlaceAlong(const double point[3], const double direction[3]);
  // Moves the implant to a new origin keeping its orientation and re-places every part.
  void SetPosition(const double point[3]);
  // The implant mesh's scale factors along its scale frame (TImplantVTK::SetScale): the mesh is
  // shown scaled, the implant stays at its origin (its parts are re-placed) and the implant
  // table follows.  GetScale gives (1, 1, 1) without a mesh.
  void SetScale(const double scale[3]);
  void GetScale(double scale[3]) const;
  // Sets the implant's rotation about its own first axis to the angle (degrees, absolute: the
  // mesh turns by the difference to the previous angle, unless storeOnly); the parts turn along.
  void RotateAboutAxis(double angleDegrees, int storeOnly = 0);
  double GetRotation() const { return rotationAngle; }
  // Turns the implant about the axis `normal` through `centre` by the angle from (from - centre)
  // to (to - centre) (the selection's rotation drag).
  void RotateImplantToDirections(const double from[3], const double to[3], const double normal[3],
                                 const double centre[3]);
  // Moves origin and mesh by -MmToModel(distance) x direction; with update the slice caches are
  // dropped and the 3D collection recounts the warnings silently for this implant.
  void ShiftAlong(const double direction[3], double distanceMm, int update);
  // Stored normal, view-up and origin := the mesh's axes and origin.
  void UpdateDirections();
  // Implant length in millimetres: from the catalogue size name for an implant with an STL file
  // when it names one, else the mesh length; 0 without mesh.
  double GetImplantLength();
  // 2 x the coronal radius in millimetres; 0 without mesh.
  double GetImplantDiameter();
  // Passed to every mesh this object loads; 1 for registration scans.
  void SetLockPosition(int value) { lockPosition = value; }
  int GetLockPosition() const { return lockPosition; }
  void SetPolygonReduction(int value) { polygonReduction = value; }
  int GetPolygonReduction() const { return polygonReduction; }
 private:
  // The centre of the implant body (the origin); the implant mesh itself sits at the platform.
  // Needs the mesh.
  void BodyCentre(double out[3]);
  // Aligns the part to the implant axes and sets its position for the current origin.
  void PlacePart(int slot, const double a1[3], const double a2[3], const double platform[3]);

  // ---- TImplantPlacement.cpp: placing a new implant, resizing the parametric one ----------------
 public:
  // Placement and orientation (TImplantPlacement*.cpp).  Lengths in millimetres where the name
  // says Mm, else model units; angles in radians unless the name says degrees.
  // Only for a parametric implant: the new length keeps the platform point where it was.
  void SetImplantLength(double mm);
  // Platform and apical diameter of the parametric implant; a negative apical diameter keeps the
  // present difference of the two.
  void SetDiameter(double mm, double apicalMm);
  void SetApicalDiameter(double mm);
  // Direction from the first to the second centre-line point.
  void GetCenterlineDirection(double out[3]);
  // The origin at the middle of the two points, the axis from the second to the first, the up
  // vector across the view (reference when the view looks along the axis).
  void PlaceBetweenPoints(const double reference[3]);
  // A new implant (or pin) from a click: the platform at the point, the axis along direction,
  // 15 mm long (a pin 23 mm, its centre half its length along direction).
  void PlaceAtPoint(const double point[3], const double direction[3]);
  // The two points PlaceBetweenPoints reads (model units).
  void SetPlacementPoints(const double first[3], const double second[3]);
  void GetPlacementPoints(double first[3], double second[3]) const;
  // The implant mesh and every part turned by degrees about the world axis, each about its own
  // position.
  void RotateMeshes(double degrees, const double axis[3]);
  // Turns by the angle (radians) about the axis through the origin.
  void RotateAboutOrigin(double angle, const double axis[3]);
  // Turns by the angle between pivot-p1 and pivot-p2 about the axis through the rotate origin of
  // originType (1 the apex end, 2 the far end of the centre line; other types do nothing).
  void RotateImplant(const double p1[3], const double p2[3], const double axis[3], int originType);
  void RotateImplantFi(double angle, const double axis[3], int originType, int finish);
  void RotateImplantAboutPoint(const double p1[3], const double p2[3], const double axis[3],
                               const double pivot[3]);
  // Records the start of a drag rotation, then turns the axis towards the dragged point.
  void BeginRotation(const double point[3]);
  void RotateTowardsPoint(const double point[3], int originType);
  // The rotate origin of the type: 1 and 2 the centre-line ends of an implant, the rotation
  // pivot for other objects; false for other types.
  bool GetRotateOrigin(int originType, double out[3]);
 private:
  // A tooth's drag rotation about the pivot, from the pose BeginRotation recorded.
  void RotateFromRecordedStart(const double point[3], const double pivot[3]);
  // The info box shown as "ShowImplantInfo" says (never for a registration scan).
  void ApplyInfoBoxState();

  // ---- TImplantPlacementBox.cpp: the box widget of a tooth and the tray handle ------------------
 public:
  // The box widget of a tooth or a real implant (null otherwise).
  vtkBoxWidget2* GetBoxWidget() const;
  void SetSTLOrientationCode(int code) { stlOrientationCode = code; }
  int GetSTLOrientationCode() const { return stlOrientationCode; }
 private:
  void AttachBoxWidget();
  void UpdateBoxWidgetTransform();
  void OnBoxWidgetInteraction();

  // ---- TImplantRegistration.cpp: registration matrices and placements ---------------------------
 public:
  vtkMatrix4x4* GetRegistrationMatrix() const;
  vtkMatrix4x4* GetRegistrationMatrixInverse() const;
  // Registration (TImplantRegistration.cpp).  UpdateRegistrationMatrix: the registration matrix
  // becomes the implant mesh's placement times the registration inverse, and the inverse its
  // inverse.  ApplyMatrix moves and turns the implant (origin as a point, axes as directions)
  // and stores the new placement; RestoreStoredPlacement goes back to the stored one.  Nothing
  // without implant mesh.
  void UpdateRegistrationMatrix();
  void ApplyMatrix(vtkMatrix4x4* matrix);
  void RestoreStoredPlacement();

  // ---- TImplantToolParts.cpp: manufacturing data and the meshes built from it -------------------
 public:
  // Takes the named entry of the guide-tool library.  An entry the library lacks (or one without
  // a sleeve diameter, or a model-tool entry without values) keeps the name for the project but
  // leaves the tool unset and its mesh unbuilt, and says so each time: invented sizes must never
  // reach a manufactured guide or model.
  void ApplySleeveByName(const QString& name);
  void ApplyDefaultSleeve();
  void ApplyModelToolByName(const QString& name);
  void ApplyDefaultModelTool();
  // Sleeve data (millimetres): outer and inner diameter, length, offset above the connection
  // point, extra drill reduction, available drill lengths (";" separated, non-positive dropped).
  // The sleeve head: hexagon diameter (negative: a circular head), lip height and the flat's
  // distance from the axis (negative: two flats).
  void SetSleeveParameters(double outerMm, double innerMm, double lengthMm, double offsetMm,
                           const QString& drillLengths, double reductionMm, double hexagonMm = 0,
                           double lipMm = 0, double cutMm = 0);
  // Model tool data (millimetres); the tolerance is accepted and ignored: the builder reads
  // "ModelTools"/"Tolerance" itself at every rebuild.
  void SetModelToolParameters(double supportDiameter, double topLength, double diameter1,
                              double diameter2, double length1, double length2,
                              double bottomDiameter, double bottomLength, double tolerance,
                              double cut);
  double GetSleeveOuterRadius() const { return sleeveOuterRadius; }
  double GetSleeveInnerRadius() const { return sleeveInnerRadius; }
  double GetSleeveReduction() const { return sleeveReductionMm; }
  double GetGuideHexagonRadius() const { return guideHexagonRadius; }
  double GetGuideLipHeight() const { return guideLipHeight; }
  double GetGuideCutSize() const { return guideCutSize; }
  double GetGuidePartLength() const { return guidePartLength; }
  // Removes the sleeve and sleeve shape and, with build, makes them again (added to the renderer
  // with addToRenderer).  Nothing without the implant mesh.
  void UpdateSleeve(int build, int addToRenderer);
  // Shows or hides the sleeve and its shape; a missing sleeve is built first (and stays hidden
  // when it was to be hidden).
  void SetSleeveVisible(int visible, QObject* sender = nullptr);
  // The sleeve shape takes the opacity; the sleeve itself stays at 5 %.
  void SetSleeveOpacity(int percent, QObject* sender = nullptr);
  // Builds (build 1, shown) or hides (0) the guide part in the mode (1 sleeve support, 7 upper,
  // 8 lower sleeve extrusion, 0 the default part), then tells the centerline sync's guide part
  // member with the sender.
  void UpdateGuidePart(int build, int second, QObject* sender);
  // The mode the guide part was last built or hidden in (see UpdateGuidePart).
  int GetGuidePartMode() const { return guidePartMode; }
  void UpdateModelTool(int build, int second);
  // Stores the drill length (model units); a non-zero one derives the sleeve offset from drill
  // length, implant length and sleeve length; with flag the existing sleeve parts are rebuilt.
  void SetDrillLength(double length, int flag);
  double GetDrillLength() const { return drillLength; }
  double GetSleeveOffset() const { return sleeveOffset; }
  double GetSleeveLength() const { return sleeveLength; }
  QList<double> GetSleeveDrillLengths() const { return drillLengths; }
  // Whether the library holds the entry with at least one value.
  static bool LibraryHoldsEntry(QSettings* library, const QString& entry);
  // Tells the user that the library file lacks the entry and that its tool was left unset.
  static void WarnMissingToolEntry(const QString& libraryFile, const QString& entry);
 private:
  GuidePartInputs CurrentGuidePartInputs(int partMode);
  void BuildGuidePart(int build, int partMode);
  // The inputs a sleeve shown in the placement renderer is built from now, and those of the
  // sleeve that stands, look included.
  SleeveInputs CurrentSleeveInputs();
  SleeveInputs StandingSleeveInputs() const;
  // New sleeve data reaches the built sleeve: rebuilt, or kept when it already stands as that
  // data would build it (only its colour and placement are renewed, as a rebuild renews them).
  void RefreshBuiltSleeve();

  // ---- TImplantParts.cpp: the part meshes that follow the implant -------------------------------
 public:
  // The renderer the meshes are shown in; null uses the main render window's at placement.
  void SetRenderer(vtkRenderer* value) { renderer = value; }
  vtkRenderer* GetRenderer() const { return renderer; }
  // Interaction mode (13 while the second placement point is dragged).
  int GetInteractionState() const { return interactionMode; }
  // File parts: the name is stored and the part rebuilt (an empty name deletes it).
  void SetPartSTLFile(int slot, const QString& fileName);
  QString GetPartSTLFile(int slot) const;
  void SetPartColor(int slot, const QColor& colour);
  QColor GetPartColor(int slot) const;
  TPolyObjectVTK* GetPart(int slot) const;
  // Visibility of the parts: nothing without the mesh; the getters answer 0 without it.
  void SetAnalogVisible(int visible, QObject* sender = nullptr);
  void SetScanAbutmentVisible(int visible, QObject* sender = nullptr);
  void SetHealingCapVisible(int visible, QObject* sender = nullptr);
  void SetAbutmentVisible(int visible, QObject* sender = nullptr);
  void SetSecondaryAbutmentVisible(int visible, QObject* sender = nullptr);
  // The sender reaches the centerline sync (see SetCenterlineSync) with the new state.
  void SetCenterlineVisible(int visible, QObject* sender = nullptr);
  int IsAnalogVisible() const;
  int IsScanAbutmentVisible() const;
  int IsHealingCapVisible() const;
  int IsAbutmentVisible() const;
  int IsSecondaryAbutmentVisible() const;
  int IsCenterlineVisible() const { return centerlineVisible; }
  int IsSleeveVisible() const;
  // The guide part (a TGuideVTK: the support cylinder the surgical guide holds), null when none.
  TPolyObjectVTK* GetGuideObject() const;
  TPolyObjectVTK* GetModelToolObject() const;
  TPolyObjectVTK* GetSleeveObject() const;
  TPolyObjectVTK* GetSleeveShapeObject() const;
  TPolyObjectVTK* GetSecurityZoneObject() const;
  // The two centerline tubes (only in a renderer); null otherwise.
  TCurveVTK* GetCenterlineObject(int which) const;
  // Connection heights in millimetres (stored in model units).
  void SetImplantConnectionHeight(double mm);
  double GetImplantConnectionHeight() const;
  // Rebuilds a parametric implant (no STL file) with the diameter in millimetres.
  void SetGenericDiameter(double diameterMm);
  void SetReportSettings(const double a[2], const double b[2], const double c[2], const int ints[2],
                         const QString& text, const QColor& colour);
  QString GetReportText() const { return reportText; }
  QColor GetReportColor() const { return reportColour; }
  // The 3D view's value label for this implant (state only until the 3D view offers it).
  void Show3DIndicator(int flag) { indicatorShown = flag; }
  int Is3DIndicatorShown() const { return indicatorShown; }
  // The tooth-number marker at the platform point showing the tooth position (the name while
  // that is empty), in the main render window when there is one: flag 1 creates or shows it,
  // 0 removes it.
  void SetToothMarker(int flag);
  bool HasToothMarker() const { return static_cast<bool>(toothMarker); }
  xMarker* GetToothMarker() const { return toothMarker.get(); }
  // Per-vertex colours of a model mesh (the mapper's scalar colouring).
  void ShowVertexColors(int on);
  int IsShowingVertexColors() const { return vertexColours; }
 private:
  // Colours the implant mesh and the abutment-type parts (the others keep their own colours).
  void ApplyPartColours(const QColor& colour);
  // Builds the file part of the slot from its file (nothing for pins and surface objects).
  void BuildFilePart(int slot);
  // Deletes the part of the slot.
  void DropPart(int slot);
  // Rebuilds the centerline tubes (only when the implant is shown in a renderer).
  void UpdateCenterlineTubes();

  // ---- TImplantPartMeshes.cpp: the parts that come from library files ---------------------------
 public:
  // Each builder deletes its part, then, when the object has an implant mesh that is not a
  // fixation pin, is an implant (IMPLANT_TYPE 0) and the part's file is set, loads the file in
  // the file's own coordinates, aligns it to the implant axes, colours it and places it.
  void CreateAbutment();
  void CreateScanAbutment();
  void CreateSecondaryAbutment();
  void CreateHealingCap();
  void CreateModelAnalog();
  void DeleteHealingCap();
  // Store the file and rebuild the part (an empty name deletes it; for the abutment it also
  // sets the abutment angle to 0).
  void SetAbutmentSTLFile(const QString& fileName);
  void SetScanAbutmentSTLFile(const QString& fileName);
  void SetSecondaryAbutmentSTLFile(const QString& fileName);
  void SetHealingCapSTLFile(const QString& fileName);
  void SetAnalogSTLFile(const QString& fileName);
  QString GetAbutmentSTLFile() const { return partFiles[kAbutment]; }
  // Store the colour and show it on the part when it exists.
  void SetAbutmentColor(const QColor& colour);
  void SetScanAbutmentColor(const QColor& colour);
  void SetSecondaryAbutmentColor(const QColor& colour);
  void SetHealingCapColor(const QColor& colour);
  void SetAnalogColor(const QColor& colour);
  QColor GetAbutmentColor() const { return partColours[kAbutment]; }
  // Opacity (percent) per part: nothing without the part; the getters answer 0 without it.
  void SetAbutmentOpacity(int percent, QObject* sender = nullptr);
  void SetScanAbutmentOpacity(int percent, QObject* sender = nullptr);
  void SetSecondaryAbutmentOpacity(int percent, QObject* sender = nullptr);
  void SetHealingCapOpacity(int percent, QObject* sender = nullptr);
  void SetAnalogOpacity(int percent, QObject* sender = nullptr);
  int GetAbutmentOpacity() const;
  int GetScanAbutmentOpacity() const;
  int GetSecondaryAbutmentOpacity() const;
  int GetHealingCapOpacity() const;
  int GetAnalogOpacity() const;
  int GetSleeveShapeOpacity() const;
  TPolyObjectVTK* GetAbutmentObject() const { return parts[kAbutment].get(); }
  TPolyObjectVTK* GetScanAbutmentObject() const { return parts[kScanAbutment].get(); }
  TPolyObjectVTK* GetSecondaryAbutmentObject() const { return parts[kSecondaryAbutment].get(); }
  TPolyObjectVTK* GetSecondaryScanAbutmentObject() const { return parts[kHealingCap].get(); }
  TPolyObjectVTK* GetSafetyZoneObject() const { return parts[kSafetyZone].get(); }
  TCurveVTK* GetTopCenterlineObject() const { return centerlines[0].get(); }
  TCurveVTK* GetCenterlineObject() const { return centerlines[1].get(); }
 private:
  void SetPartOpacity(int slot, int percent, QObject* sender = nullptr);
  int GetPartOpacity(int slot) const;

  // ---- TImplantGuideHead.cpp: the head of the sleeve seat ---------------------------------------
 public:
  // The head of the sleeve seat alone (millimetres, signs as in SetSleeveParameters), for a guide
  // entry chosen apart from the sleeve (TImplantGuideHead.cpp).  Rebuilds the sleeve shape when
  // it exists; the guide part is left to the caller's UpdateGuidePart.
  void SetGuideParameters(double hexagonMm, double lipMm, double cutMm);
  double GetModelCutSize() const { return modelCutSize; }
  double GetModelBottomRadius() const { return modelBottomRadius; }
  double GetModelBottomLength() const { return modelBottomLength; }
  double GetModelTopLength() const { return modelTopLength; }

  // ---- TImplantSleeveDepth.cpp: the sleeve depth probe and the automatic drill length -----------
 public:
  // How far the collision model reaches into the space above the implant along the sleeve axis:
  // the largest distance from the platform point, along that axis, of the model's region that
  // touches a probe standing on the sleeve (model units); -1 without a collision model, a sleeve
  // or any contact (TImplantSleeveDepth.cpp).
  double GetSleeveContactDepth();
  // With at least two offered drill lengths (not for pins): the minimum drill length is implant
  // length + contact depth + sleeve length + reduction; an unset drill length becomes the first
  // offered one strictly longer than that (the first one when none is, or nothing was measured).
  void ChooseDrillLength();
  double GetMinimumDrillLength() const { return minimumDrillLength; }

  // ---- TImplantAbutment.cpp: the parametric abutment --------------------------------------------
 private:
  // A collar of the abutment height on the platform, with the implant's coronal radius, under a
  // cone of the cone height tilted by the abutment angle; nothing when both heights are 0.
  void BuildParametricAbutment();
  // With an empty abutment file: the default heights when "AutoCreateAbutments" is set and none
  // are given, else no heights (no parametric abutment).
  void ApplyNewAbutmentRule();

  // ---- TImplantBoneDensity.cpp: the bone-density analysis ---------------------------------------
 public:
  // Records the flag; with 1 builds a new evaluator sized from the "BoneDensity" settings and
  // the implant's radius and length.  Settings below one ring or sector fall back to the
  // defaults with a warning; an implant without mesh or radius gets no evaluator (a warning).
  // Answers 0.
  double CreateBoneDensitySectors(int flag);
  int GetBoneDensityFlag() const { return boneDensityFlag; }
  // Places the evaluator at the implant; evaluate 1 also samples every cell and updates the
  // info box.
  void UpdateBoneDensity(int evaluate = 1);
  // Re-reads the thresholds and the thickness (a thickness of 0 or less keeps 2 mm, with a
  // warning).
  void UpdateBoneDensityParams();
  // The info box's three lines: size text or "Bone Density", "Average: ", "Std Dev: ".
  void UpdateBoneDensityInfo();
  TBoneDensity* GetBoneDensity() const { return tBDensity.get(); }
  // Draws the cells into a 2D view while the analysis is on.
  void DrawBoneDensity(TWidget2D* view);
 public slots:
  // Asks for a file (starting at the last export, else the home folder) and writes the cells.
  void exportBoneDensity();
  // The "Bone Density Properties" dialog: thresholds and thickness for all implants; it can
  // export this implant's cells as they are.
  void showBoneDensityDialog();

  // ---- TImplantSelection.cpp: selection, emphasis, the navigation buttons, the sleeve annotation ----
 public:
  // What a box in a 3D view picked: kPick* (1 implant mesh, 2 a centerline tube, 3 abutment,
  // 4 scan abutment, 5 sleeve or sleeve shape, 6 safety zone, 7 secondary abutment, 8 healing
  // cap); 0 for any other actor and always 0 without implant mesh.
  int GetPickedPart(const vtkProp* actor) const;
  // Selection: the parts' colours follow the selection state, the centerline is rebuilt and the
  // 3D view's value label shows the selected object (when it lives in the main 3D view).
  void SetSelected(int value) override;
  void SetHighlighted(int value) override;
  // Disabling also switches the box widget off.
  void SetEnabled(int value) override;
  // The sleeve's dimensioned cut in the 3D view (which then owns it): the view's previous one
  // goes first, the sleeve shape hides, the centerline tubes show at 30 percent.  With a
  // viewport the annotation goes into that renderer instead and the implant keeps it (until the
  // next one or its own end); opacity and tubes stay.  Nothing without a view or viewport, an
  // implant mesh or a sleeve.
  void ShowSleeveAnnotation(TWidget3D* view, vtkRenderer* viewport = nullptr);
 private:
  // New navigation buttons with their two signals connected.
  void CreateNaviButtons();

  // ---- TImplantDrawing.cpp: sections in the 2D views and the picked part ------------------------
 public:
  // The implant's own drawing in a view: the section outlines in the axial view, which gets no
  // section overlay from the collection.  Other views show the sections through the collection.
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Slice cuts of the implant mesh and every part for the view's plane (worker thread).
  void ComputeSliceCuts(TWidget2D* view);
  void ComputeSliceCuts(const double origin[3], const double normal[3]);
  // The filled cuts into the overlay image (worker thread; own QPainter per mesh).
  void FillSliceCuts(TWidget2D* view, QImage* overlay);
  // The section outlines in the part colours (GUI thread).
  void DrawSliceOutlines(TWidget2D* view);
  // In a view that renders a slab (plane or panoramic): the sections of the implant and its parts
  // stamped opaquely into the view's overlay image, each in its part colour (GUI thread).
  void PaintSlabSections(TWidget2D* view);
  // Drops the cached cuts of every mesh and requests a 3D render.
  void DropSliceCaches();
  // kPick* code of the part that owns the actor; 0 without implant mesh.
  int FindPart(vtkActor* actor);
 private:
  std::vector<SectionEntry> SectionEntries() const;
  std::vector<SectionEntry> SlabSectionEntries() const;

  // ---- TImplantViewDrawing.cpp: what the implant draws into a 2D view ---------------------------
 public:
  // The implant's drawing over its section outlines, in the view's redraw: nothing when hidden
  // or while its first point is being placed; while the second point is dragged, the red
  // preview of the rounded length with its label; otherwise, in views that cut the implant
  // mesh, the prosthetic and implant axes (implants), the info box with its leader line (not
  // for pins), and, when enabled, the move hotspot, and when also selected the rotate handles
  // (the pivot and rotation ring of surface objects), the running rotation and the navigation
  // buttons laid out around the hotspot.
  void DrawSender(TWidget2D* view);
  // The prosthetic axis and the implant axis at a quarter of the colour's alpha, width 2; then,
  // while the navigation buttons are unfolded, the bucco-lingual angle.
  void DrawCenterline(TWidget2D* view);
  // With "ShowBLAngle" of "Implant" set, in cross sections (image type 1): the angle between
  // the implant's axis and the view's vertical, as a yellow sector and a label in degrees.
  void DrawImplantAngleOnCrossSection(TWidget2D* view);
  // The prosthetic axis: from the top of the abutment (platformOnly: the platform), along the
  // abutment's tilt, "Centerline_Height" (mm) long; collapsed to a point for a pin.  World
  // points; nothing without implant mesh.
  void GetProstheticAxisPoints(double base[3], double end[3], int platformOnly);
  // Unit direction of the prosthetic axis from the implant's first centerline point (surface
  // objects: from the rotation pivot).  False without implant mesh or for a degenerate axis
  // (warned), and out is then not normalised.
  bool GetAbutmentNormal(double out[3]);
  // Widget pixels of the move hotspot (the rotation pivot of surface objects, else the implant
  // mesh's position) and of the rotation pivot; false without mesh or view.
  bool GetHotspotScreenPosition(double out[2], TWidget2D* view);
  bool GetPivotScreenPosition(double out[2], TWidget2D* view);
  // The two rotate handles (world): selector non-zero 5 mm beyond the apex end of the centerline
  // and 5 mm along the prosthetic axis from its base; selector 0 the far centerline end and the
  // middle of the prosthetic axis.  Teeth: the pivot plus the recorded grab offset.
  bool GetRotateHandlePoints(double a[3], double b[3], int selector);
  // The pivot of a handle rotation: for implants selector 1 the prosthetic axis' base, 2 the
  // first centerline point (any other is reported); for other kinds the rotation pivot.
  bool GetRotationOrigin(double out[3], int selector);
  // Inner and outer diameter (pixels) of the surface objects' rotation ring.
  bool GetRotationRingSize(double out[2], TWidget2D* view);
  void SetRotationOriginSelector(int value) { rotationOriginSelector = value; }
  int GetRotationOriginSelector() const { return rotationOriginSelector; }
  // Name, " : " and the diameter sign, then the catalogue size (library implants) or diameter
  // and length in millimetres (parametric); empty for other kinds.
  QString GetInfoText();
  // The info box's one line (left to the density readings while bone density is on).
  void UpadteInfoText();
  void SetName(QString name) override;
  // Selected: the stored colours; pen 3 (surface objects of kind 8: 2).  Otherwise the alpha
  // cut to trunc(alpha / 1.5) and pen 2.
  DrawStyle GetDrawStyle() const;
  // The preview length of a new implant (mm): rounded to the half millimetre the placement
  // keeps (fraction below 0.3 down, below 0.8 to .5, else up), and its label.
  static double PreviewLengthMm(double distanceMm);
  static QString PreviewLabel(double distanceMm);
  // The signed angle (degrees, -180..180, screen y down) from the ray centre-current to the ray
  // centre-press; 0 below 1e-6.  Its label: whole degrees rounded up and the degree sign.
  static double ScreenRotationDegrees(const double centre[2], const double current[2], const double press[2]);
  static QString RotationLabel(double degrees);
 private:
  void DrawPlacementPreview(TWidget2D* view, const DrawStyle& style);
  void DrawInfoBox(TWidget2D* view);
  void DrawHandles(TWidget2D* view, const DrawStyle& style);
  void PlaceNaviButtons(TWidget2D* view);
  // An implant without info box gets one anchored at its apex (nothing without implant mesh).
  void EnsureInfoBox();

  // ---- TImplantPartSections.cpp: filled part sections in slab views -----------------------------
 public:
  // The section rasters of the abutment (when shown), the healing cap, model analogue, scan and
  // secondary abutments, the sleeve (when visible), guide part, model tool and the implant mesh
  // with the view's slice plane, one byte per pixel of the view's image.  The view overload
  // takes the view's frame and image size itself (GUI thread); the frame overload touches no
  // view and runs on the collection's worker threads, one implant per thread, after
  // PrepareSliceCut of each mesh.  Nothing without implant mesh.
  void ComputePartSections(TWidget2D* view);
  void ComputePartSections(const TCutImageFrame& frame, int width, int height);
  // GUI thread: stamps the rasters of the last computation into the view's overlay image in the
  // order above (the implant mesh last, so it wins where sections overlap), each in its colour:
  // the abutment colour, the parts' own colours, the implant mesh's shown colour, all opaque.
  void PaintPartSections(TWidget2D* view);
  // The raster the last computation made for the mesh; null when the mesh took no part.
  const TSectionRaster* GetPartSection(const TPolyObjectVTK* mesh) const;
  // Whether the abutment shows: it exists, is visible and has a file or a height.
  bool IsAbutmentShown() const;

  // ---- TImplantMouse.cpp: the mouse in the 2D views ---------------------------------------------
 public:
  // Whether the cross sections of the panoramic frame turn with this implant when they reach it.
  int GetFollowCrossSections() const { return followCrossSections; }
  void SetFollowCrossSections(int value) { followCrossSections = value != 0 ? 1 : 0; }
  bool IsOrientationCheckArmed() const { return orientationArmed; }
  void ArmOrientationCheck(bool on) { orientationArmed = on; }
  bool IsGuideWarningAsked() const { return guideWarningAsked; }
  void SetGuideWarningAsked(bool on) { guideWarningAsked = on; }
  bool IsViewAligned() const { return viewAligned; }
  void SetViewAligned(bool on) { viewAligned = on; }
  // -1 when disabled, hidden, without mesh, in the 3D view or where the view does not cut the
  // implant mesh; else the handle code under the point.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // 1 when the implant takes the press (a move, rotation, pivot or info-box drag starts, or an
  // unselected implant is selected and the cross sections centred on it); 0 leaves the press to
  // the view (and the right button to the context menu).
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  // Drags by state; while idle, the hover: cursors, status texts and the navigation buttons
  // unfolding around the hotspot.
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends the drag: the undo step closes, the cross sections follow, bone density is read again.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // Moves implant and rotation pivot by to - from (world points).
  void Move(TWidget2D* view, const double from[3], const double to[3]);
  // The origin (body centre) to the point; the rotation pivot keeps its offset.
  void MoveTo(const double point[3]) override;
  // Moves by -mm x direction (model units of mm); followUp: the slice caches, the 3D render, the
  // cross sections, bone density and the silent collision pass follow.
  void MoveAlongAxis(const double direction[3], double mm, int followUp);
  // Starts a rotation at the position unless the navigation buttons take it.
  void StartRotateDrag(const QPoint& position, TWidget2D* view);
  void ShowStatusText(int state) override;
  // The widget position where the running rotation started.
  const double* GetPressPosition() const { return pressPosition; }
 private:
  // The hover over the navigation buttons: unfolds or folds them around the hotspot; true while
  // the point is on them.
  bool HoverNaviButtons(const double pos[2], TWidget2D* view);
  bool IsControlHeld() const;
  void PointerToHotspot(TWidget2D* view);

  // ---- TImplantNavigation.cpp: the navigation buttons and slider, the following cross sections ----
 public:
  // IMPLANT_ORIGINAL_NAME: the catalogue size text ("4.1 x 10mm").
  QString GetOriginalName() const { return originalName; }
  void SetOriginalName(const QString& value) { originalName = value; }
  // The active coordinate system centres on the object and keeps the centre in the view.
  void CenterCrossSectionsOnObject(TObject3D* object, TWidget2D* view);
  // The 3D view's interactive render after a change, and its full-quality timer.
  void RenderAfterInteraction();
  // The implant's picture, lines and sizes in the main window's preview panel.
  static void ShowImplantPreview(TImplant* implant, int keepSelection);
 public Q_SLOTS:
  // The navigation buttons' clicks (TImplantNavigation.cpp): the size buttons (0 bigger, 1
  // smaller) step through the same-manufacturer sizes of one diameter, lengthen or shorten a
  // parametric implant by 0.5 mm or scale a surface object by 5 %; the arrows (2 down, 3 up,
  // 4 left, 5 right) nudge it by the buttons' step (0.1 mm with CTRL) in the view's plane.
  // Closes the undo step the click opened.
  void naviButtonPressed(int code);
  // The buttons' rotation slider: the implant turns about its own axis to that angle (absolute),
  // one undo step "Rotate Object".
  void naviRotationMoved(int degrees);
  void HighResTimeOut() override;
 private:
  // The navigation buttons ask for an undo step before their signal; the slots close it.
  void OpenNaviUndoStep(const QString& text);
  void CloseNaviUndoStep();
  // After a move, turn or step: while the ruler measures implant distances, the 3D view draws
  // them again from this implant.
  void RefreshImplantMeasurement();
  // The size step of the navigation buttons (code 0 bigger, 1 smaller): 1 changed, 0 no step
  // (first or last size), -1 the neighbouring size has another diameter.
  int StepSize(int code);

  // ---- TImplantMenu.cpp: the context menu entries -----------------------------------------------
 public:
  // ModelToMm of twice the implant mesh's apical radius; 0 without mesh.
  double GetImplantDiameter2();
  void SetUseForCoordinateSystemReference(int value) { useForCoordinateSystemReference = value; }
  int GetUseForCoordinateSystemReference() const { return useForCoordinateSystemReference; }
  void SetAbutmentManufacturerName(const QString& value) { abutmentManufacturerName = value; }
  QString GetAbutmentManufacturerName() const { return abutmentManufacturerName; }
  void SetAbutmentModelName(const QString& value) { abutmentModelName = value; }
  QString GetAbutmentModelName() const { return abutmentModelName; }
  // The base entries, then the object's own by kind: colour; export, matching and view alignment
  // for surface objects; tooth naming, the two alignment sub-menus, library editing or the conic
  // diameter, the bone-analysis switch, the angle dialog and the shading toggles for implants
  // that are not fixation pins; the bone-analysis settings while the analysis is on.
  void BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu) override;
  // Makes this implant parallel to the named other implant (its axis, or with prostheticAxis
  // both prosthetic axes); nothing when no such live implant exists.
  void AlignToImplant(const QString& otherName, bool prostheticAxis);
  // The direction of the prosthetic axis the views draw (GetProstheticAxisPoints, base to end),
  // normalised when it is longer than 1e-5.  False without mesh.
  bool GetProstheticAxisDirection(double out[3]);
 public slots:
  void popupTriggered(QAction* action) override;
 private:
  // The conic-diameter question for this implant or for every parametric implant.
  void AskConicDiameter(bool all);

  // ---- TImplantEditing.cpp: changing components through the implant library ---------------------
 public:
  // The implant's components through the implant library's dialog (the main window runs it):
  // logged, applied when the dialog answers, the item count notified either way.
  void editImplant();

  // ---- TImplantAngleDialog.cpp: the angle dialog ------------------------------------------------
 public:
  // The angle dialog (built at its first opening, deleted with the implant).  The degrees of
  // rotation that bring implant s to the BL angle wanted in the cross-section frame at s.
  double GetBLAngleCorrection(TImplant* s, double wanted);
  // Recomputes and shows the angles, then runs the dialog modally.
  void OpenAngleDialog();
  QDialog* GetAngleDialog() const { return angleDialog.get(); }
  Ui_setImplantAngleDlg* GetAngleForm() const { return angleForm.get(); }
  // 0 the mesio-distal value, 1 the BL value (degrees).
  double GetAngleDialogValue(int which) const { return angleValues[which == 0 ? 0 : 1]; }
 public slots:
  void mesioDistalAngleChanged(double value);
  void mesioDistalAngleEditFinish();
  void blAngleChanged(double value);
  void applyBLAngleToChanged(const QString& name);
  void calculate3DAngleWithChanged(const QString& name);
  void maxillaMandibleAngleSet(int state);
  void setImplAngleAcceptClicked();
 private:
  // Builds the dialog and its form once.
  void BuildAngleDialog();

  // ---- TImplantExport.cpp: the mesh standing for the object in exports and guide booleans -------
 public:
  // The mesh that stands for the object in exports and guide booleans: the implant mesh itself
  // for surface objects, fixation pins, objects without STL file or when wantMesh is non-zero;
  // otherwise a cached parametric copy (not shown): the implant's apical radius, its length less
  // the implant connection height, sunk by half that height.  Null without implant mesh
  // (reported).
  TImplantVTK* GetSTLExportObject(int wantMesh);
  void ClearExportCopies();
  bool HasExportCopy() const { return static_cast<bool>(exportCopy); }

  // ---- TImplantObjectExport.cpp: the export of the object's mesh to a file ----------------------
 public:
  // The export dialogue: file, filter and reference; writes the file or leaves a pending pick of
  // the reference in the 3D view.
  void ExportObject();
  // The path the export proposes: the fixed start folder ("MainSettings"/"VL_FOLDER") or the
  // folder of the last export (home + "/Desktop" at first), the object's name (else its mesh
  // file's name up to the first dot) and ".obj" for a textured mesh, else ".stl".
  QString ProposedExportPath();
  // Plain setters of the library fields.
  void SetImplantOriginalName(const QString& value) { SetOriginalName(value); }

  // ---- TImplantReport.cpp: records in the report store ------------------------------------------
 public:
  // The implant's record under prefix: names, size, abutment, sleeve, warnings, the drill and
  // mount keys of the drill-mount report style, the panoramic pictures, the two bone-density
  // graphs and the implant's 3D picture.  Deselects and disables the implant.
  void CreateReportRecord(CXml* store, const QString& prefix);
  // A fixation pin's record: names, size and its tangent view.
  void CreateReportImages(CXml* store, const QString& prefix);
  // The mount picture file (under "/../Resources/mounts/") and colour for a drill length,
  // implant length and diameter in millimetres; "none" leaves both as the caller gave them.
  static void GetMountImage(double drillMm, double lengthMm, double diameterMm, QColor& colour,
                            QString& fileName);
  // Abutment and cone height in millimetres; 0 without abutment mesh.
  double GetAbutmentHeightMm() const;
  double GetAbutmentConeHeightMm() const;
  // The report sizes the dialog handed over: cross-section and tangent pictures, density graphs.
  void GetCrossSectionImageSize(double out[2]) const;
  void GetDensityGraphSize(double out[2]) const;
  // The curve samples of the three report cross sections about sample c: a step of
  // trunc(samplesPerMm), at least 1, and every position clamped to 0 .. sampleCount - 1.
  static std::vector<int> CrossSectionSamples(int c, double samplesPerMm, int sampleCount);
  // The record's size text of a parametric implant ("phi" + "%1 mm" x 2 with 2 decimals) and of
  // a pin without STL file ("\u00f8" + diameter with 0 decimals + " x " + length with 1).
  static QString ParametricSizeText(double diameterMm, double lengthMm);
  static QString PinSizeText(double diameterMm, double lengthMm);
  // The abutment text made when no abutment name is set: with the cone height unless short.
  static QString GeneratedAbutmentText(double heightMm, double coneMm, double angle, bool shortText);
 private:
  // The density graphs of the report record (step 7 of the record).
  void WriteDensityGraphs(CXml* store, const QString& prefix);

  // ---- TImplantReportImages.cpp: the report record's pictures -----------------------------------
 public:
  // The cross sections at the implant and one millimetre to either side of it, the tangent view
  // and the 3D view of the implant's region of the shown panoramic curve; nothing without one.
  void SaveCPRCrossectionsToXML(CXml* store, const QString& prefix);
  // Appends the implant's object record of one 2D view (the presenter's) with its section
  // outlines in the view's image coordinates.
  void SavePolyToXML(CXml* store, const QString& prefix, TPresenter2D* presenter, int ownerIndex);
  // The implant's 3D picture (background 1 black, 0 white; size null: 500 x 800).  The cached
  // picture is used unless the report-capture flag is set; a new rendering replaces it.  In
  // report capture the picture shows a stand-in of the implant upright with its sleeve cut open
  // and dimensioned; otherwise the implant mesh alone.
  void GetImplantScreenshot(QImage& image, int background, const int* size = nullptr);
  // The cached picture (null image without one).
  QImage GetCachedScreenshot() const;
 private:
  // The tangent view of a pin; the plane through the origin across the axis and -z.
  void WritePinTangentView(CXml* store, const QString& prefix);

  // ---- TImplantReportCapture.cpp: the stand-in implant of the report picture --------------------
 private:
  // The report picture's stand-in (TImplantReportCapture.cpp): a new implant in the viewport
  // repeating this one upright at the world origin, with its sleeve, centerline and sleeve
  // annotation; the camera looks at it from the side.  The caller deletes it after rendering.
  std::unique_ptr<TImplant> BuildReportStandIn(vtkRenderer* viewport);

  // ==== Data members, in construction order ======================================================
  // Kept in this order: the members are made in it and destroyed in the reverse order.
 public:
  // The colour of the parallel reference (main implant) and of the tooth marker.
  static const QColor kWarningColour;
 private:
  int useForCoordinateSystemReference = 0;
  QString abutmentManufacturerName;
  QString abutmentModelName;
  TVolumeExtras volumeExtras;
  // Meshes.
  std::unique_ptr<TImplantVTK> body;
  std::array<std::unique_ptr<TPolyObjectVTK>, kPartCount> parts;
  // Colours of the parts, kept in plain fields so that the worker threads can read them.
  std::array<QColor, kPartCount> partColours;
  std::array<QString, kFilePartCount> partFiles;
  std::array<std::unique_ptr<TCurveVTK>, 2> centerlines;
  // What the shown tubes were built from (ends, radii, colour, opacity) and their renderer.
  std::array<std::unique_ptr<TCurveVTK>, 2> hiddenCenterlines;
  std::array<double, 18> centerlineInputs{};
  vtkRenderer* centerlineRenderer = nullptr;
  vtkRenderer* renderer = nullptr;
  // Identity.
  int implantType = 0;
  int toothNumber = 0;
  QString toothPosition;
  QString sleeveName;
  QString guideName;
  QString modelToolName;
  QString projectSleeveName;
  QString projectModelToolName;
  QString projectGuideName;
  QString stlFileName;
  QString modelName;
  QString manufacturerName;
  QString originalName;
  QStringList sameManufacturer;
  bool named = false;
  int snapToImplant = 0;
  // Warnings.
  int collisionStatus = kStatusReset;
  int warnedFlag = 0;
  int sleeveCollisionFlag = 0;
  int warningFlag = 0;
  int followCrossSections = 0;
  bool orientationArmed = true;
  bool guideWarningAsked = false;
  bool viewAligned = false;
  QColor implantColor;
  double safetyZoneSize = 0;
  // Placement.
  double storedOrigin[3] = {0, 0, 0};
  double storedNormal[3] = {0, 0, 1};
  double storedViewUp[3] = {0, 1, 0};
  double rotationPivot[3] = {0, 0, 0};
  double rotationAngle = 0;
  double implantConnectionHeight = 0;
  // Sleeve, guide part and model tool (model units unless said otherwise).
  double drillLength = 0;
  double sleeveOuterRadius = 20;
  double sleeveInnerRadius = 15;
  double sleeveLength = 20;
  double sleeveOffset = 40;
  double sleeveReductionMm = 0;
  QList<double> drillLengths;
  double guidePartLength = 30;
  double guideSupportRadius = 30;
  double guideSleeveRadius = 30;
  double guideHexagonRadius = 0;
  double guideLipHeight = 0;
  double guideCutSize = 0;
  int guidePartMode = 0;
  std::unique_ptr<TPolyObjectVTK> hiddenGuide;
  GuidePartInputs hiddenGuideInputs;
  SleeveInputs builtSleeveInputs;
  double modelSupportRadius = 20;
  double modelTopLength = 25;
  double modelAnalogRadius1 = 15;
  double modelAnalogRadius2 = 10;
  double modelAnalogLength1 = 30;
  double modelAnalogLength2 = 15;
  double modelBottomRadius = 3;
  double modelBottomLength = 100;
  double modelCutSize = 0;
  int modelToolMode = 0;
  double minimumDrillLength = 0;
  // Display state.
  int centerlineVisible = 1;
  int indicatorShown = 0;
  std::unique_ptr<xMarker> toothMarker;
  int boneDensityFlag = 0;
  std::unique_ptr<TBoneDensity> tBDensity;
  int vertexColours = 0;
  std::unique_ptr<QImage> screenshot;
  std::array<PoseSnapshot, kUndoRingSize> poseSnapshots{};
  // Report.
  double reportSizes[6] = {100, 100, 100, 100, 100, 100};
  int reportIntegers[2] = {100, 100};
  QString reportText;
  QColor reportColour;
  std::unique_ptr<TImplantVTK> exportCopy;
  int opacity = 100;
  int lockPosition = 0;
  int polygonReduction = 0;
  int stlOrientation = 0;
  int resetStlScale = 0;
  double abutmentAngle = 0;
  double abutmentHeight = 0;
  double abutmentConeHeight = 0;
  double abutmentRotation = 0;
  double abutmentConnectionHeight = 0;
  double modelAnalogConnectionHeight = 0;
  double scanAbutmentConnectionHeight = 0;
  int followCompanion = 0;
  QString abutmentName;
  QString scanAbutmentName;
  QString secondaryScanAbutmentName;
  QString secondaryAbutmentName;
  QString modelAnalogCompany;
  QString modelAnalogName;
  vtkSmartPointer<vtkMatrix4x4> registrationMatrix;
  vtkSmartPointer<vtkMatrix4x4> registrationInverse;
  std::shared_ptr<BoxWidgetParts> box;
  int stlOrientationCode = 0;
  double placementPoints[2][3] = {{0, 0, 0}, {0, 0, 0}};
  struct RotationStart {
    double origin[3] = {0, 0, 0};
    double first[3] = {0, 0, 1};
    double second[3] = {1, 0, 0};
    double grab[3] = {0, 0, 0};
    double offset[3] = {0, 0, 0};
    double offsetLength = 0;
    double direction[3] = {0, 0, 0};
    double reverse[3] = {0, 0, 0};
  } rotationStart;
  // The annotation ShowSleeveAnnotation put into a viewport.
  std::unique_ptr<TViewAnnotation> viewportAnnotation;
  std::unique_ptr<QDialog> angleDialog;
  std::unique_ptr<Ui_setImplantAngleDlg> angleForm;
  double angleValues[2] = {0, 0};
  int rotationOriginSelector = 1;
  // Shared so that the type may stay incomplete here; never shared with another implant.
  std::shared_ptr<PartSections> partSections;
  // Set on the stand-in only: its centerline tubes go into its own renderer.
  bool reportStandIn = false;
  double pressPosition[2] = {0, 0};
  int undoIndex = 0;
  bool naviStepOpen = false;
  bool dragStepOpen = false;
  // The modifiers of the event being handled (FindPoint reads CTRL from it).
  int eventModifiers = 0;
};
