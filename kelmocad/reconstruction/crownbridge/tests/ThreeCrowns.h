#pragma once
// Three crowns over the waxup fixture's two stumps (x = 0, 20) and a tooth between them (x = 10)
// without bottom: one finely sampled ball per tooth, the gaps between them 1 mm.
#include "../../tests/ShrinkOpsFixture.h"
#include "xMeshAppend.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <vector>

namespace threecrowns {

// A ball of radius 4.5 about (cx, 0, 2), as finely sampled as a sculpted waxup: the Poisson rebuild
// adapts its cells to the samples.
inline vtkSmartPointer<vtkPolyData> FineBall(double cx) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(cx, 0, 2);
  sphere->SetRadius(4.5);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(48);
  return shrinkfixture::Triangulated(sphere);
}

// Three balls around x = 0, 10, 20 (the middle one's tooth has no bottom), as one mesh.
inline vtkSmartPointer<vtkPolyData> ThreeBalls() {
  auto a = FineBall(0), b = FineBall(10), c = FineBall(20);
  std::vector<vtkPolyData*> parts{a, b, c};
  auto joined = vtkSmartPointer<vtkPolyData>::New();
  AppendMeshes(parts, joined, false, false, false);
  return joined;
}

}  // namespace threecrowns
