#pragma once
// The parts the fake planner scenes of the exchange tests share: stand-in handles for the
// planner's items and meshes, items that carry a cube mesh of their own, and a planner scene
// that answers everything with nothing, for fakes that record one or two calls.

#include "IxPlannerScene.h"

#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace plannerfakes {

// No volume, no items; changes go nowhere.
class QuietPlannerScene : public IxPlannerScene {
 public:
  bool GetVolumeFrame(double&, double[3]) const override { return false; }
  bool IsMaxilla() const override { return true; }
  std::vector<xPlannerSceneItem> GetItems() const override { return {}; }
  void DeleteItems(const QString&) override {}
  void SetItemVisible(TObject3D*, bool) override {}
  void SetItemOpacity(TObject3D*, int) override {}
  void RefreshItemLists() override {}
  xPlannerSceneItem AddResultItem(const QString&, vtkPolyData*, const std::array<double, 3>&, bool, int) override {
    return {};
  }
  bool RunMeshBoolean(vtkPolyData*, vtkPolyData*, vtkPolyData*, int, const QString&) override { return false; }
};

// Planner items and meshes are only compared: distinct addresses stand in for them.
inline TObject3D* ItemHandle(int n) { return reinterpret_cast<TObject3D*>(std::uintptr_t(0x1000 + 16 * n)); }
inline TPolyObjectVTK* MeshHandle(int n) {
  return reinterpret_cast<TPolyObjectVTK*>(std::uintptr_t(0x9000 + 16 * n));
}

// Item `n` (with mesh object `n`) showing a unit cube at (x, 2, 3), placed by `actor`; the mesh
// is kept alive in `meshes`.
inline xPlannerSceneItem CubeItem(int n, double x, int type, const QString& name, vtkMatrix4x4* actor,
                                  const std::array<double, 3>& color,
                                  std::vector<vtkSmartPointer<vtkPolyData>>& meshes) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(x, 2, 3);
  cube->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(cube->GetOutput());
  meshes.push_back(mesh);
  xPlannerSceneItem item;
  item.item = ItemHandle(n);
  item.mesh = MeshHandle(n);
  item.type = type;
  item.name = name;
  item.polyData = mesh;
  item.actorMatrix = actor;
  item.color = color;
  return item;
}

}  // namespace plannerfakes
