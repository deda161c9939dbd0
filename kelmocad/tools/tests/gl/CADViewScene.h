#pragma once
// A CAD runtime with one 3D view looking down -z (parallel camera) in a shown layout, the pick
// widget installed, and helpers to add mesh labels and to turn world points into pixels and
// pixels into view rays.
#include "../../../core/tests/CADRuntimeFixture.h"

#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xMeshLabel.h"
#include "xPickWidget.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <QWidget>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <array>
#include <memory>

struct CADViewScene {
  CADViewScene() {
    xViewWidget::SetDefaultDepthPeeling(false);
    host.resize(600, 400);
    layout = std::make_unique<xViewLayout>(0, &host);
    *GetViewLayoutSlot() = layout.get();
    layout->SetLayoutType(0, false, nullptr);
    layout->SetViewport(0, 0, 600, 400);
    host.show();
    vltest::Settle();
    view = layout->GetView(0);
    runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    pick = static_cast<xPickWidget*>(runtime.mode->GetPickWidget());
  }
  ~CADViewScene() {
    runtime.mode->ReleaseTools();
    runtime.undo->Clear();
    for (const auto& object : runtime.document->GetObjects())
      if (object) object->LeaveViews();
    layout.reset();
    *GetViewLayoutSlot() = nullptr;
  }

  static vtkSmartPointer<vtkPolyData> BoxMesh(const double bounds[6]) { return vltest::BoxMesh(bounds); }
  static vtkSmartPointer<vtkPolyData> FineBoxMesh(const double bounds[6], int subdivisions = 4) {
    return vltest::FineBoxMesh(bounds, subdivisions);
  }
  xMeshLabel* Add(vtkPolyData* mesh, int kind = 0) {
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("Object"), kind, 0, mesh, false);
    runtime.document->AddObject(label, false);
    return label.get();
  }
  // Shows the objects in the view and frames them from above.
  void Frame(double parallelScale = 0) {
    view->SetOrientationPreset(4);
    layout->UpdateViews(true, nullptr);
    view->GetRenderer()->ResetCamera();
    if (parallelScale > 0) view->GetRenderer()->GetActiveCamera()->SetParallelScale(parallelScale);
    Render();
  }
  void Render() {
    view->GetRenderer()->ResetCameraClippingRange();
    view->GetRenderWindow()->Render();
  }
  std::array<int, 2> Pixel(double x, double y, double z = 0) const {
    const double world[3] = {x, y, z};
    double display[3];
    view->WorldToDisplay(world, display);
    return {int(std::lround(display[0])), int(std::lround(display[1]))};
  }
  // The world point of a pixel on the plane z (the camera looks straight down -z).
  std::array<double, 3> World(int x, int y, double z = 0) const {
    const double display[3] = {double(x), double(y), 0.0};
    double world[3];
    view->DisplayToWorld(display, world);
    return {world[0], world[1], z};
  }

  // The application comes before every widget.
  bool appReady = vltest::App() != nullptr;
  CADRuntimeFixture runtime;
  QWidget host;
  std::unique_ptr<xViewLayout> layout;
  xViewWidget* view = nullptr;
  xPickWidget* pick = nullptr;
};
