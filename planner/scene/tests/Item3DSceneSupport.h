#pragma once
// The scene of the 3D item collection's own tests: an isotropic volume (0.5 mm voxels, one model
// unit = 0.5 mm) with axial, coronal, sagittal and panoramic panes, a main window stand-in that
// answers and records what the collection and its display operations ask of it, and one
// collection.

#include "FakePlannerServices.h"
#include "Item2DTestSupport.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace scenetest {

class Item3DServices : public FakePlannerServices {
 public:
  TItem3DCollection* collection = nullptr;
  QWidget* mainWindow = nullptr;
  int nerveStep = 0;
  // Draw(window) really redraws the window's views, with the collection drawn over them (the
  // redraw of the view under the mouse).
  bool drawWindows = false;

  int implantTableRefreshes = 0;
  std::vector<TObject3D*> selectedRows;
  int shapeIndicatorHidden = 0;
  std::vector<bool> thinSlabDisplay;
  int clippingRangeResets = 0;
  std::vector<int> toolModes;
  std::vector<bool> toothButtonChecked;
  std::vector<int> inCheck;

  QWidget* GetMainWindow() override { return mainWindow; }
  TItem3DCollection* GetItem3DCollection() override { return collection; }
  void RefreshImplantTable() override { ++implantTableRefreshes; }
  void SelectObjectRows(TObject3D* object) override { selectedRows.push_back(object); }
  void HidePanoramicShapeIndicator() override { ++shapeIndicatorHidden; }
  void SetThinSlabDisplay(bool on) override { thinSlabDisplay.push_back(on); }
  void ResetCameraClippingRange() override { ++clippingRangeResets; }
  void Set3DToolMode(int mode) override { toolModes.push_back(mode); }
  int GetNerveStepDistance() override { return nerveStep; }
  void SetToothLibraryButtonChecked(bool checked) override {
    toothButtonChecked.push_back(checked);
  }
  void SetInCheck(int flag) override { inCheck.push_back(flag); }
  // As the main window does: the collection's refresh.
  void ClearItem3DCollectionMode() override {
    if (collection) collection->ClearMode();
  }
  void Draw(TPresenterWindow* window) override {
    FakePlannerServices::Draw(window);
    if (!drawWindows || !window || !collection) return;
    for (int i = 0; i < window->GetWidget2DCount(); ++i) {
      TWidget2D* widget = window->GetWidget2DAt(i);
      widget->Draw(0);
      collection->DrawAll(widget);
    }
  }
};

// 32 x 28 x 16 voxels of 0.5 mm; every pane through model point (12, 12, 8), 4 pixels per model
// unit.
class Item3DScene {
 public:
  static constexpr std::array<double, 3> kCentre = {12, 12, 8};

  Item3DScene() : volume({0.5, 0.5, 0.5}) {
    for (int type : {AXIAL, CORONAL, SAGITTAL, CPR}) {
      panes[type] = std::make_unique<MeasurePane>(volume.Get(), type, kCentre);
      services.windows[type] = panes[type]->window.get();
    }
    collection = std::make_unique<TItem3DCollection>();
    services.collection = collection.get();
  }
  ~Item3DScene() {
    services.collection = nullptr;
    collection.reset();
  }
  Item3DScene(const Item3DScene&) = delete;
  Item3DScene& operator=(const Item3DScene&) = delete;

  TWidget2D* View(int type) const { return panes.at(type)->widget; }

  // A parametric implant (diameter and length in millimetres) of sub kind 33, as placed ones
  // are, centred at the model point with its axis along the direction; not active, not drawing.
  TImplant* AddImplant(const std::array<double, 3>& centre, double diameterMm = 3.0,
                       double lengthMm = 6.0, const std::array<double, 3>& axis = {0, 0, 1}) {
    TImplant* implant = collection->CreateImplant(0, false);
    EXPECT_NE(implant, nullptr);
    if (!implant) return nullptr;
    implant->SetSubType(_MESH_OBJECT);
    implant->SetGenericMesh(diameterMm, lengthMm);
    implant->PlaceAlong(centre.data(), axis.data());
    return implant;
  }

  WithApp app;
  SpacedVolume volume;
  Item3DServices services;
  std::map<int, std::unique_ptr<MeasurePane>> panes;
  std::unique_ptr<TItem3DCollection> collection;
};

}  // namespace scenetest
