// The bar's swept shape: a straight bar cut square to its path shows the profile's width, height
// and area of the closed form, the surface is closed and faces out (its volume is the profile's
// area times the length), a bar record without a profile is the round bar of its radius, and the
// attachments merge as closed posts standing along their direction.

#include "ShrinkOpsFixture.h"
#include "xBar.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <vtkCutter.h>
#include <vtkMassProperties.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>
#include <vtkCell.h>

#include <cmath>

namespace {

// A straight bar along x from 0 to 20, its axis +z.
xBar<xPillar> StraightBar() {
  xBar<xPillar> bar;
  bar.ControlPoints = {{{0.f, 0.f, 0.f}}, {{10.f, 0.f, 0.f}}, {{20.f, 0.f, 0.f}}};
  bar.Axis = {{0.f, 0.f, 1.f}};
  return bar;
}

// The area the first polyline encloses in the y-z plane (shoelace; a repeated closing point adds
// nothing).
double LoopArea(vtkPolyData* lines) {
  vtkCell* loop = lines->GetCell(0);
  const vtkIdType n = loop->GetNumberOfPoints();
  double sum = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    lines->GetPoint(loop->GetPointId(i), a);
    lines->GetPoint(loop->GetPointId((i + 1) % n), b);
    sum += a[1] * b[2] - b[1] * a[2];
  }
  return std::abs(0.5 * sum);
}

}  // namespace

TEST(BarGeometry, TheSweptProfileHasTheClosedFormsDimensions) {
  const struct {
    xBarCrossSection section;
    double width, height;
  } cases[] = {
      {xBarCrossSection::Round(1.0f), 2.0, 2.0},
      {{4.0f, 2.0f, 0.0f}, 4.0, 2.0},
      {{3.0f, 5.0f, 0.75f}, 3.0, 5.0},
      // A corner radius beyond half the smaller side is clamped to it.
      {{2.0f, 4.0f, 3.0f}, 2.0, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width * 10 + c.height);
    xBar<xPillar> bar = StraightBar();
    bar.SetCrossSection(c.section);
    vtkNew<vtkPolyData> mesh;
    bar.GetMesh(mesh);
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(mesh), 0);

    vtkNew<vtkPlane> plane;
    plane->SetOrigin(7.3, 0, 0);
    plane->SetNormal(1, 0, 0);
    vtkNew<vtkCutter> cut;
    cut->SetInputData(mesh);
    cut->SetCutFunction(plane);
    vtkNew<vtkStripper> loops;
    loops->SetInputConnection(cut->GetOutputPort());
    loops->Update();
    double b[6];
    loops->GetOutput()->GetBounds(b);
    EXPECT_NEAR(b[3] - b[2], c.width, 1e-4);
    EXPECT_NEAR(b[5] - b[4], c.height, 1e-4);
    EXPECT_NEAR(b[2] + b[3], 0.0, 1e-4) << "centred on the path";
    EXPECT_NEAR(b[4] + b[5], 0.0, 1e-4);
    // Six samples a corner: the inscribed polygon lacks under 1.5 % of the rounded corners' area.
    const double exact = bar.GetCrossSection().Area();
    ASSERT_EQ(loops->GetOutput()->GetNumberOfCells(), 1) << "one loop";
    const double section = LoopArea(loops->GetOutput());
    const double r = bar.GetCrossSection().CornerRadius;
    EXPECT_NEAR(section, exact, 0.015 * std::acos(-1.0) * r * r + 1e-6);

    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    EXPECT_NEAR(mass->GetVolume(), section * 20.0, 0.01 * section * 20.0) << "closed, facing out";
  }
}

TEST(BarGeometry, WithoutAProfileTheBarIsRoundAndAttachmentsMergeAsPosts) {
  xBar<xPillar> bar = StraightBar();
  bar.Radius = 1.5f;
  EXPECT_FLOAT_EQ(bar.GetCrossSection().Width, 3.0f);
  EXPECT_FLOAT_EQ(bar.GetCrossSection().CornerRadius, 1.5f);
  vtkNew<vtkPolyData> mesh;
  bar.GetMesh(mesh);
  double b[6];
  mesh->GetBounds(b);
  EXPECT_NEAR(b[5] - b[4], 3.0, 1e-4);

  // Fewer than two control points: no bar.
  xBar<xPillar> empty;
  empty.ControlPoints = {{{0.f, 0.f, 0.f}}};
  vtkNew<vtkPolyData> none;
  empty.GetMesh(none);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);

  // Posts of earlier projects become attachments standing on their feet along their directions.
  int changes = 0;
  bar.OnAttachmentsChanged = [&changes] { ++changes; };
  bar.AddAttachment(xBarAttachment::FromPost({{10.f, 0.f, 1.5f}}, {{0.f, 0.f, 2.f}}, 2.2f, 3.f));
  bar.AddAttachment(xBarAttachment::FromPost({{5.f, 0.f, -1.5f}}, {{0.f, 0.f, -1.f}}, 2.2f, 3.f));
  EXPECT_EQ(changes, 2);
  vtkNew<vtkPolyData> merged;
  bar.MergeAttachments(merged, 0);
  merged->GetBounds(b);
  EXPECT_NEAR(b[5], 1.5 + 3.0, 1e-3) << "the first post stands up from its foot";
  EXPECT_NEAR(b[4], -1.5 - 3.0, 1e-3) << "the second one hangs down";
  EXPECT_NEAR(b[1] - b[0], 5.0 + 2.2, 1e-3);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(merged), 0);

  EXPECT_TRUE(bar.RemoveLastAttachment());
  ASSERT_EQ(bar.Attachments.size(), 1u);
  bar.ClearAttachments();
  EXPECT_FALSE(bar.RemoveLastAttachment());
  EXPECT_EQ(changes, 4) << "a removal that finds nothing changes nothing";
}

// Earlier projects stored posts as one float array, eight values each: they read as attachments
// standing where the posts stood; an array that is not a whole number of posts fails.
TEST(BarGeometry, StoredPostsOfEarlierProjectsReadAsAttachments) {
  const float posts[8] = {2.f, 3.f, 4.f, 0.f, 0.f, 1.f, 2.f, 5.f};
  QDomDocument doc;
  QDomElement parent = doc.createElement("Bar");
  const QDomElement whole = xSerialize::WriteArray32(doc, parent, "Attachments", posts, 8);
  const QDomElement partial = xSerialize::WriteArray32(doc, parent, "Attachments", posts, 7);
  xBar<xPillar> bar;
  ASSERT_TRUE(bar.ReadData(whole, nullptr));
  ASSERT_EQ(bar.Attachments.size(), 1u);
  EXPECT_FALSE(bar.Attachments[0]->Subtract);
  vtkNew<vtkPolyData> mesh;
  bar.Attachments[0]->GetWorldMesh(mesh);
  double b[6];
  mesh->GetBounds(b);
  EXPECT_NEAR(b[4], 4.0, 1e-4);
  EXPECT_NEAR(b[5], 9.0, 1e-4);
  EXPECT_NEAR(b[1] - b[0], 2.0, 1e-4);
  EXPECT_FALSE(bar.ReadData(partial, nullptr));
  EXPECT_EQ(bar.Attachments.size(), 1u) << "a failed read keeps the list";
}
