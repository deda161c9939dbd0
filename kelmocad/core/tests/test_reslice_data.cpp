// The reslice data on a straight and a bent curve: the voxel/world conversions and their closed
// forms, the curve frames (the first sample included), the offset curve, the planes of the curve
// views and the MPR state's plane operations with their notification.
#include "CADRuntimeFixture.h"

#include "xMPRData.h"
#include "xResliceData.h"
#include "xSlicePlanes.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyLine.h>

#include <cmath>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Polyline(const std::vector<std::array<double, 3>>& points) {
  auto curve = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> p;
  for (const auto& q : points) p->InsertNextPoint(q.data());
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(vtkIdType(points.size()));
  for (vtkIdType i = 0; i < vtkIdType(points.size()); ++i) lines->InsertCellPoint(i);
  curve->SetPoints(p);
  curve->SetLines(lines);
  return curve;
}

// N samples along x, 0.5 apart, up +z; volume N x 40 x 30 with spacing (0.5, 0.25, 0.2).
struct StraightCurve {
  static constexpr int N = 20;
  StraightCurve() {
    std::vector<std::array<double, 3>> points;
    for (int i = 0; i < N; ++i) points.push_back({10 + 0.5 * i, 5, 3});
    const double up[3] = {0, 0, 1};
    EXPECT_TRUE(data.SetReferenceCurve(Polyline(points), up));
    vtkNew<vtkImageData> image;
    image->SetDimensions(N, 40, 30);
    image->SetSpacing(0.5, 0.25, 0.2);
    image->AllocateScalars(VTK_SHORT, 1);
    data.SetVolume(image);
    data.Reset();
  }
  xResliceData data;
};

struct Listener : IxResliceChangeEvent {
  void OnResliceChanged(IxResliceChangeEvent*) override {}
  void OnSlicePlanesChanged(IxResliceChangeEvent*) override { ++planes; }
  void OnCurveOffsetChanged(IxResliceChangeEvent*) override { ++offset; }
  void OnResliceDataChanged(IxResliceChangeEvent*) override {}
  void OnDentalCurveChanged(IxResliceChangeEvent*) override { ++curve; }
  int planes = 0, offset = 0, curve = 0;
};

}  // namespace

TEST(ResliceData, VoxelConversionsClosedForms) {
  StraightCurve s;
  const xResliceData& d = s.data;
  int idx[3];
  // Rounding halves away from zero: -0.5 spacing is voxel -1 (outside), 0.49 spacing voxel 0.
  const double before[3] = {-0.5 * 0.5, 0, 0}, inside[3] = {0.49 * 0.5, 0, 0};
  EXPECT_FALSE(d.WorldToVoxel(before, idx));
  EXPECT_EQ(idx[0], -1);
  EXPECT_TRUE(d.WorldToVoxel(inside, idx));
  EXPECT_EQ(idx[0], 0);
  const int far[3] = {StraightCurve::N, 0, 0}, last[3] = {StraightCurve::N - 1, 39, 29};
  EXPECT_FALSE(d.IsInsideVolume(far));
  EXPECT_TRUE(d.IsInsideVolume(last));

  // The middle row at half height lies on the curve sample exactly; i is clamped.
  double w[3];
  for (int i : {0, 7, StraightCurve::N - 1}) {
    const int mid[3] = {i, 20, 15};
    d.VoxelToWorld(mid, w);
    EXPECT_EQ(w[0], 10 + 0.5 * i);
    EXPECT_EQ(w[1], 5.0);
    EXPECT_EQ(w[2], 3.0);
  }
  const int below[3] = {-4, 20, 15}, above[3] = {StraightCurve::N + 3, 20, 15};
  d.VoxelToWorld(below, w);
  EXPECT_EQ(w[0], 10.0);
  d.VoxelToWorld(above, w);
  EXPECT_EQ(w[0], 10 + 0.5 * (StraightCurve::N - 1));
  // Depth along the normal (tangent x up = x x z = -y), height along up.
  const int off[3] = {3, 24, 10};
  d.VoxelToWorld(off, w);
  EXPECT_NEAR(w[1], 5 - 4 * 0.25, 1e-6);
  EXPECT_NEAR(w[2], 3 + (10 - 15) * 0.2, 1e-12);
}

