// Rotations between vectors and alignment frames against Eigen's own constructions
// (Quaternion::FromTwoVectors, the self-adjoint eigen solver).

#include "xMeshAccess.h"
#include "xMeshRotations.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <random>

namespace {

// Copies the upper left 3x3 block, row by row, and leaves the translation out. A scale in the
// transform would stay in the result.
Eigen::Matrix3d Rotation(vtkTransform* t) {
  Eigen::Matrix3d m;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      m(r, c) = t->GetMatrix()->GetElement(r, c);
    }
  }
  return m;
}

// Compares the largest absolute difference of the entries with the tolerance; a tolerance of 0
// asks for exact equality. Both matrices are printed on failure.
void ExpectMatrixNear(const Eigen::Matrix3d& a, const Eigen::Matrix3d& b, double tol) {
  EXPECT_LE((a - b).cwiseAbs().maxCoeff(), tol) << "\n" << a << "\nvs\n" << b;
}

}  // namespace

TEST(xMeshRotationsTest, RotationBetweenVectorsMatchesEigenFromTwoVectors) {
  std::mt19937 random(57);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int i = 0; i < 50; ++i) {
    const double from[3] = {u(random), u(random), u(random)};
    // The factor 3 gives the two vectors different lengths, which must not influence the rotation.
    const double to[3] = {3 * u(random), 3 * u(random), 3 * u(random)};
    vtkNew<vtkTransform> t;
    RotationBetweenVectors(from, to, t);
    const Eigen::Matrix3d expected =
        Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d(from), Eigen::Vector3d(to))
            .toRotationMatrix();
    ExpectMatrixNear(Rotation(t), expected, 1e-9);

    const float ff[3] = {float(from[0]), float(from[1]), float(from[2])};
    const float tf[3] = {float(to[0]), float(to[1]), float(to[2])};
    vtkNew<vtkTransform> tfl;
    RotationBetweenVectorsF(ff, tf, tfl);
    // The expected matrix comes from the double vectors while the float variant sees rounded ones,
    // hence the wider tolerance.
    ExpectMatrixNear(Rotation(tfl), expected, 1e-4);
  }
}

TEST(xMeshRotationsTest, AntiparallelAndEqualVectors) {
  const double z[3] = {0, 0, 1}, minusZ[3] = {0, 0, -1};
  vtkNew<vtkTransform> t;
  // Opposite vectors have a zero cross product, which leaves the axis open. The test pins the
  // choice for Z to -Z: half a turn about Y, which also sends X to -X.
  RotationBetweenVectors(z, minusZ, t);
  ExpectMatrixNear(Rotation(t), Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitY()).matrix(), 1e-12);

  vtkNew<vtkTransform> same;
  // Equal vectors must give the exact identity, also when they point down.
  RotationBetweenVectors(minusZ, minusZ, same);
  ExpectMatrixNear(Rotation(same), Eigen::Matrix3d::Identity(), 0);

  // Antiparallel with a fixed axis: exactly half a turn about it.
  const float x[3] = {1, 0, 0}, minusX[3] = {-1, 0, 0}, axis[3] = {0, 0, 1};
  vtkNew<vtkTransform> about;
  RotationBetweenVectorsAboutAxis(x, minusX, axis, about);
  ExpectMatrixNear(Rotation(about), Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitZ()).matrix(),
                   1e-6);
  const double xd[3] = {1, 0, 0}, minusXd[3] = {-1, 0, 0}, axisd[3] = {0, 1, 0};
  vtkNew<vtkTransform> aboutD;
  RotationBetweenVectorsAboutAxisD(xd, minusXd, axisd, aboutD);
  ExpectMatrixNear(Rotation(aboutD), Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitY()).matrix(),
                   1e-12);

  float out[3];
  const float down[3] = {0, 0, -1};
  // The checked component behaves like that of the X axis carried along by the turn from +Z to the
  // direction: half a turn about Y makes it -1, no turn leaves it at 1.
  RotateZToDirection(down, out);
  EXPECT_NEAR(out[0], -1, 1e-6);
  const float up[3] = {0, 0, 1};
  RotateZToDirection(up, out);
  EXPECT_NEAR(out[0], 1, 1e-6);
}

