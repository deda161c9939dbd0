// The spline connection's tube judged by VTK: its columns start on the start loop's vertices and
// end on VTK's closed cardinal spline (vtkParametricSpline, by length) through the end samples,
// at the start vertex's relative length.

#include "../StitcherLoops.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>

#include <cmath>

TEST(SplineConnectPeer, ColumnsRunFromTheStartVerticesToVtksEndSpline) {
  const float up[3] = {0, 0, 1};
  const int count = 16;
  auto start = stitchtest::ClosedCircle(count, 3.0f, 0.0f);
  auto end = stitchtest::ClosedCircle(count, 2.0f, 3.0f);
  xSplineConnect connect(start, end, up, 10, 1, 25);
  connect.SetStartShapeFactor(0.3f);
  connect.UpdateMesh();
  const vtkIdType N = count + 1;
  xPolyData* mesh = connect.GetMesh();
  EXPECT_EQ(mesh->GetNumberOfPoints(), (N - 1) * 26);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 50 * (N - 1));

  vtkNew<vtkParametricSpline> reference;  // cardinal splines by default
  reference->SetPoints(connect.GetEndSplinePoints());
  reference->ClosedOn();
  reference->ParameterizeByLengthOn();
  const double perimeter = PolylineLength(start, false);
  double walked = 0;
  for (vtkIdType i = 0; i + 1 < N; ++i) {
    double p[3], s[3];
    start->GetPoint(i, s);
    if (i > 0) {
      double previous[3];
      start->GetPoint(i - 1, previous);
      walked += std::sqrt(vtkMath::Distance2BetweenPoints(previous, s));
    }
    mesh->GetPoint(i * 26, p);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(p, s)), 1e-5) << "column 0 on start vertex " << i;
    double u[3] = {walked / perimeter, 0, 0}, e[3];
    reference->Evaluate(u, e, nullptr);
    mesh->GetPoint(i * 26 + 25, p);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(p, e)), 1e-3) << "column 25 of row " << i;
  }
}
