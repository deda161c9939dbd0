#pragma once
// IxPlannerScene: what the CAD module reads from and changes in the planner's 3D scene during
// the guide and tray workflow, so that the module reaches the planner's items without knowing
// its classes.  The planner's main window installs one (xKelmoCAD::SetPlannerScene) and keeps it
// alive while the module can run.
//
// Items and meshes travel as the planner's own pointers; the module only compares them and
// hands them back (they tag the CAD objects made from them).  Every change the module asks for
// here is made with the main window as its source, so that it does not come back.
//
// @warning GUI thread only.

#include <QString>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <optional>
#include <vector>

class QObject;
class TObject3D;
class TPolyObjectVTK;
class vtkMatrix4x4;
class vtkPolyData;

// One planner item with a mesh, as the scene shows it now.
struct xPlannerSceneItem {
  TObject3D* item = nullptr;
  TPolyObjectVTK* mesh = nullptr;       // the item's own mesh object
  int type = 0;                         // the planner's item type
  QString name;
  vtkPolyData* polyData = nullptr;      // the mesh's current data (the module copies it)
  vtkMatrix4x4* actorMatrix = nullptr;  // its placement in the planner scene; null for identity
  std::array<double, 3> color{{1, 1, 1}};
  int opacityPercent = 100;
  bool visible = true;
  // A sleeve support part's support: its centre and unit direction in the planner scene and its
  // length in millimetres; unset for every other item and part.
  bool hasSupport = false;
  std::array<double, 3> supportPoint{{0, 0, 0}};
  std::array<double, 3> supportDirection{{0, 0, 1}};
  double supportLengthMm = 0;
};

// The block-out settings a guide or undercut volume was made with: the jaw, how deep undercuts
// are kept (the retention, mm) and the insertion direction, in planner world coordinates (the
// guide frame only scales and shifts, so it holds in CAD coordinates too); the direction starts
// as the CAD objects' does, along +z.
struct xPlannerBlockOut {
  bool maxilla = false;
  double retention = 0;
  std::array<double, 3> undercutDir{{0, 0, 1}};
};

// The shell values a tray was made with, in millimetres: its offset from the block-out (the tray
// offset), its thickness and the offset of its individual offset zones.
struct xPlannerTrayValues {
  double mainOffset = 0;
  double thickness = 0;
  double individualOffset = 0;
};

// The voxels a guide or undercut item was made from, as the CAD volume labels hold them: one double
// per voxel, positive inside the material, the zero level being the item's surface, the grid in
// the item's mesh object space (its actor matrix places it); `mask` holds one value per voxel
// (empty: none); `blockOut` the settings it was made with, when known; `trayValues` a tray's
// shell values, when known; `outline` the guide or tray outline drawn on a block-out, in the
// item's mesh object space, in order (empty: none), and whether it was closed.
struct xPlannerGuideVolume {
  vtkSmartPointer<vtkImageData> volume;
  std::vector<double> mask;
  std::optional<xPlannerBlockOut> blockOut;
  std::optional<xPlannerTrayValues> trayValues;
  std::vector<std::array<double, 3>> outline;
  bool outlineClosed = false;
};

// The parts of an implant or fixation pin item the exchange takes over: the prosthetic parts, the
// sleeve (a pin's sleeve, an implant's sleeve shape), and the guide parts the sleeve support and
// the upper and lower sleeve extrusion.
enum class xPlannerPart {
  Abutment,
  SecondaryAbutment,
  ScanAbutment,
  SecondaryScanAbutment,
  Analog,
  Sleeve,
  SleeveSupport,
  UpperExtrusion,
  LowerExtrusion
};

// The planner's CT for the CAD slice views: a copy of its voxels in the CAD frame (patient
// millimetres: the volume's spacing, its offset as origin), the planner's display window and
// level, and the current panoramic curve's samples in the same frame (empty without a curve).
// A copy, because the planner's voxels are lent by its host and move when the volume is cropped
// or replaced, while the module keeps showing them.
struct xPlannerSliceVolume {
  vtkSmartPointer<vtkImageData> image;
  double window = 2000;
  double level = 500;
  std::vector<std::array<double, 3>> curve;
};