TEST(xMeshRotationsTest, ExtractRotationKeepsOnlyTheTurn) {
  vtkNew<vtkTransform> shift;
  shift->Translate(4, 5, 6);
  vtkNew<vtkTransform> none;
  // A pure shift contains no turn, so the result is the identity and the translation is dropped.
  ExtractRotation(shift, none);
  ExpectMatrixNear(Rotation(none), Eigen::Matrix3d::Identity(), 1e-12);
  EXPECT_EQ(none->GetMatrix()->GetElement(0, 3), 0);

  vtkNew<vtkTransform> placed;
  // vtkTransform premultiplies by default, so the matrix is translation * rotation * scale and a
  // point is scaled first. The extraction has to divide out the factor 2 to get an orthonormal
  // matrix.
  placed->Translate(1, 2, 3);
  placed->RotateWXYZ(70, 1, -2, 0.3);
  placed->Scale(2, 2, 2);
  vtkNew<vtkTransform> turn;
  ExtractRotation(placed, turn);
  // RotateWXYZ takes degrees and an axis of any nonzero length; Eigen needs radians and a unit
  // axis.
  const Eigen::Matrix3d expected =
      Eigen::AngleAxisd(70 * M_PI / 180, Eigen::Vector3d(1, -2, 0.3).normalized()).matrix();
  ExpectMatrixNear(Rotation(turn), expected, 1e-9);
  EXPECT_NEAR(turn->GetMatrix()->GetElement(1, 3), 0, 1e-12);

  // The rotation from one orientation to another, composed after the first, gives the second.
  vtkNew<vtkTransform> other;
  other->RotateWXYZ(-40, 0.2, 1, 0.5);
  vtkNew<vtkTransform> between;
  RotationBetweenTransforms(placed, other, between);
  // The product fixes the order: between = other * inverse(placed), with rotations alone. The
  // shift and scale in placed must not leak into it.
  ExpectMatrixNear(Rotation(between) * expected, Rotation(other), 1e-5);
}

TEST(xMeshRotationsTest, QuaternionsAgreeWithEigen) {
  const Eigen::Quaterniond q(Eigen::AngleAxisd(1.1, Eigen::Vector3d(0.3, -0.4, 0.8).normalized()));
  const Eigen::Matrix3d m = q.toRotationMatrix();
  double rows[3][3];
  // Copied entry by entry because Eigen stores matrices by column by default, while the array is
  // indexed by row.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      rows[r][c] = m(r, c);
    }
  }
  double out[4];
  MatrixToQuaternion(out, rows);
  // q and -q describe the same rotation, so the sign is matched on w before comparing. Here w =
  // cos(0.55), about 0.85, well away from zero. The output order is w, x, y, z.
  const double sign = out[0] * q.w() < 0 ? -1 : 1;
  EXPECT_NEAR(sign * out[0], q.w(), 1e-12);
  EXPECT_NEAR(sign * out[1], q.x(), 1e-12);
  EXPECT_NEAR(sign * out[2], q.y(), 1e-12);
  EXPECT_NEAR(sign * out[3], q.z(), 1e-12);

  // Two frames: the standard axes and the columns of m; M[i][j] = a_i . b_j is m itself.
  const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, e3[3] = {0, 0, 1};
  const Eigen::Vector3d r0 = m.row(0), r1 = m.row(1), r2 = m.row(2);
  // Each b is a column of m, gathered from the three rows. As the a vectors are the standard axes,
  // a_i . b_j picks out m(i, j).
  const double b1[3] = {r0[0], r1[0], r2[0]}, b2[3] = {r0[1], r1[1], r2[1]},
               b3[3] = {r0[2], r1[2], r2[2]};
  double frame[4];
  FrameRotationQuaternion(frame, e1, e2, e3, b1, b2, b3);
  for (int k = 0; k < 4; ++k) {
    // No sign is matched here: both functions must choose the same one of q and -q for the same
    // matrix.
    EXPECT_NEAR(frame[k], out[k], 1e-12);
  }
}

