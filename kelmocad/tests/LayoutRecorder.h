#pragma once
// A planner that records the layouts the CAD module asks of it and answers nothing else.

#include "IxPlannerScene.h"

#include <array>
#include <vector>

class LayoutRecorder : public IxPlannerScene {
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
  void SetLayoutType(int type, bool keep, bool wizard) override { asked.push_back({type, keep, wizard}); }
  struct Ask {
    int type;
    bool keep, wizard;
  };
  std::vector<Ask> asked;
};
