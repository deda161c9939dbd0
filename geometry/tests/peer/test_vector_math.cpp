// The small vector helpers: RotationBetweenVectors and RotateOntoVectorF against Eigen's
// FromTwoVectors, the angle
// between vectors, a line clipped to a pixel rectangle, and the plane's single modification.
#include "xMeshGeometry.h"
#include "xPlane.h"
#include "xVectorMath.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

TEST(VectorMath, RotationBetweenVectorsMatchesEigen) {
  // Each row holds the start vector, then the goal. The rows include an equal pair, a nearly equal
  // one and a nearly opposite one, and lengths differ within pairs because only directions may
  // matter.
  const double pairs[][6] = {{1, 0, 0, 0, 1, 0},  {0, 0, 1, 0, 0, 1},       {1, 2, 3, -2, 0.5, 4},
                             {0, 0, 1, 0.01, 0, 1}, {3, -1, 2, -3, 1, -2.01}, {0.2, 0.9, -0.1, 5, 0, 0}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1] << "," << p[2] << " -> " << p[3] << "," << p[4] << ","
                                    << p[5]);
    vtkNew<vtkTransform> transform;
    RotationBetweenVectors(p, p + 3, transform);
    // FromTwoVectors gives the shortest rotation and needs no unit vectors. Comparing whole
    // matrices also catches an extra twist about the goal, which a check of the turned vector
    // alone would miss.
    const Eigen::Matrix3d expected =
        Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d(p[0], p[1], p[2]), Eigen::Vector3d(p[3], p[4], p[5]))
            .toRotationMatrix();
    vtkMatrix4x4* m = transform->GetMatrix();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m->GetElement(r, c), expected(r, c), 1e-6) << r << c;
  }
  // Opposite vectors: half a turn that takes `from` onto `to`.
  const double from[3] = {0, 0, 2}, to[3] = {0, 0, -1};
  vtkNew<vtkTransform> flip;
  RotationBetweenVectors(from, to, flip);
  double turned[3];
  flip->TransformVector(from, turned);
  // The turned vector keeps the length 2 of `from` and takes only its direction from `to`, hence
  // -2 and not -1. The axis of a half turn is not unique, so no matrix is compared here.
  EXPECT_NEAR(turned[2], -2, 1e-12);
  const float ff[3] = {1, 0, 0}, ft[3] = {0, 0, 1};
  vtkNew<vtkTransform> fromFloats;
  RotationBetweenVectorsF(ff, ft, fromFloats);
  // The first column is the image of the x axis, so a 1 in its third row means x was turned onto
  // z.
  EXPECT_NEAR(fromFloats->GetMatrix()->GetElement(2, 0), 1.0, 1e-9);
}

TEST(VectorMath, RotateOntoVectorFMatchesEigen) {
  const float pairs[][6] = {{1, 0, 0, 0, 1, 0},    {1, 2, 3, -2, 0.5f, 4}, {0, 0, 1, 0.01f, 0, 1},
                            {3, -1, 2, -3, 1, -2.01f}, {0.2f, 0.9f, -0.1f, 5, 0, 0}, {0, 0, 1, 0, 1, -1}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1] << "," << p[2] << " -> " << p[3] << "," << p[4] << ","
                                    << p[5]);
    vtkNew<vtkTransform> transform;
    // The return value is 0 when a rotation was appended; a remaining angle comes back only for
    // nearly equal vectors, as checked at the end. The 0.01 row is still far enough apart to be
    // rotated.
    EXPECT_EQ(RotateOntoVectorF(p, p + 3, transform), 0.0);
    const Eigen::Matrix3d expected =
        Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d(p[0], p[1], p[2]), Eigen::Vector3d(p[3], p[4], p[5]))
            .toRotationMatrix();
    vtkMatrix4x4* m = transform->GetMatrix();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m->GetElement(r, c), expected(r, c), 1e-5) << r << c;
  }
  // Opposite vectors, with and without zero components: half a turn about an axis across from.
  const float opposite[][3] = {{0, 0, 2}, {1, 0, 0}, {0.3f, -0.4f, 0.5f}};
  for (const auto& from : opposite) {
    const float to[3] = {-from[0], -from[1], -from[2]};
    vtkNew<vtkTransform> flip;
    EXPECT_EQ(RotateOntoVectorF(from, to, flip), 0.0);
    double turned[3];
    const double f[3] = {from[0], from[1], from[2]};
    flip->TransformVector(f, turned);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(turned[k], -f[k], 1e-5);
    double wxyz[4];
    flip->GetOrientationWXYZ(wxyz);
    EXPECT_NEAR(wxyz[0], 180.0, 1e-3);
    // The axis must be perpendicular to the vector: any part of the vector along the axis would
    // survive the half turn instead of being reversed.
    EXPECT_NEAR(wxyz[1] * f[0] + wxyz[2] * f[1] + wxyz[3] * f[2], 0.0, 1e-5);
  }
  // Equal (or nearly equal) vectors append nothing and give the angle back.
  const float a[3] = {0, 0, 1}, b[3] = {0, 1e-6f, 1};
  vtkNew<vtkTransform> none;
  // The vectors are 1e-6 apart across a length of 1, which is an angle of about 1e-6 radians.
  EXPECT_NEAR(RotateOntoVectorF(a, b, none), 1e-6, 1e-7);
  EXPECT_EQ(RotateOntoVectorF(a, a, none), 0.0);
  // Both calls above share this transform, so an identity here shows that neither of them appended
  // anything.
  EXPECT_TRUE(none->GetMatrix()->IsIdentity());
}