TEST(xMeshRotationsTest, BulletTransformLayout) {
  vtkNew<vtkTransform> t;
  t->Translate(1, 2, 3);
  t->RotateZ(90);
  float record[16];
  // The record has four groups of four floats: three rotation rows, each padded with a 0, then the
  // translation with a 0 in its last place. So entry (1, 0) of the rotation is record[4] and z of
  // the translation is record[14].
  TransformToBulletTransform(t, record);
  // Rows of the rotation: X goes to Y, Y to -X.
  EXPECT_NEAR(record[0], 0, 1e-6);
  EXPECT_NEAR(record[1], -1, 1e-6);
  EXPECT_NEAR(record[4], 1, 1e-6);
  EXPECT_NEAR(record[10], 1, 1e-6);
  EXPECT_EQ(record[3], 0.f);
  EXPECT_EQ(record[7], 0.f);
  EXPECT_FLOAT_EQ(record[12], 1.f);
  EXPECT_FLOAT_EQ(record[14], 3.f);
  EXPECT_EQ(record[15], 0.f);
}

TEST(xMeshRotationsTest, AlignToPrincipalAxesOfATurnedBox) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(10);
  cube->SetYLength(20);
  cube->SetZLength(30);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  // The axes are computed once with the cell flag off and once with it on; a box must give the
  // same alignment both ways.
  for (bool useCells : {false, true}) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(triangles->GetOutput());
    vtkNew<vtkTransform> turn;
    turn->Translate(5, -3, 8);
    turn->RotateWXYZ(37, 0.4, 1, -0.6);
    TransformMesh(mesh, turn, false);

    // Eigen's principal axes of the corners: the largest spread must land on +Z.
    Eigen::Matrix3d cov = Eigen::Matrix3d::Zero();
    // The cube source repeats each corner once per adjoining face. As this weights all corners
    // alike, it changes neither the mean nor the principal directions.
    Eigen::Vector3d mean = Eigen::Vector3d::Zero();
    const vtkIdType n = mesh->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i) {
      mean += Eigen::Vector3d(mesh->GetPoint(i));
    }
    mean /= double(n);
    for (vtkIdType i = 0; i < n; ++i) {
      const Eigen::Vector3d d = Eigen::Vector3d(mesh->GetPoint(i)) - mean;
      cov += d * d.transpose();
    }
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(cov);
    // The solver sorts eigenvalues in ascending order, so column 2 belongs to the largest spread,
    // the side of 30.
    const Eigen::Vector3d largest = solver.eigenvectors().col(2);

    vtkNew<vtkTransform> align;
    double bounds[6];
    // The 1.0 widens the reported bounds by 1 on both sides: along Z they run from -1 to 30 + 1 =
    // 31.
    AlignToPrincipalAxes(mesh, align, bounds, 1.0, useCells);
    EXPECT_NEAR(bounds[4], -1, 1e-6);
    EXPECT_NEAR(bounds[5], 31, 1e-4);
    const double first = bounds[1], second = bounds[3];
    // Only the longest side has a fixed axis in this check. The sides 10 and 20 may land on X and
    // Y in either order, giving 11 and 21 with the margin.
    EXPECT_TRUE((std::fabs(first - 11) < 1e-4 && std::fabs(second - 21) < 1e-4) ||
                (std::fabs(first - 21) < 1e-4 && std::fabs(second - 11) < 1e-4))
        << first << " " << second;

    const Eigen::Matrix3d r = Rotation(align);
    EXPECT_NEAR(r.determinant(), 1, 1e-9);  // right-handed
    // An eigenvector's sign is arbitrary, so the long side may map to +Z or -Z.
    EXPECT_NEAR(std::fabs((r * largest).z()), 1, 1e-6);

    // Applying the transform must put the box's lower corner at the origin, with sides equal to
    // the reported upper bounds less the margin of 1.
    TransformMesh(mesh, align, false);
    double b[6];
    mesh->GetBounds(b);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b[2 * k], 0, 1e-4);
      EXPECT_NEAR(b[2 * k + 1], bounds[2 * k + 1] - 1, 1e-4);
    }
  }
}

