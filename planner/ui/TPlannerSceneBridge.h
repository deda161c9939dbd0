#pragma once
// TPlannerSceneBridge: the planner's 3D scene as the CAD module's guide workflow sees it
// (IxPlannerScene) - the items with meshes, the volume's frame, deletions and display changes -
// over the main window's item collection and volume.  The main window makes one as its child
// and installs it into the module while it lives.
//
// Item types as the workflow knows them: 33 for a placed mesh (a kind 8 item of sub kind 33:
// scans, guides, imported objects), 31 for a fixation pin, 8 for an implant, else the kind.
//
// Changes the module asks for are made with the main window as their source, so that the
// mirroring does not send them back.
//
// @warning GUI thread only.

#include "IxPlannerScene.h"

#include <QObject>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

class TImplant;
class TfrmMainForm;

class TPlannerSceneBridge : public QObject, public IxPlannerScene {
  Q_OBJECT

 public:
  explicit TPlannerSceneBridge(TfrmMainForm* mainWindow);
  // Makes the window's bridge (its child) the module's planner scene; Uninstall takes it out
  // again when it is the window's.
  static void Install(TfrmMainForm* mainWindow);
  static void Uninstall(TfrmMainForm* mainWindow);

  bool GetVolumeFrame(double& minSpacing, double offset[3]) const override;
  // The volume's voxels copied, its current window, and the current panoramic curve's samples
  // (the resampled curve, else its input curve) taken from model coordinates to millimetres; none
  // while the planner plans on an object without volume.
  bool GetSliceVolume(xPlannerSliceVolume& out) const override;
  bool IsMaxilla() const override;
  std::vector<xPlannerSceneItem> GetItems() const override;
  // The guide parts (sleeve support, upper and lower extrusion) are built by the implant for the
  // answer and its own guide part put back afterwards, shown or hidden as it was; the answer's
  // data and placement are copies that live until the next guide part is asked for.
  xPlannerSceneItem GetItemPart(TObject3D* item, xPlannerPart part) const override;
  QObject* GetItemObject(TObject3D* item) const override;
  // The tubes are drawn only while the centerline shows: it is switched on for the answer and
  // put back as it was, both with the main window as sender.
  std::vector<xPlannerSceneItem> GetItemCenterline(TObject3D* item) const override;
  // An item's voxels are the shell volume its mesh carries (the planner's distances, folded so
  // that the level at the outer offset is the surface, material below it): handed over as the
  // outer offset minus each distance, and taken back the other way with both offsets 0; the
  // protection mask travels as the mask, the block-out settings handed back with them as theirs.
  bool GetItemGuideVolume(TObject3D* item, xPlannerGuideVolume& out) const override;
  void SetItemPlacement(TObject3D* item, const vtkMatrix4x4& placement) override;
  void SetItemGuideVolume(TObject3D* item, const xPlannerGuideVolume& voxels) override;
  bool GetItemRegistration(TObject3D* item, double matrix[16]) const override;
  // Through the implant's part setters, with the main window as sender.
  void SetItemPartVisible(TObject3D* item, xPlannerPart part, bool visible) override;
  void SetItemPartOpacity(TObject3D* item, xPlannerPart part, int percent) override;
  void SetItemCenterlineVisible(TObject3D* item, bool visible) override;
  void SetImplantOpacity(TObject3D* item, int percent) override;
  void DeleteItems(const QString& name) override;
  void SetItemVisible(TObject3D* item, bool visible) override;
  void SetItemOpacity(TObject3D* item, int percent) override;
  void RefreshItemLists() override;
  void SetLayoutType(int type, bool keepFullScreen, bool wizardStep) override;
  // The main window's top bar, as after the planner's own save ("<patient> - <name>").
  void ShowOpenedProject(const QString& name) override;
  // The new placed-mesh item first, then the older items of the name deleted for good.
  bool ReplacePlanningMesh(const QString& name, vtkPolyData* plannerMesh, const std::array<double, 3>& color) override;
  xPlannerSceneItem AddResultItem(const QString& name, vtkPolyData* plannerMesh, const std::array<double, 3>& color,
                                  bool visible, int opacityPercent) override;
  // RunCarveBoolean, its failure reported in the log and as false.
  bool RunMeshBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation,
                      const QString& title) override;

 private:
  // The implant's guide part built in that mode (1 support, 7 upper, 8 lower extrusion).
  xPlannerSceneItem GetGuidePart(TImplant& implant, int mode) const;

  TfrmMainForm* mainWindow;
  mutable vtkSmartPointer<vtkPolyData> guidePartData;
  mutable vtkSmartPointer<vtkMatrix4x4> guidePartMatrix;
  // The centerline tubes' copies handed out by the last GetItemCenterline.
  mutable std::vector<vtkSmartPointer<vtkPolyData>> centerlineData;
  mutable std::vector<vtkSmartPointer<vtkMatrix4x4>> centerlineMatrices;
};
