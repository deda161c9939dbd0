// The shape of a connector between two ball crowns (vtkSphereSource): the crown contours lie on
// the geodesic circles around the connection points, the middle contour is the requested
// ellipse, the meshes have the grid's size, and bad input builds nothing.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xCrownConnector.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kRadius = 5.0;

vtkSmartPointer<vtkPolyData> Ball(double x) {
  const double centre[3] = {x, 0, 0};
  // Single-precision points, as the fast marching reads them.
  return vltest::SphereMesh(480, 240, kRadius, centre);
}

// Two balls 0.6 apart along x, ids 10 and 11, and a connector between their nearest points.
struct TwoBalls {
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> left, right;
  std::unique_ptr<xCrownConnector> connector;

  TwoBalls() {
    vltest::App();
    left = std::make_shared<xMeshLabel>("11", 5, 10, Ball(-kRadius - 0.3), false);
    right = std::make_shared<xMeshLabel>("12", 5, 11, Ball(kRadius + 0.3), false);
    runtime.document->AddObject(left, false);
    runtime.document->AddObject(right, false);
    connector = std::make_unique<xCrownConnector>(left.get(), right.get());
    connector->ConnectionPoints = {{-0.3f, 0, 0}, {0, 0, 0}, {0.3f, 0, 0}};
    connector->CenterNormal = {1, 0, 0};
  }
};

std::vector<Vec3f> PointsOf(vtkPolyData* mesh) {
  std::vector<Vec3f> out;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    out.push_back({float(p[0]), float(p[1]), float(p[2])});
  }
  return out;
}

double Distance(const Vec3f& a, const Vec3f& b) {
  return std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data()));
}

}  // namespace

TEST(CrownConnectorBuild, ContoursLieOnTheGeodesicCirclesAndTheMeshesHaveTheGridsSize) {
  TwoBalls f;
  const float a = 1.2f;
  ASSERT_TRUE(f.connector->Build(a, a));
  // rho = d + 0.25 with d = max(a, b) + 0.3; on a ball the chord of an arc rho is 2R sin(rho / 2R).
  const double rho = a + 0.3 + 0.25;
  const double chord = 2 * kRadius * std::sin(rho / (2 * kRadius));
  const std::pair<vtkPolyData*, Vec3f> contours[] = {{f.connector->LeftContour, f.connector->ConnectionPoints[0]},
                                                     {f.connector->RightContour, f.connector->ConnectionPoints[2]}};
  for (const auto& contour : contours) {
    ASSERT_EQ(contour.first->GetNumberOfPoints(), xCrownConnector::ContourResolution);
    EXPECT_EQ(contour.first->GetNumberOfCells(), 0) << "bare points";
    // Fast marching is first order in the edge length and overestimates the distance across
    // the grid's diagonals: on this ball (edges of 0.065) the loop comes up to 4 % short of the
    // exact circle, never beyond it; the error halves with the edge length.
    for (const Vec3f& p : PointsOf(contour.first)) {
      EXPECT_LE(Distance(p, contour.second), chord * 1.01);
      EXPECT_GE(Distance(p, contour.second), chord * 0.95);
    }
  }
  // a = b: a circle of radius a about P1 in the plane normal to CenterNormal, starting nearest
  // CenterTangent and running counterclockwise about CenterNormal.
  const std::vector<Vec3f> middle = PointsOf(f.connector->MiddleContour);
  ASSERT_EQ(middle.size(), size_t(xCrownConnector::ContourResolution));
  const Vec3f n = f.connector->CenterNormal, t = f.connector->CenterTangent;
  for (const Vec3f& p : middle) {
    EXPECT_NEAR(Distance(p, f.connector->ConnectionPoints[1]), a, 1e-5);
    EXPECT_NEAR(vtkMath::Dot(p.data(), n.data()), 0.0, 1e-5);
  }
  const float* first = middle[0].data();
  for (const Vec3f& p : middle) EXPECT_GE(vtkMath::Dot(first, t.data()) + 1e-5, vtkMath::Dot(p.data(), t.data()));
  float turn[3];
  vtkMath::Cross(middle[0].data(), middle[1].data(), turn);
  EXPECT_GT(vtkMath::Dot(turn, n.data()), 0.0f);

  EXPECT_EQ(f.connector->ConnectionMesh->GetNumberOfPoints(), 256 * 23);
  EXPECT_EQ(f.connector->ConnectionMesh->GetNumberOfPolys(), 11264);
  EXPECT_EQ(f.connector->ReducedConnectionMesh->GetNumberOfPoints(), 64 * 23);
  EXPECT_EQ(f.connector->ReducedConnectionMesh->GetNumberOfPolys(), 2816);
  // The surface runs across the gap, between the two contours.
  double bounds[6];
  f.connector->ConnectionMesh->GetBounds(bounds);
  EXPECT_LT(bounds[0], -0.2);
  EXPECT_GT(bounds[1], 0.2);

  // The plane's disk lies in the middle cross-section, centred on P1.
  vtkMatrix4x4* plane = f.connector->GetMiddlePlane()->GetTransform()->GetMatrix();
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(plane->GetElement(k, 2), n[size_t(k)], 1e-5) << "Z onto CenterNormal";
    EXPECT_NEAR(plane->GetElement(k, 3), f.connector->ConnectionPoints[1][size_t(k)], 1e-6);
  }

  // Built again with the same axes: the same shapes.
  const std::vector<Vec3f> leftBefore = PointsOf(f.connector->LeftContour);
  const std::vector<Vec3f> meshBefore = PointsOf(f.connector->ConnectionMesh);
  ASSERT_TRUE(f.connector->Build(a, a));
  EXPECT_EQ(PointsOf(f.connector->LeftContour), leftBefore);
  EXPECT_EQ(PointsOf(f.connector->ConnectionMesh), meshBefore);
}