TEST(ResliceData, WorldToCurveOnBothSets) {
  StraightCurve s;
  const xResliceData& d = s.data;
  double c[3];
  // A sample itself: (i * spacing, middle depth, middle height) and index i.
  const double sample[3] = {10 + 0.5 * 6, 5, 3};
  EXPECT_EQ(d.WorldToCurve(sample, c, true), 6);
  EXPECT_NEAR(c[0], 6 * 0.5, 1e-12);
  EXPECT_NEAR(c[1], 20 * 0.25, 1e-12);
  EXPECT_NEAR(c[2], 15 * 0.2, 1e-12);
  // Behind the curve (against its normal -y) the depth is below the middle; up goes to height.
  const double behind[3] = {10 + 0.5 * 6 + 0.1, 5.7, 4};
  EXPECT_EQ(d.WorldToCurve(behind, c, true), 6);
  EXPECT_NEAR(c[0], 3.1, 1e-9);
  EXPECT_NEAR(c[1], 5 - 0.7, 1e-9);
  EXPECT_NEAR(c[2], 3 + 1, 1e-9);
  // The working set puts the point on the current panoramic depth (the slice centre's y).
  EXPECT_EQ(d.WorldToCurve(behind, c, false), 6);
  EXPECT_NEAR(c[1], d.GetSliceCenter()[1], 1e-12);
  const float f[3] = {13.1f, 5.7f, 4.0f};
  float cf[3];
  EXPECT_EQ(d.WorldToCurve(f, cf, true), 6);
  EXPECT_NEAR(cf[1], 4.3f, 1e-5f);
  // Round trip through the voxel grid.
  const int voxel[3] = {9, 13, 21};
  double world[3], back[3];
  d.VoxelToWorld(voxel, world);
  d.WorldToCurve(world, back, true);
  EXPECT_NEAR(back[0], 9 * 0.5, 1e-6);
  EXPECT_NEAR(back[1], 13 * 0.25, 1e-6);
  EXPECT_NEAR(back[2], 21 * 0.2, 1e-6);
}

TEST(ResliceData, FramesOffsetCurveAndPlanes) {
  CADRuntimeFixture runtime;
  Listener listener;
  runtime.mode->xResliceChangeEventSource::AddListener(&listener);
  // A bent curve: the first sample has no backward difference and takes the second's frame.
  auto bent = Polyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}});
  const double up[3] = {0, 0, 2};
  ASSERT_TRUE(xResliceData::ComputeCurveFrames(bent, up));
  auto* tangents = bent->GetPointData()->GetArray("Tangents");
  auto* normals = bent->GetPointData()->GetArray("Normals");
  ASSERT_TRUE(tangents && normals);
  const double s = std::sqrt(0.5);
  const double expectedT[4][3] = {{1, 0, 0}, {1, 0, 0}, {s, s, 0}, {0, 1, 0}};
  const double expectedN[4][3] = {{0, -1, 0}, {0, -1, 0}, {s, -s, 0}, {1, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(tangents->GetComponent(i, a), expectedT[i][a], 1e-6) << i;
      EXPECT_NEAR(normals->GetComponent(i, a), expectedN[i][a], 1e-6) << i;
    }
  const double zero[3] = {0, 0, 1e-7};
  EXPECT_FALSE(xResliceData::ComputeCurveFrames(bent, zero));
  EXPECT_FALSE(xResliceData::ComputeCurveFrames(nullptr, up));
  vtkNew<vtkPolyData> pointless;
  EXPECT_FALSE(xResliceData::ComputeCurveFrames(pointless, up));

  StraightCurve straight;
  xResliceData& d = straight.data;
  EXPECT_EQ(listener.curve, 1);
  EXPECT_EQ(listener.offset, 1);
  EXPECT_EQ(d.GetSampleCount(), StraightCurve::N);
  // Offset 0 reproduces the base points; 1.5 moves every point along its base normal.
  for (int i = 0; i < 3 * StraightCurve::N; ++i) EXPECT_EQ(d.GetCurvePoints()[i], d.GetBasePoints()[i]);
  d.RebuildOffsetCurve(1.5);
  EXPECT_EQ(listener.offset, 2);
  for (int i = 0; i < StraightCurve::N; ++i) {
    EXPECT_NEAR(d.GetCurvePoints()[3 * i + 1], 5 - 1.5, 1e-6);
    EXPECT_NEAR(d.GetCurveNormals()[3 * i + 1], -1.0, 1e-6);
  }
  const double moved[3] = {12, 3.5, 3};
  EXPECT_EQ(d.FindNearestSample(moved, false), 4);

  // Planes through the volume centre, normals along the axes; kinds 4 to 6 only.
  EXPECT_EQ(d.GetPlaneForView(4), d.GetSlicePlanes()->GetPlane(0));
  EXPECT_EQ(d.GetPlaneForView(6), d.GetSlicePlanes()->GetPlane(2));
  EXPECT_EQ(d.GetPlaneForView(3), nullptr);
  EXPECT_EQ(d.GetPlaneForView(7), nullptr);
  EXPECT_NEAR(d.GetSliceCenter()[0], 0.5 * (StraightCurve::N - 1) / 2, 1e-12);
  EXPECT_EQ(d.GetPlaneForView(5)->GetNormal()[1], 1.0);
  EXPECT_EQ(d.GetMaxSpacing(), 0.5);
  EXPECT_EQ(d.GetMinSpacing(), 0.2);
  runtime.mode->xResliceChangeEventSource::RemoveListener(&listener);
}

