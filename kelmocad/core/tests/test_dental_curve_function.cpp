// The dental-curve function on a straight curve: zero on the swept surface, the distance along
// the normal, rebuilds only when the curve moved by 1e-5 or more, and the transform into the
// caller's frame.

#include "xDentalCurveFunction.h"
#include "xResliceData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

// 20 samples along x at y = 5, z = 3, up +z: the normals point to -y.
struct Curve {
  Curve() {
    vtkNew<vtkPolyData> curve;
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> lines;
    lines->InsertNextCell(20);
    for (int i = 0; i < 20; ++i) {
      points->InsertNextPoint(10 + 0.5 * i, 5, 3);
      lines->InsertCellPoint(i);
    }
    curve->SetPoints(points);
    curve->SetLines(lines);
    const double up[3] = {0, 0, 1};
    EXPECT_TRUE(data.SetReferenceCurve(curve, up));
    vtkNew<vtkImageData> image;
    image->SetDimensions(20, 40, 30);
    image->SetSpacing(0.5, 0.25, 0.2);
    image->AllocateScalars(VTK_SHORT, 1);
    data.SetVolume(image);
    data.Reset();
  }
  xResliceData data;
};

TEST(DentalCurveFunction, SignedDistanceAlongTheNearestNormal) {
  Curve c;
  vtkNew<xDentalCurveFunction> f;
  ASSERT_TRUE(f->SetResliceData(&c.data, nullptr));
  EXPECT_EQ(f->GetSampleCount(), 20);
  double on[3] = {12.2, 5, 40};  // on the swept surface, far above the curve
  EXPECT_NEAR(f->EvaluateFunction(on), 0.0, 1e-6);
  double front[3] = {13, 4, 3};  // one millimetre along the normal (-y)
  EXPECT_NEAR(f->EvaluateFunction(front), 1.0, 1e-5);
  double g[3];
  f->EvaluateGradient(front, g);
  EXPECT_NEAR(g[1], -1.0, 1e-6);
}

TEST(DentalCurveFunction, RebuildsOnlyWhenTheCurveMoved) {
  Curve c;
  vtkNew<xDentalCurveFunction> f;
  ASSERT_TRUE(f->SetResliceData(&c.data, nullptr));
  EXPECT_FALSE(f->Update());
  const vtkMTimeType before = f->GetMTime();
  c.data.GetCurvePoints()[3 * 7] += 5e-6f;
  EXPECT_FALSE(f->Update());
  EXPECT_EQ(f->GetMTime(), before);
  c.data.GetCurvePoints()[3 * 7] += 2e-5f;
  EXPECT_TRUE(f->Update());
  EXPECT_GT(f->GetMTime(), before);
  c.data.RebuildOffsetCurve(2.0);
  EXPECT_TRUE(f->Update());
  double shifted[3] = {12, 3, 3};  // the working curve now runs at y = 3
  EXPECT_NEAR(f->EvaluateFunction(shifted), 0.0, 1e-5);

  vtkNew<xDentalCurveFunction> empty;
  EXPECT_FALSE(empty->Update());
  double x[3] = {0, 0, 0};
  EXPECT_EQ(empty->EvaluateFunction(x), 0.0);
}

TEST(DentalCurveFunction, MapsTheCurveIntoTheCallersFrame) {
  Curve c;
  vtkNew<vtkTransform> move;
  move->Translate(0, 0, 7);
  move->RotateZ(90);  // normals (0, -1, 0) become (1, 0, 0)
  vtkNew<xDentalCurveFunction> f;
  ASSERT_TRUE(f->SetResliceData(&c.data, move));
  double p[3] = {12, 5, 3}, q[3];
  move->TransformPoint(p, q);
  EXPECT_NEAR(f->EvaluateFunction(q), 0.0, 1e-5);
  q[0] += 0.5;
  EXPECT_NEAR(f->EvaluateFunction(q), 0.5, 1e-5);
}

}  // namespace
