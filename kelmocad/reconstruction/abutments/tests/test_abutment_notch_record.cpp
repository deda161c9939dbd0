// The notch record: its half profile (22 points when the rounding is half the thickness, 23
// otherwise, the rounding from (0, T/2 - R, 0) to (0, T/2, R)), a closed outward surface of the
// worked-out size for the defaults, other roundings and the sizes that would fold it (kept as
// given, built clamped), no notch for thickness 0, the world mesh placed and refined to 0.2, and
// the "AbutmentNotch" element read back to the same values, placement and mesh; a field of the
// wrong size fails the read.
#include "NotchExpectations.h"

#include "MeshChecks.h"
#include "xAbutmentNotch.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

using notchtest::Sizes;

double LongestEdge(vtkPolyData* mesh) {
  double longest = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double a[3], b[3];
      mesh->GetPoint(ids->GetId(k), a);
      mesh->GetPoint(ids->GetId((k + 1) % ids->GetNumberOfIds()), b);
      longest = std::max(longest, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
    }
  }
  return longest;
}

TEST(AbutmentNotchRecord, ProfileRunsFromTheCentreOverTheRounding) {
  const struct {
    xAbutmentNotchParameters values;
    vtkIdType points;
    double radius;  // as built
  } cases[] = {
      {Sizes(1, 3, 4, 0.5f), 22, 0.5},
      {Sizes(1, 3, 4, 0.3f), 23, 0.3},
      {Sizes(0.1f, 3, 4, 0.5f), 22, 0.05},  // the panel's defaults: the rounding is clamped
  };
  for (const auto& c : cases) {
    vtkNew<vtkPolyData> profile;
    xAbutmentNotch::BuildProfile(c.values, xAbutmentNotch::kProfileResolution, profile);
    ASSERT_EQ(profile->GetNumberOfPoints(), c.points) << c.values.Roundness;
    ASSERT_EQ(profile->GetNumberOfLines(), 1);
    const double t2 = 0.5 * c.values.Thickness;
    const vtkIdType n = profile->GetNumberOfPoints();
    double p[3];
    profile->GetPoint(0, p);
    EXPECT_NEAR(std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]), 0, 1e-7);
    profile->GetPoint(n == 23 ? 1 : 0, p);
    EXPECT_NEAR(p[1], t2 - c.radius, 1e-6) << "the rounding starts on the base";
    EXPECT_NEAR(p[2], 0, 1e-6);
    profile->GetPoint(n - 3, p);
    EXPECT_NEAR(p[1], t2, 1e-6) << "and ends on the side";
    EXPECT_NEAR(p[2], c.radius, 1e-6);
    profile->GetPoint(n - 1, p);
    EXPECT_NEAR(p[1], 0, 1e-7);
    EXPECT_NEAR(p[2], c.values.Height, 1e-6);
    for (vtkIdType i = 0; i < n; ++i) {
      profile->GetPoint(i, p);
      EXPECT_GE(p[1], -1e-7) << "never across the mid plane";
      EXPECT_LE(p[1], t2 + 1e-7);
    }
  }
}

TEST(AbutmentNotchRecord, SurfaceIsClosedOutwardAndOfItsSize) {
  const xAbutmentNotchParameters cases[] = {
      Sizes(1, 3, 4, 0.5f),     // the defaults: 3 x 1 x 4
      Sizes(1, 3, 4, 0.3f),     // a smaller rounding: longer by 2 (0.5 - 0.3)
      Sizes(0.1f, 3, 4, 0.5f),  // a rounding above half the thickness
      Sizes(1, 0.5f, 4, 0.5f),  // a width below two roundings: the two ends meet
      Sizes(2, 15, 0.1f, 2),    // a rounding above the height
  };
  xAbutmentNotch notch;
  for (const auto& values : cases) {
    notch.SetParameters(values);
    const notchtest::Expected e = notchtest::For(values);
    vtkPolyData* mesh = notch.GetMesh();
    SCOPED_TRACE(testing::Message() << values.Thickness << " " << values.Width << " " << values.Height << " "
                                    << values.Roundness);
    EXPECT_EQ(notch.GetParameters().Roundness, values.Roundness) << "the stored value is kept";
    ASSERT_GT(mesh->GetNumberOfCells(), 0);
    EXPECT_EQ(vltest::BoundaryEdges(mesh, vltest::kWithNonManifold)->GetNumberOfCells(), 0);
    double b[6];
    mesh->GetBounds(b);
    EXPECT_NEAR(b[1] - b[0], e.length, 1e-5);
    EXPECT_NEAR(b[0] + b[1], 0, 1e-5) << "centred along x";
    EXPECT_NEAR(b[3] - b[2], e.across, 1e-5);
    EXPECT_NEAR(b[4], 0, 1e-6);
    EXPECT_NEAR(b[5], e.height, 1e-5);
    EXPECT_NEAR(SignedVolume(mesh), e.volume, 0.001 * e.volume) << "outward, and the worked-out volume";
  }
  vtkNew<vtkPolyData> world;
  notch.SetParameters(Sizes(0, 3, 4, 0.5f));
  notch.GetWorldMesh(world);
  EXPECT_EQ(notch.GetMesh()->GetNumberOfPoints(), 0) << "thickness 0: no notch";
  EXPECT_EQ(world->GetNumberOfPoints(), 0);
}