TEST(MPRData, CentreRotationAndAlignment) {
  CADRuntimeFixture runtime;
  Listener listener;
  runtime.mode->xResliceChangeEventSource::AddListener(&listener);
  xMPRData mpr;
  vtkNew<vtkImageData> image;
  image->SetDimensions(11, 21, 31);
  image->SetSpacing(1, 1, 1);
  image->AllocateScalars(VTK_SHORT, 1);
  mpr.SetImage(image, 400, 40);
  EXPECT_EQ(mpr.GetPlane(0), nullptr);
  EXPECT_EQ(mpr.GetPlane(4), nullptr);
  EXPECT_EQ(mpr.GetCenter()[1], 10.0);

  double outside[3] = {-5, 4, 99};
  mpr.SetCenter(outside);
  EXPECT_EQ(outside[0], 0.0) << "clamped and written back";
  EXPECT_EQ(outside[2], 30.0);
  EXPECT_EQ(mpr.GetPlane(3)->GetOrigin()[2], 30.0);
  EXPECT_EQ(listener.planes, 1);

  const double z[3] = {0, 0, 1};
  mpr.Rotate(1e-17, z);
  EXPECT_EQ(listener.planes, 1) << "too small to turn";
  mpr.Rotate(vtkMath::Pi() / 2, z);
  EXPECT_EQ(listener.planes, 2);
  EXPECT_NEAR(mpr.GetPlane(1)->GetNormal()[1], 1.0, 1e-12);
  EXPECT_NEAR(mpr.GetPlane(2)->GetNormal()[0], -1.0, 1e-12);
  EXPECT_EQ(mpr.GetPlane(2)->GetOrigin()[2], 30.0) << "the centre stays";

  const double point[3] = {3, 4, 5}, dir1[3] = {1, 0, 0}, dir2[3] = {0, -1, 0};
  mpr.AlignPlanes(point, dir1, dir2);
  EXPECT_NEAR(mpr.GetPlane(3)->GetNormal()[0], 1.0, 1e-9);
  EXPECT_NEAR(mpr.GetPlane(2)->GetNormal()[1], -1.0, 1e-9);
  EXPECT_EQ(mpr.GetCenter()[0], 3.0);
  EXPECT_EQ(listener.planes, 3);
  runtime.mode->xResliceChangeEventSource::RemoveListener(&listener);
}

// A curve-volume position back to the world: the nearest voxel's point (sample, then up and along
// the normal from the volume's middle), false outside the volume; the inverse of WorldToCurve.
TEST(ResliceData, CurveToWorldClosedFormAndInverse) {
  StraightCurve s;
  const xResliceData& d = s.data;
  // The normal of the straight curve is tangent x up = (0, -1, 0).
  const struct {
    double c[3];
    bool inside;
    double w[3];
  } cases[] = {
      {{0, 0, 0}, true, {10, 5 + 20 * 0.25, 3 - 15 * 0.2}},
      {{3.0, 5.0, 3.0}, true, {13, 5, 3}},
      {{3.1, 5.1, 3.05}, true, {13, 5, 3}},  // the nearest voxel
      {{9.5, 9.75, 5.8}, true, {19.5, 5 - 19 * 0.25, 3 + 14 * 0.2}},
      {{-0.3, 5, 3}, false, {10, 5, 3}},  // before the first sample: clamped, reported outside
      {{3, 10.0, 3}, false, {13, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c[0] << ", " << c.c[1] << ", " << c.c[2]);
    double w[3];
    EXPECT_EQ(d.CurveToWorld(c.c, w), c.inside);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(w[a], c.w[a], 1e-6);
    if (!c.inside) continue;
    double back[3], again[3];
    d.WorldToCurve(w, back, true);
    ASSERT_TRUE(d.CurveToWorld(back, again));
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(again[a], w[a], 1e-6);
  }
}
