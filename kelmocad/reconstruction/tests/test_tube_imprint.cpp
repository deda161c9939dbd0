// The protective tube laid onto a body: the body split along the crossing and closed as before,
// also where the body passes its own surface within a hair's breadth away from the tube.

#include "xTubeImprint.h"

#include "MeshChecks.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <string>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Closed(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(triangles->GetOutputPort());
  merge->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(merge->GetOutput());
  return mesh;
}

vtkSmartPointer<vtkPolyData> Cube(double x) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(x, 0, 0);
  cube->SetXLength(4);
  cube->SetYLength(4);
  cube->SetZLength(4);
  return Closed(cube);
}

// A closed tube of radius 0.7 along z through (0, 0), from z = 1 to 5: it crosses the cube's top.
vtkSmartPointer<vtkPolyData> Tube() {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(0.7);
  cylinder->SetHeight(4.0);
  cylinder->SetResolution(32);
  cylinder->CappingOn();
  vtkNew<vtkTransform> turn;
  turn->Translate(0, 0, 3);
  turn->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(cylinder->GetOutputPort());
  placed->SetTransform(turn);
  return Closed(placed);
}

}  // namespace

TEST(TubeImprint, TheBodyIsSplitAlongTheTubeAndStaysClosedWhereItPassesCloseByItself) {
  vltest::App();
  struct Case {
    const char* what;
    std::vector<double> cubes;  // centres along x of cubes of edge 4
  };
  // The second cube's face lies 1e-6 off the first's, far from the tube, well within the
  // tolerance the crossing's copies are joined with.
  const Case cases[] = {{"one cube", {0.0}}, {"a second cube a hair beside", {0.0, 4.0 + 1e-6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkAppendPolyData> append;
    for (double x : c.cubes) append->AddInputData(Cube(x));
    append->Update();
    vtkNew<vtkPolyData> body;
    body->DeepCopy(append->GetOutput());
    ASSERT_EQ(vltest::OpenEdgeCount(body, vltest::kWithNonManifold), 0);
    vtkNew<vtkPolyData> out, curve;
    std::string message;
    ASSERT_TRUE(ImprintTube(body, Tube(), out, curve, "", message)) << message;
    EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 0) << "closed, every edge between two faces";
    EXPECT_GT(out->GetNumberOfPolys(), body->GetNumberOfPolys()) << "split along the crossing";
    EXPECT_GT(curve->GetNumberOfLines(), 0);
    double b[6], o[6];
    body->GetBounds(b);
    out->GetBounds(o);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(o[k], b[k], 1e-9) << "nothing of the tube stands out";
  }
}
