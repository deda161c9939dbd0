#pragma once
// The teeth chain tool's test scene: two chains of spheres whose poles lie along x (chain 0 along
// y = 0 with an overlap and two gaps, chain 1 along y = 20 with one gap), the tool opened on
// them in a shown 3D view looking down -z, and mouse moves that go through the pick widget as a
// real pointer's would.
#include "CADViewScene.h"

#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainWidget.h"
#include "xToolFactory.h"

#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <cmath>
#include <vector>

namespace teeth_chain_tool {

constexpr double kRadius = 3.0;
using Colour = std::array<unsigned char, 3>;
const Colour kGreen{0, 255, 0}, kRed{255, 0, 0}, kHover{229, 158, 47};

// A sphere about `centre` whose poles lie on the x axis: two of them side by side along x touch
// at their poles, so the touching distance of the centres is exactly 2 r.
inline vtkSmartPointer<vtkPolyData> SphereAlongX(double x, double y) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kRadius);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(24);
  vtkNew<vtkTransform> place;
  place->PostMultiply();
  place->RotateY(90);
  place->Translate(x, y, 0);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputConnection(sphere->GetOutputPort());
  moved->SetTransform(place);
  moved->Update();
  vtkSmartPointer<vtkPolyData> mesh = moved->GetOutput();
  return mesh;
}

inline double Tx(xMeshLabel* tooth) {
  double c[3] = {0, 0, 0};
  tooth->GetTransform()->TransformPoint(c, c);
  return c[0];
}

struct ChainScene {
  CADViewScene scene;
  xTeethChain chain;
  std::vector<xMeshLabel*> teeth[2];
  xObject params;
  xTeethChainWidget* tool = nullptr;

  // Chain 0 along y = 0 (the second sphere overlaps the first, the others leave gaps), chain 1
  // along y = 20 (one gap).
  ChainScene() {
    InstallToolFactory(scene.runtime.mode.get());
    const double xs[2][4] = {{0, 5, 20, 30}, {0, 10, 0, 0}};
    const int counts[2] = {4, 2};
    int id = 40;
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < counts[c]; ++k, ++id) {
        auto label = std::make_shared<xMeshLabel>(QStringLiteral("Tooth"), 2, id, SphereAlongX(xs[c][k], 20.0 * c), false);
        scene.runtime.document->AddObject(label, false);
        teeth[c].push_back(label.get());
        chain.AddId(id, c);
      }
    chain.AddId(999, 0);  // no such label: skipped
    scene.Frame(40);
    params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
  }
  bool Open() {
    if (!scene.runtime.mode->SetTool(7, nullptr, &params)) return false;
    tool = dynamic_cast<xTeethChainWidget*>(scene.runtime.mode->GetActiveWidget());
    if (!tool) return false;
    tool->OnViewEvent(scene.view, 2);
    scene.Render();
    return true;
  }
  bool Move(const std::array<int, 2>& at, int modifiers = 0) {
    scene.pick->UpdateEventPick(at[0], at[1], scene.view);
    return tool->OnMouseMove(at[0], at[1], at[0], at[1], modifiers, scene.view, nullptr);
  }
  std::array<int, 2> HandlePixel(int c, int k) const {
    const auto h = tool->GetHandlePosition(c, k);
    return scene.Pixel(h[0], h[1], h[2]);
  }
};

inline double Norm(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace teeth_chain_tool