class IxPlannerScene {
 public:
  virtual ~IxPlannerScene() = default;
  // The volume's smallest voxel spacing and its offset in millimetres; false without volume.
  virtual bool GetVolumeFrame(double& minSpacing, double offset[3]) const = 0;
  // The CT and panoramic curve the CAD slice views show; false (out untouched) without volume.
  virtual bool GetSliceVolume(xPlannerSliceVolume& /*out*/) const { return false; }
  // True when the current panoramic curve has no jaw set (the module then works on the maxilla).
  virtual bool IsMaxilla() const = 0;
  // The items that are not deleted and have a mesh, in collection order.
  virtual std::vector<xPlannerSceneItem> GetItems() const = 0;
  // Deletes every item of that name for good (no undo).
  virtual void DeleteItems(const QString& name) = 0;
  virtual void SetItemVisible(TObject3D* item, bool visible) = 0;
  virtual void SetItemOpacity(TObject3D* item, int percent) = 0;
  // Refreshes the planner's item lists after the module changed items.
  virtual void RefreshItemLists() = 0;
  // A new planner result item (a placed mesh, disabled) of that name showing a copy of the mesh,
  // given in planner coordinates, with the colour (0..1), visibility and opacity; the item and
  // its mesh are returned (both null when the planner could not make it).
  virtual xPlannerSceneItem AddResultItem(const QString& name, vtkPolyData* plannerMesh,
                                          const std::array<double, 3>& color, bool visible,
                                          int opacityPercent) = 0;
  // One part of an item: `item` and `mesh` are the implant item and the part's mesh object, with
  // the part's data, placement and looks; all null when the item has no such part.
  virtual xPlannerSceneItem GetItemPart(TObject3D* /*item*/, xPlannerPart /*part*/) const { return {}; }
  // The item's centerline as the planner draws it, shown for the answer and put back as it was:
  // its two tubes (data copied, placement), each with the item's centerline visibility as it was
  // before and the item's opacity; empty when the item has no centerline or not both tubes.
  virtual std::vector<xPlannerSceneItem> GetItemCenterline(TObject3D* /*item*/) const { return {}; }
  // The item as the object a guarded pointer can follow, while it is one of the scene's items
  // (deleted or not); null for anything else.  The module keeps such a pointer across its runs.
  virtual QObject* GetItemObject(TObject3D* /*item*/) const { return nullptr; }
  // The voxels of an item made by the planner's guide tools; false when it has none.
  virtual bool GetItemGuideVolume(TObject3D* /*item*/, xPlannerGuideVolume& /*out*/) const { return false; }
  // Gives an item (a result item the module added) those voxels, in its mesh object space.
  virtual void SetItemGuideVolume(TObject3D* /*item*/, const xPlannerGuideVolume& /*voxels*/) {}
  // Places an item (a result item the module added, given in the object space of the model it
  // was made on) as that model: `placement` is the model's actor matrix.
  virtual void SetItemPlacement(TObject3D* /*item*/, const vtkMatrix4x4& /*placement*/) {}
  // One part of an implant or pin item (the sleeve, a prosthetic part) shown or hidden, or given
  // an opacity in percent, as the item's own part setters do; nothing by default.
  virtual void SetItemPartVisible(TObject3D* /*item*/, xPlannerPart /*part*/, bool /*visible*/) {}
  virtual void SetItemPartOpacity(TObject3D* /*item*/, xPlannerPart /*part*/, int /*percent*/) {}
  // The item's centerline shown or hidden, and the implant item's own opacity in percent (its
  // centerline follows it); nothing by default.
  virtual void SetItemCenterlineVisible(TObject3D* /*item*/, bool /*visible*/) {}
  virtual void SetImplantOpacity(TObject3D* /*item*/, int /*percent*/) {}
  // The item's registration matrix (row-major 4 x 4, planner coordinates); false when it has none.
  virtual bool GetItemRegistration(TObject3D* /*item*/, double /*matrix*/[16]) const { return false; }
  // The planner's mesh boolean of two closed meshes: result := a op b (0 union, 1 intersection,
  // 2 a minus b), named `title` in the log; false when it failed, result then unchanged.
  virtual bool RunMeshBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation,
                              const QString& title) = 0;
  // Switches the planner's layout (as its layout manager's SetLayoutType does); nothing by
  // default.
  virtual void SetLayoutType(int /*type*/, bool /*keepFullScreen*/, bool /*wizardStep*/) {}
  // The module opened or saved its project under that name (the file's name without its last
  // suffix): the planner's top bar names it; nothing by default.
  virtual void ShowOpenedProject(const QString& /*name*/) {}
  // Makes a copy of the mesh, given in planner coordinates, the planner's planning object of that
  // name and colour (0..1), shown and enabled, in place of every older item of the name; false,
  // the older items kept, when the planner could not make it (nothing by default).
  virtual bool ReplacePlanningMesh(const QString& /*name*/, vtkPolyData* /*plannerMesh*/,
                                   const std::array<double, 3>& /*color*/) {
    return false;
  }
};