TEST(VectorMath, AnglesAndLinesInRectangles) {
  const double a[3] = {1, 0, 0}, b[3] = {1, 1, 0}, c[3] = {-2, 0, 0};
  // The second vector has length √2, so a missing normalization would show. Angles are in radians.
  EXPECT_NEAR(AngleBetweenVectors(a, b), M_PI / 4, 1e-12);
  EXPECT_NEAR(AngleBetweenVectors(a, c), M_PI, 1e-12);
  const float fa[3] = {0, 3, 0}, fb[3] = {0, 0, 7};
  EXPECT_NEAR(AngleBetweenVectorsF(fa, fb), M_PI / 2, 1e-7);

  const int rect[4] = {0, 0, 100, 50};
  const struct {
    // The two points define an endless line, not a segment: the first row runs from 10 to 20 but
    // is expected to reach the borders at (0, 0) and (50, 50). The line of the fifth row is at x =
    // 205 when y reaches 50, past the right side at 100.
    double a[3], b[3];
    bool hit;
    double out0[2], out1[2];
  } cases[] = {
      {{10, 10, 0}, {20, 20, 0}, true, {0, 0}, {50, 50}},             // the diagonal through a corner
      {{30, -5, 0}, {30.000001, 7, 0}, true, {30, 0}, {30, 50}},      // vertical within the tolerance
      {{-50, 25, 0}, {-40, 25, 0}, true, {0, 25}, {100, 25}},         // horizontal, both points outside
      {{0, 60, 0}, {10, 60, 0}, false, {0, 0}, {0, 0}},               // above the rectangle
      {{200, 0, 0}, {210, 100, 0}, false, {0, 0}, {0, 0}},            // misses to the right
      {{5, 5, 0}, {5, 5, 0}, false, {0, 0}, {0, 0}},                  // no line at all
  };
  for (const auto& row : cases) {
    double out0[3], out1[3];
    ASSERT_EQ(ClipLineToRectangle(row.a, row.b, rect, out0, out1), row.hit) << row.a[0] << "," << row.a[1];
    // The zeros in the rows without a hit are only fillers; the end points are compared for hits
    // alone.
    if (!row.hit) continue;
    EXPECT_NEAR(out0[0], row.out0[0], 1e-6);
    EXPECT_NEAR(out0[1], row.out0[1], 1e-6);
    EXPECT_NEAR(out1[0], row.out1[0], 1e-6);
    EXPECT_NEAR(out1[1], row.out1[1], 1e-6);
  }
}

TEST(VectorMath, PlaneMovesInOneModification) {
  vtkNew<xPlane> plane;
  int modified = 0;
  vtkNew<vtkCallbackCommand> count;
  count->SetClientData(&modified);
  // SetCallback takes a plain function pointer, so the lambda can capture nothing and reaches the
  // counter through the client data.
  count->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  plane->AddObserver(vtkCommand::ModifiedEvent, count);
  const double origin[3] = {1, 2, 3}, normal[3] = {0, 1, 0};
  plane->SetOriginAndNormal(origin, normal, true);
  // Setting origin and normal one after the other with separate notifications would count 2.
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(plane->GetOrigin()[2], 3);
  EXPECT_EQ(plane->GetNormal()[1], 1);
  // The arrays are swapped on purpose so that the values change. With false the new origin is
  // stored, its y going from 2 to 1, but observers are not told and the count stays at 1.
  plane->SetOriginAndNormal(normal, origin, false);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(plane->GetOrigin()[1], 1);
}

}  // namespace
