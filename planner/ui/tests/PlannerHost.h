#pragma once
// A volume handed to the planner's create entry the way a host hands one over: voxels with x
// fastest, an identity direction and the slices' positions along z.  Planner-window tests build
// one, call Create (which makes the global main window) and show the window with ShowPlanner.

#include "DataFolder.h"
#include "PlannerModule.h"
#include "TImageType.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vltest {

// The implant library answers like a user accepting the entry it opened on, so a placement never
// waits for the modal dialog (tests of the library install their own answer afterwards).
inline void AcceptImplantLibrary() {
  SetImplantLibraryRunner([](const TImplantParameters& preset) {
    const QList<TImplantParameters> catalogue = ParametricImplantCatalogue();
    for (const TImplantParameters& entry : catalogue)
      if (entry.implantName == preset.implantName) return entry;
    return catalogue.first();
  });
}

struct PlannerHost {
  int dims[3] = {0, 0, 0};
  double spacing[3] = {0.5, 0.5, 0.5};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;
  int windowLevel = 400;
  int windowWidth = 2000;

  // voxel(i, j, k) gives the value of every voxel.
  template <class VoxelValue>
  PlannerHost(int nx, int ny, int nz, double isotropicSpacing, VoxelValue voxel)
      : dims{nx, ny, nz}, spacing{isotropicSpacing, isotropicSpacing, isotropicSpacing} {
    voxels.reserve(size_t(nx) * size_t(ny) * size_t(nz));
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) voxels.push_back(short(voxel(i, j, k)));
    positions.assign(size_t(3 * nz), 0.0);
    for (int k = 0; k < nz; ++k) positions[size_t(2 * nz + k)] = k * spacing[2];
  }

  // Puts the first slice at `first` (patient millimetres), the others one z step apart above it:
  // a volume whose model frame does not start at the patient origin.
  void MoveFirstSliceTo(const double first[3]) {
    const int nz = dims[2];
    for (int k = 0; k < nz; ++k) {
      positions[size_t(k)] = first[0];
      positions[size_t(nz + k)] = first[1];
      positions[size_t(2 * nz + k)] = first[2] + k * spacing[2];
    }
  }

  // 1 when the planner window was made (frmmainform), as the create entry answers.
  int Create() {
    AcceptImplantLibrary();
    return xCreate(voxels.data(), dims, spacing, direction, positions.data(), windowLevel,
                   windowWidth, AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr);
  }
};

// A 40 x 40 x 24 volume of 0.5 mm voxels whose grey values rise along every axis, so any slice,
// panorama or section through it shows structure.
inline PlannerHost RampPlannerHost() {
  PlannerHost host(40, 40, 24, 0.5,
                   [](int i, int j, int k) { return -500 + 40 * i + 20 * j + 5 * k; });
  host.windowLevel = 700;
  host.windowWidth = 2400;
  return host;
}

// 40 x 40 x 30 voxels of 0.5 mm (20 x 20 x 15 mm, a model unit half a millimetre) whose values
// repeat a 97-step pattern, windowed at 500/2000.
inline PlannerHost PatternPlannerHost() {
  PlannerHost host(40, 40, 30, 0.5, [](int i, int j, int k) {
    const int index = i + 40 * (j + 40 * k);
    return -500 + (index % 97) * 10;
  });
  host.windowLevel = 500;
  host.windowWidth = 2000;
  return host;
}

// A 40-voxel cube of 0.5 mm voxels (a voxel is a model unit) with a block of bone (1800) in
// x 4..15, y 10..29, z 10..29 and air (-1000) elsewhere: the 3D view tests' scene.
inline PlannerHost BoneBlockHost() {
  return PlannerHost(40, 40, 40, 0.5, [](int i, int j, int k) -> short {
    return i >= 4 && i < 16 && j >= 10 && j < 30 && k >= 10 && k < 30 ? 1800 : -1000;
  });
}

// The planner window fills the first screen at a fixed size from its construction on; a test
// that wants a size of its own frees it first.
inline void FreePlannerSize() {
  frmmainform->setWindowState(Qt::WindowNoState);
  frmmainform->setMinimumSize(0, 0);
  frmmainform->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Makes `type` the layout manager's current layout type without a switch, for commands that only
// ask which layout is shown.  Needs the layouts (the window shown once).
inline void SetShownLayoutType(int type) {
  if (frmmainform && frmmainform->tLayoutManager) frmmainform->tLayoutManager->currentLayoutType = type;
}

// The planner window at the size, shown and exposed, its pending events handled; false when the
// window system never exposed it.
inline bool ShowPlanner(int width, int height) {
  if (!frmmainform) return false;
  FreePlannerSize();
  frmmainform->resize(width, height);
  frmmainform->show();
  if (!QTest::qWaitForWindowExposed(frmmainform)) return false;
  QApplication::processEvents();
  return true;
}

// Arranges the layout that shows every view at once (the custom-curve panoramic layout with the
// 3D view: the three slices, the 3D view and the panorama) for tests of commands that work in
// all of them; the first layout of a new window shows only some.
inline void ArrangeAllViews() {
  if (!frmmainform || !frmmainform->tLayoutManager) return;
  TLayoutManager* manager = frmmainform->tLayoutManager;
  manager->currentLayoutType = _LAYOUT_CUSTOM_CPR;
  manager->show3DForCPRLayouts = 1;
  manager->ArrangeWindows();
  QApplication::processEvents();
}

// ShowPlanner, then ArrangeAllViews.
inline bool ShowPlannerWithAllViews(int width, int height) {
  if (!ShowPlanner(width, height)) return false;
  ArrangeAllViews();
  return true;
}

// A left click (press and release) into the 2D view at the pixel showing each model point, in
// order; then the pending events are handled.
template <class Points>
void ClickModelPoints(TWidget2D* view, const Points& points) {
  for (const auto& point : points) {
    double screen[2];
    view->WorldToScreen(point.data(), screen);
    const QPoint at(int(std::lround(screen[0])), int(std::lround(screen[1])));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
  }
  QApplication::processEvents();
}

// The arch the window tests draw as the panoramic curve in the ramp volume: three model points
// (one unit is 0.5 mm) across its axial slice at z = 12, the apex in the middle.
inline const std::array<std::array<double, 3>, 3> kRampArch = {{{6, 30, 12}, {20, 8, 12}, {34, 30, 12}}};

// The grey value the view shows at a world point (model coordinates).
inline int ShownGreyAt(TWidget2D* view, const double world[3]) {
  double screen[2];
  view->WorldToScreen(world, screen);
  const QImage image = view->grab().toImage();
  return image.pixelColor(int(std::lround(screen[0])), int(std::lround(screen[1]))).value();
}

// The arch drawn as the upper jaw's panoramic curve: both planning tools switched on, its points
// clicked into the view (the axial slice).
inline void DrawRampArch(TWidget2D* axial) {
  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  ClickModelPoints(axial, kRampArch);
}

// An implant of the collection at the ramp volume's centre with the catalogue texts given; null
// when the collection takes none.
inline TImplant* PlaceCatalogueImplant(TItem3DCollection* items, const QString& company, const QString& model,
                                       const QString& size) {
  const double centre[3] = {20, 20, 12};
  TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
  if (!implant) return nullptr;
  implant->SetManufacturerName(company);
  implant->SetModelName(model);
  implant->SetOriginalName(size);
  return implant;
}

}  // namespace vltest