TEST(xMeshRotationsTest, AverageFrameNeedsMatchingLists) {
  auto a = vtkSmartPointer<vtkPolyData>::New();
  auto b = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> pa, pb;
  pa->InsertNextPoint(0, 0, 0);
  pb->InsertNextPoint(10, 0, 0);
  a->SetPoints(pa);
  b->SetPoints(pb);
  vtkNew<vtkTransform> ta, tb, out;
  tb->RotateZ(90);
  std::vector<vtkPolyData*> meshes = {a, b};
  std::vector<vtkTransform*> transforms = {ta};
  // Two meshes with one transform don't match: the call empties the mesh list and the output stays
  // the identity. The list is therefore filled again before the second call.
  AverageFrameOfMeshes(meshes, transforms, out);
  EXPECT_TRUE(meshes.empty());
  ExpectMatrixNear(Rotation(out), Eigen::Matrix3d::Identity(), 0);

  meshes = {a, b};
  transforms = {ta, tb};
  AverageFrameOfMeshes(meshes, transforms, out);
  // X averages (1, 0, 0) and (0, 1, 0); the centre averages (0, 0, 0) and (0, 10, 0).
  double x[3];
  const double unitX[3] = {1, 0, 0};
  out->TransformNormal(unitX, x);
  // The mean of the two X axes, (0.5, 0.5, 0), is about 0.707 long; scaled to unit length its
  // components are sqrt(0.5).
  EXPECT_NEAR(x[0], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(x[1], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(out->GetMatrix()->GetElement(1, 3), 5, 1e-5);
}

TEST(xMeshRotationsTest, RecentreKeepsThePlacedMeshWhereItWas) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(3, 4, 5);
  cube->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(cube->GetOutput());
  vtkNew<vtkTransform> placement;
  placement->Translate(10, 0, 0);
  placement->RotateWXYZ(30, 0, 0, 1);
  // The placed positions are recorded up front because the call changes both the mesh and its
  // placement; only their combination has to stay the same.
  std::vector<Eigen::Vector3d> placed;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    placement->TransformPoint(mesh->GetPoint(i), p);
    placed.emplace_back(p);
  }
  double centre[3];
  // The centre (3, 4, 5) is placed at about (10.60, 4.96, 5). Once the mesh is centred on its
  // origin, the placement has to carry that whole offset.
  RecentreMeshUnderTransform(mesh, centre, placement);
  EXPECT_NEAR(Eigen::Vector3d(centre).norm(), 0, 1e-5);  // the mesh sits around its pivot
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    placement->TransformPoint(mesh->GetPoint(i), p);
    EXPECT_LT((Eigen::Vector3d(p) - placed[size_t(i)]).norm(), 1e-4);
  }
}

TEST(xMeshRotationsTest, RotatePointByQuaternionAgreesWithEigen) {
  const double h = std::sqrt(0.5);
  // The order is w, x, y, z with half angles: cos 45 and sin 45 degrees are both sqrt(0.5), a
  // quarter turn about Z that takes X to Y. The point is overwritten in place.
  const double quarter[4] = {h, 0, 0, h};
  float p[3] = {1, 0, 0};
  RotatePointByQuaternion(quarter, p);
  EXPECT_NEAR(p[0], 0.f, 1e-6f);
  EXPECT_NEAR(p[1], 1.f, 1e-6f);
  EXPECT_NEAR(p[2], 0.f, 1e-6f);
  const Eigen::Quaterniond q(Eigen::AngleAxisd(-2.3, Eigen::Vector3d(0.2, 0.9, -0.4).normalized()));
  // Built through the named accessors because Eigen keeps its coefficients in the order x, y, z,
  // w.
  const double wxyz[4] = {q.w(), q.x(), q.y(), q.z()};
  float v[3] = {0.5f, -1.5f, 2.0f};
  const Eigen::Vector3d expected = q * Eigen::Vector3d(0.5, -1.5, 2.0);
  RotatePointByQuaternion(wxyz, v);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], expected[k], 1e-5);
}
