// The bar's swept shape: a straight bar cut square to its path shows the section's width, height
// and area of the closed form (circle, ellipse, the superellipse's Gamma formula, an earlier
// record's rounded rectangle), the surface is closed and faces out (its volume is the profile's
// area times the length), a bar record without a profile is the round bar of its radius, an
// earlier record's rounded-rectangle profile still reads, and the attachments unite with the bar
// as closed posts standing along their direction.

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

#include <algorithm>
#include <cmath>
#include <string>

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

xParametricCrossSection Shape(std::int32_t shape, float major, float minor) {
  xParametricCrossSection section;
  section.SetMajorDiameter(major);
  section.SetMinorDiameter(minor);
  section.SetShape(shape);
  return section;
}

}  // namespace

TEST(BarGeometry, TheSweptSectionHasTheClosedFormsDimensions) {
  const double pi = std::acos(-1.0);
  // The superellipse of exponent 4 with half-axes a, b: 4 a b Gamma(5/4)^2 / Gamma(3/2).
  const double squircle = 4 * 2.5 * 1.5 * std::pow(std::tgamma(1.25), 2) / std::tgamma(1.5);
  const struct {
    const char* name;
    xParametricCrossSection section;
    double width, height, area;
  } cases[] = {
      {"circle", xParametricCrossSection::MakeCircle(2.0f), 2.0, 2.0, pi},
      // The major diameter runs along the bar's axis, the minor one across.
      {"ellipse", Shape(xParametricCrossSection::Ellipse, 5.0f, 3.0f), 3.0, 5.0, pi * 2.5 * 1.5},
      {"square", Shape(xParametricCrossSection::Square, 5.0f, 3.0f), 3.0, 5.0, squircle},
      // An earlier record's rounded rectangle keeps width across and height along the axis on
      // either jaw.
      {"rounded lower", xParametricCrossSection::FromRoundedRectangle(3.0f, 5.0f, 0.75f, false), 3.0, 5.0,
       15.0 - (4 - pi) * 0.75 * 0.75},
      {"rounded upper", xParametricCrossSection::FromRoundedRectangle(3.0f, 5.0f, 0.75f, true), 3.0, 5.0,
       15.0 - (4 - pi) * 0.75 * 0.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xBar<xPillar> bar = StraightBar();
    bar.SetCrossSectionForAll(c.section);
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
    EXPECT_NEAR(b[3] - b[2], c.width, 0.01 * c.width);
    EXPECT_NEAR(b[5] - b[4], c.height, 0.01 * c.height);
    EXPECT_NEAR(b[2] + b[3], 0.0, 1e-3) << "centred on the path";
    EXPECT_NEAR(b[4] + b[5], 0.0, 1e-3);
    ASSERT_EQ(loops->GetOutput()->GetNumberOfCells(), 1) << "one loop";
    const double section = LoopArea(loops->GetOutput());
    EXPECT_NEAR(section, c.area, 0.01 * c.area);

    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    EXPECT_NEAR(mass->GetVolume(), section * 20.0, 0.01 * section * 20.0) << "closed, facing out";
  }
}

TEST(BarGeometry, ACircleBarLiesItsRadiusFromThePath) {
  xBar<xPillar> bar = StraightBar();
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(3.0f));
  vtkNew<vtkPolyData> mesh;
  bar.GetMesh(mesh);
  ASSERT_GT(mesh->GetNumberOfPoints(), 2);
  // All but the two cap centres, which are the last points.
  double worst = 0;
  for (vtkIdType i = 0; i + 2 < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    worst = std::max(worst, std::abs(std::hypot(p[1], p[2]) - 1.5));
  }
  EXPECT_LT(worst, 2e-3);
}

TEST(BarGeometry, WithoutAProfileTheBarIsRoundAndAttachmentsMergeAsPosts) {
  xBar<xPillar> bar = StraightBar();
  bar.Radius = 1.5f;
  EXPECT_FALSE(bar.HasCrossSection());
  EXPECT_EQ(bar.GetCrossSection().GetShape(), xParametricCrossSection::Circle);
  EXPECT_FLOAT_EQ(bar.GetCrossSection().GetMinorDiameter(), 3.0f);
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

  // Posts of earlier projects become attachments standing on their feet along their directions;
  // their feet inside the bar, the merge unites them with it into one closed surface.
  int changes = 0;
  bar.OnAttachmentsChanged = [&changes] { ++changes; };
  bar.AddAttachment(xBarAttachment::FromPost({{10.f, 0.f, 0.5f}}, {{0.f, 0.f, 2.f}}, 2.2f, 3.f));
  bar.AddAttachment(xBarAttachment::FromPost({{5.f, 0.f, -0.5f}}, {{0.f, 0.f, -1.f}}, 2.2f, 3.f));
  EXPECT_EQ(changes, 2);
  std::string failure;
  ASSERT_TRUE(bar.MergeAttachments(mesh, false, &failure)) << failure;
  EXPECT_TRUE(failure.empty());
  mesh->GetBounds(b);
  EXPECT_NEAR(b[5], 0.5 + 3.0, 1e-3) << "the first post stands up from its foot";
  EXPECT_NEAR(b[4], -0.5 - 3.0, 1e-3) << "the second one hangs down";
  EXPECT_NEAR(b[1] - b[0], 20.0, 1e-3);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(mesh), 0);

  EXPECT_TRUE(bar.RemoveLastAttachment());
  ASSERT_EQ(bar.Attachments.size(), 1u);
  bar.ClearAttachments();
  EXPECT_TRUE(bar.Attachments.empty());
  EXPECT_FALSE(bar.RemoveLastAttachment());
  EXPECT_EQ(changes, 3) << "neither an owner's reset nor a removal that finds nothing tells the hook";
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

TEST(BarGeometry, AnEarlierRecordsRoundedRectangleStillReads) {
  // The element an earlier bar wrote: its profile as width, height and corner radius.
  QDomDocument doc;
  QDomElement element = doc.createElement("Bar");
  doc.appendChild(element);
  const unsigned char maxilla = 1;
  xSerialize::WriteBytes(doc, element, "Maxilla", &maxilla, 1);
  const float profile[3] = {3.0f, 5.0f, 0.75f};
  xSerialize::WriteArray32(doc, element, "CrossSection", profile, 3);
  xBar<xPillar> bar = StraightBar();
  ASSERT_TRUE(bar.ReadChildren(element, nullptr));
  ASSERT_TRUE(bar.HasCrossSection());
  EXPECT_TRUE(bar.GetCrossSection().GetMaxilla());
  EXPECT_TRUE(bar.GetCrossSection().IsEquivalentTo(xParametricCrossSection::FromRoundedRectangle(3.0f, 5.0f, 0.75f, true)));
  vtkNew<vtkPolyData> mesh;
  bar.GetMesh(mesh);
  double b[6];
  mesh->GetBounds(b);
  EXPECT_NEAR(b[3] - b[2], 3.0, 0.03) << "across";
  EXPECT_NEAR(b[5] - b[4], 5.0, 0.05) << "along the axis";
  // A profile of two values is refused.
  QDomElement broken = doc.createElement("Bar");
  xSerialize::WriteArray32(doc, broken, "CrossSection", profile, 2);
  xBar<xPillar> other = StraightBar();
  EXPECT_FALSE(other.ReadChildren(broken, nullptr));
  EXPECT_FALSE(other.HasCrossSection());
}