TEST(CrownConnectorBuild, AnEllipseKeepsItsAxesAndAMovedPlaneSteersTheSurface) {
  TwoBalls f;
  ASSERT_TRUE(f.connector->Build(1.5f, 0.8f));
  for (const Vec3f& p : PointsOf(f.connector->MiddleContour)) {
    // In the middle plane (normal x): (y, z) on an ellipse of semi-axes 1.5 and 0.8 in some
    // orientation, so every point lies between the two.
    const double r = Distance(p, f.connector->ConnectionPoints[1]);
    EXPECT_GE(r, 0.8 - 1e-5);
    EXPECT_LE(r, 1.5 + 1e-5);
  }
  const Vec3f normal = f.connector->CenterNormal, tangent = f.connector->CenterTangent;
  const std::vector<Vec3f> before = PointsOf(f.connector->ConnectionMesh);
  f.connector->GetMiddlePlane()->GetTransform()->RotateY(25);
  ASSERT_TRUE(f.connector->BuildConnection());
  EXPECT_NE(PointsOf(f.connector->ConnectionMesh), before);
  EXPECT_EQ(f.connector->CenterNormal, normal) << "kept, only borrowed from the plane";
  EXPECT_EQ(f.connector->CenterTangent, tangent);
}

TEST(CrownConnectorBuild, BadInputBuildsNothing) {
  struct Case {
    const char* name;
    int rightId;
    std::vector<Vec3f> points;
  };
  const Case cases[] = {
      {"unresolved crown", 77, {{-0.3f, 0, 0}, {0, 0, 0}, {0.3f, 0, 0}}},
      {"P0 = P2", 11, {{0.1f, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0}}},
      {"not placed", 11, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoBalls f;
    xCrownConnector connector(10, c.rightId);
    connector.ConnectionPoints = c.points;
    EXPECT_FALSE(connector.Build(1.2f, 1.2f));
    EXPECT_FALSE(connector.BuildConnection());
    EXPECT_EQ(connector.LeftContour->GetNumberOfPoints(), 0);
    EXPECT_EQ(connector.ConnectionMesh->GetNumberOfPoints(), 0);
    EXPECT_TRUE(connector.GetMiddlePlane()->GetTransform()->GetMatrix()->IsIdentity());
  }
}
