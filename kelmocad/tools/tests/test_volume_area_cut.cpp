// The area cut's volume step against the plain per-voxel clamp with the polygon's exact
// function: near the outline within the distance image's interpolation error, and far from it
// (where the step may skip the exact distance) equal, for the plain and the inverted cut, a
// moved volume, and the removed piece.
#include "xPolygonOnPlaneFunction.h"
#include "xVolumeAreaCut.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Case {
  bool invert;
  bool moved;
  bool removed;
};

class VolumeAreaCutTest : public ::testing::TestWithParam<Case> {};

TEST_P(VolumeAreaCutTest, MatchesThePerVoxelClampWithTheExactFunction) {
  const Case c = GetParam();
  // A 0.5 mm grid over [-10, 10]^3 holding a ball of radius 18 (positive inside): its values
  // reach well above the distances to the outline, so far voxels still change.
  const int n = 41;
  const double spacing = 0.5, start = -10;
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(n, n, n);
  volume->SetSpacing(spacing, spacing, spacing);
  volume->SetOrigin(start, start, start);
  vtkNew<vtkTransform> move;
  move->Translate(1.5, -0.75, 2);
  move->RotateZ(20);
  std::vector<double> values(size_t(n) * n * n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double p[3] = {start + i * spacing, start + j * spacing, start + k * spacing};
        values[(size_t(k) * n + j) * n + i] = 18 - vtkMath::Norm(p);
      }
  // A tilted pentagon of radius 4 about a point off the centre.
  double normal[3] = {0.2, -0.4, 1};
  vtkMath::Normalize(normal);
  const double origin[3] = {1, 2, 0};
  double u[3], v[3];
  vtkMath::Perpendiculars(normal, u, v, 0);
  vtkNew<vtkPoints> outline;
  for (int p = 0; p < 5; ++p) {
    const double a = 2 * vtkMath::Pi() * p / 5, x = 4 * std::cos(a), y = 4 * std::sin(a);
    outline->InsertNextPoint(origin[0] + x * u[0] + y * v[0], origin[1] + x * u[1] + y * v[1],
                             origin[2] + x * u[2] + y * v[2]);
  }
  vtkNew<xPolygonOnPlaneFunction> polygon;
  polygon->SetPolygon(outline, origin, normal);

  const double factor = 1.0, sign = c.invert ? -1.0 : 1.0;
  std::vector<double> expected = values, expectedPiece = values, distance(values.size());
  std::vector<std::array<double, 3>> world(values.size());
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const size_t at = (size_t(k) * n + j) * n + i;
        double p[3] = {start + i * spacing, start + j * spacing, start + k * spacing};
        if (c.moved) move->TransformPoint(p, p);
        world[at] = {p[0], p[1], p[2]};
        distance[at] = polygon->EvaluateFunction(p);
        expected[at] = std::min(expected[at], sign * distance[at] * factor);
        expectedPiece[at] = std::min(expectedPiece[at], -sign * distance[at] * factor);
      }

  const std::vector<double> uncut = values;
  std::vector<double> piece = values;
  CutVolumeValuesByArea(polygon, volume, c.moved ? move->GetMatrix() : nullptr, factor, c.invert, values.data(),
                        c.removed ? piece.data() : nullptr);

  // The image's pixel is the voxel size: bilinear error well under a pixel inside it.
  double frame[16];
  polygon->GetPlaneFrameMatrix(frame);
  auto BeyondImage = [&](const std::array<double, 3>& p) {
    const double u = frame[0] * p[0] + frame[1] * p[1] + frame[2] * p[2] + frame[3];
    const double v = frame[4] * p[0] + frame[5] * p[1] + frame[6] * p[2] + frame[7];
    double unused = 0;
    return !polygon->DistanceImageValueInPlane(u, v, unused);
  };
  // Beyond the image the exact distance, or a value it could not change: equal up to the
  // single precision the plane frame is kept in.
  constexpr double kFloat = 1e-5;
  int far = 0;
  for (size_t at = 0; at < values.size(); ++at) {
    if (BeyondImage(world[at])) {
      ++far;
      ASSERT_NEAR(values[at], expected[at], kFloat) << "voxel " << at << " beyond the image";
      if (c.removed) {
        ASSERT_NEAR(piece[at], expectedPiece[at], kFloat) << "piece voxel " << at;
      }
    } else {
      ASSERT_NEAR(values[at], expected[at], spacing) << "voxel " << at << " near the outline";
      if (c.removed) {
        ASSERT_NEAR(piece[at], expectedPiece[at], spacing) << "piece voxel " << at;
      }
    }
  }
  EXPECT_GT(far, n * n * n / 2) << "most voxels lie beyond the image";
  if (!c.removed) {
    EXPECT_EQ(piece, uncut) << "no piece asked for: its buffer is left alone";
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, VolumeAreaCutTest,
                         ::testing::Values(Case{false, false, false}, Case{true, false, true},
                                           Case{false, true, true}, Case{true, true, false}));

}  // namespace