TEST(AbutmentNotchRecord, WorldMeshIsPlacedAndRefined) {
  xAbutmentNotch notch;
  vtkNew<vtkTransform> placement;
  placement->Translate(5, -2, 1);
  placement->RotateX(90);  // the notch's height along -y
  ASSERT_TRUE(notch.SetTransformMatrix(placement->GetMatrix()));
  vtkNew<vtkPolyData> world;
  notch.GetWorldMesh(world);
  double b[6];
  world->GetBounds(b);
  EXPECT_NEAR(b[1] - b[0], 3, 1e-5);
  EXPECT_NEAR(b[2], -6, 1e-5);
  EXPECT_NEAR(b[3], -2, 1e-5);
  EXPECT_NEAR(b[5] - b[4], 1, 1e-5);
  EXPECT_LE(LongestEdge(world), xAbutmentNotch::kWorldEdgeLength + 1e-5);
  EXPECT_GT(LongestEdge(notch.GetMesh()), 1.0) << "the notch's own mesh is not refined";
  EXPECT_EQ(vltest::BoundaryEdges(world, vltest::kWithNonManifold)->GetNumberOfCells(), 0);
  EXPECT_NEAR(SignedVolume(world), SignedVolume(notch.GetMesh()), 1e-4);
}

TEST(AbutmentNotchRecord, ElementReadsBackValuesPlacementAndMesh) {
  xAbutmentNotch written;
  xAbutmentNotchParameters values = Sizes(0.8f, 4.5f, 2.5f, 0.3f);
  values.Subtract = 0;
  written.SetParameters(values);
  vtkNew<vtkTransform> placement;
  placement->Translate(1, 2, 3);
  placement->RotateZ(30);
  written.SetTransformMatrix(placement->GetMatrix());

  QDomDocument document;
  QDomElement root = document.createElement("Abutment");
  document.appendChild(root);
  const QDomElement element = written.WriteData(document, root, nullptr);
  ASSERT_EQ(element.tagName(), "AbutmentNotch");
  QStringList tags;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    tags << child.tagName();
  EXPECT_EQ(tags, QStringList({"Thickness", "Width", "Height", "Roundness", "Subtract", "Transform"}));

  xAbutmentNotch read;
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, nullptr, true));
  const xAbutmentNotchParameters got = read.GetParameters();
  EXPECT_EQ(got.Thickness, values.Thickness);
  EXPECT_EQ(got.Width, values.Width);
  EXPECT_EQ(got.Height, values.Height);
  EXPECT_EQ(got.Roundness, values.Roundness);
  EXPECT_EQ(got.Subtract, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(read.GetTransform()->GetMatrix()->GetElement(i, j), placement->GetMatrix()->GetElement(i, j));
  ASSERT_EQ(read.GetMesh()->GetNumberOfPoints(), written.GetMesh()->GetNumberOfPoints());
  ASSERT_EQ(read.GetMesh()->GetNumberOfCells(), written.GetMesh()->GetNumberOfCells());
  for (vtkIdType i = 0; i < read.GetMesh()->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(read.GetMesh()->GetPoint(i)[k], written.GetMesh()->GetPoint(i)[k]);

  // A width field holding two floats is a damaged project: the read fails.
  QDomElement damaged = element.cloneNode(true).toElement();
  const float two[2] = {1.f, 2.f};
  QDomElement width = damaged.firstChildElement("Width");
  damaged.replaceChild(xSerialize::WriteArray32(document, root, "Width", two, 2), width);
  xAbutmentNotch refused;
  EXPECT_FALSE(xSerialize::ReadChildren(&refused, damaged, nullptr, true));
}

}  // namespace
