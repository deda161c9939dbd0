// The bar with a section per control point: a slice halfway between two different sections has
// the interpolated section's area, inserting and removing control points keeps one section per
// point, rounded ends stand the cap's height out and flat ones end at the path, a too short bar
// is empty, an axis without a part across the path gives a finite bar, the smooth switch
// changes the curve, and the record keeps its keys in order, reads back byte for byte, refuses
// values of the wrong width and reads an earlier one-section record at every point.

#include "RecordProjectIO.h"
#include "xBar.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkContourTriangulator.h>
#include <vtkCutter.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>

#include <cmath>

namespace {

const double kPi = std::acos(-1.0);

xBar<xPillar> Bar(std::vector<xIBar::Point> points) {
  xBar<xPillar> bar;
  bar.ControlPoints = std::move(points);
  bar.Axis = {{0.f, 0.f, 1.f}};
  return bar;
}

// The area of the bar's cut by the plane x = at, triangulated and measured by vtkMassProperties.
double SliceArea(vtkPolyData* mesh, double at) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(at, 0, 0);
  plane->SetNormal(1, 0, 0);
  vtkNew<vtkCutter> cutter;
  cutter->SetCutFunction(plane);
  cutter->SetInputData(mesh);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  vtkNew<vtkContourTriangulator> fill;
  fill->SetInputConnection(stripper->GetOutputPort());
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(fill->GetOutputPort());
  mass->Update();
  return mass->GetSurfaceArea();
}

xParametricCrossSection Section(std::int32_t shape, float major, float minor) {
  xParametricCrossSection section;
  section.SetMajorDiameter(major);
  section.SetMinorDiameter(minor);
  section.SetShape(shape);
  section.Update();
  return section;
}

QStringList ChildTags(const QDomElement& element) {
  QStringList tags;
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) tags << c.tagName();
  return tags;
}

}  // namespace

TEST(BarSections, HalfwayBetweenTwoSectionsTheSliceHasTheInterpolatedArea) {
  struct Case {
    float from, to;  // circle diameters at the two control points
  } cases[] = {{3.f, 5.f}, {2.f, 2.f}, {4.f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    xBar<xPillar> bar = Bar({{{0.f, 0.f, 0.f}}, {{20.f, 0.f, 0.f}}});
    bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(c.from));
    bar.SetCrossSection(1, xParametricCrossSection::MakeCircle(c.to));
    vtkNew<vtkPolyData> mesh;
    bar.GetMesh(mesh);
    const double r = 0.25 * (c.from + c.to);
    EXPECT_NEAR(SliceArea(mesh, 10.0), kPi * r * r, 0.01 * kPi * r * r);
    EXPECT_NEAR(SliceArea(mesh, 5.0), kPi * std::pow(0.5 * (0.75 * c.from + 0.25 * c.to), 2),
                0.01 * kPi * std::pow(0.5 * (0.75 * c.from + 0.25 * c.to), 2));
  }
}

TEST(BarSections, ControlPointEditsKeepOneSectionPerPoint) {
  xBar<xPillar> bar = Bar({{{0.f, 0.f, 0.f}}, {{10.f, 0.f, 0.f}}, {{20.f, 0.f, 0.f}}});
  EXPECT_FALSE(bar.HasCrossSection());
  bar.InsertControlPoint(1, {{5.f, 0.f, 0.f}});
  EXPECT_FALSE(bar.HasCrossSection()) << "the round bar stays round";
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));
  bar.SetCrossSection(2, Section(xParametricCrossSection::Ellipse, 3.f, 4.f));
  ASSERT_EQ(bar.GetCrossSections().size(), 4u);
  // The new point carries a copy of the section that was at its index.
  bar.InsertControlPoint(2, {{7.f, 0.f, 0.f}});
  ASSERT_EQ(bar.GetCrossSections().size(), 5u);
  EXPECT_EQ(bar.GetCrossSection(2).GetShape(), xParametricCrossSection::Ellipse);
  EXPECT_EQ(bar.GetCrossSection(3).GetShape(), xParametricCrossSection::Ellipse);
  EXPECT_EQ(bar.ControlPoints[2][0], 7.f);
  bar.RemoveControlPoint(3);
  bar.RemoveControlPoint(9);  // no such point: nothing
  ASSERT_EQ(bar.ControlPoints.size(), 4u);
  ASSERT_EQ(bar.GetCrossSections().size(), 4u);
  EXPECT_EQ(bar.GetCrossSection(1).GetShape(), xParametricCrossSection::Circle);
  EXPECT_EQ(bar.GetCrossSection(2).GetShape(), xParametricCrossSection::Ellipse);
  EXPECT_EQ(bar.GetCrossSection(3).GetShape(), xParametricCrossSection::Circle);
  bar.NumOfInitControlPts = 4;
  EXPECT_FALSE(bar.HasMoreThanInitialPoints());
  bar.InsertControlPoint(4, {{25.f, 0.f, 0.f}});
  EXPECT_TRUE(bar.HasMoreThanInitialPoints());
  EXPECT_EQ(bar.GetCrossSections().size(), 5u);
}

TEST(BarSections, EndsShortBarsAxesAndTheSmoothSwitch) {
  xBar<xPillar> bar = Bar({{{0.f, 0.f, 0.f}}, {{10.f, 0.f, 0.f}}});
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(3.f));
  vtkNew<vtkPolyData> flat, rounded;
  bar.GetMesh(flat);
  double b[6];
  flat->GetBounds(b);
  EXPECT_NEAR(b[0], 0.0, 1e-4);
  EXPECT_NEAR(b[1], 10.0, 1e-4);
  bar.SetRoundedEnd(true);
  bar.GetMesh(rounded);
  rounded->GetBounds(b);
  EXPECT_NEAR(b[0], -0.5, 1e-4) << "the cap's height";
  EXPECT_NEAR(b[1], 10.5, 1e-4);
  EXPECT_EQ(rounded->GetNumberOfPoints(), flat->GetNumberOfPoints() - 2 + 2 * 100 * 14)
      << "100 curves of 15 points a cap, no centre of a flat end";

  // A 0.4 mm bar is empty, whatever its ends.
  xBar<xPillar> tiny = Bar({{{0.f, 0.f, 0.f}}, {{0.4f, 0.f, 0.f}}});
  vtkNew<vtkPolyData> none;
  tiny.GetMesh(none);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);

  // An axis that is zero or runs along the bar still gives a whole, finite bar.
  for (const xIBar::Point axis : {xIBar::Point{{0.f, 0.f, 0.f}}, xIBar::Point{{1.f, 0.f, 0.f}}}) {
    xBar<xPillar> odd = Bar({{{0.f, 0.f, 0.f}}, {{10.f, 0.f, 0.f}}});
    odd.Axis = axis;
    odd.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(3.f));
    vtkNew<vtkPolyData> mesh;
    odd.GetMesh(mesh);
    ASSERT_EQ(mesh->GetNumberOfPoints(), flat->GetNumberOfPoints());
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) << i;
      if (i < 100 * 40) {
        ASSERT_NEAR(std::hypot(p[1], p[2]), 1.5, 0.02) << i;
      }
    }
  }

  // On a bent path the S-curve spline runs elsewhere than the cardinal one.
  xBar<xPillar> bent = Bar({{{0.f, 0.f, 0.f}}, {{10.f, 5.f, 0.f}}, {{20.f, 0.f, 0.f}}, {{30.f, 6.f, 0.f}}});
  vtkNew<vtkPoints> smooth, sCurve;
  bent.SamplePath(smooth);
  bent.SetSmoothTransition(false);
  bent.SamplePath(sCurve);
  ASSERT_EQ(smooth->GetNumberOfPoints(), sCurve->GetNumberOfPoints());
  double largest = 0;
  for (vtkIdType i = 0; i < smooth->GetNumberOfPoints(); ++i) {
    double a[3], c[3];
    smooth->GetPoint(i, a);
    sCurve->GetPoint(i, c);
    largest = std::max(largest, std::hypot(a[0] - c[0], a[1] - c[1]));
  }
  EXPECT_GT(largest, 0.05);
}

TEST(BarSections, TheRecordKeepsItsKeysWidthsAndBytes) {
  QTemporaryDir folder;
  xBar<xPillar> bar = Bar({{{0.f, 0.f, 0.f}}, {{10.f, 2.f, 0.f}}, {{20.f, 0.f, 1.f}}});
  bar.Maxilla = true;
  bar.BarId = 17;
  bar.NumOfInitControlPts = 3;
  bar.Axis = {{0.f, 0.6f, 0.8f}};
  bar.SetSmoothTransition(false);
  bar.SetRoundedEnd(true);
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));
  bar.SetCrossSection(1, Section(xParametricCrossSection::Ellipse, 3.f, 4.f));
  const SavedRecord saved = SaveRecord(bar, folder.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement();
  EXPECT_EQ(ChildTags(element), (QStringList{"NumOfInitControlPts", "ControlPoints", "Axis", "Maxilla", "BarId",
                                             "SmoothTransition", "RoundedEnd", "CrossSections"}));
  EXPECT_EQ(element.firstChildElement("ControlPoints").attribute("Size"), "1") << "an offset into the data file";
  EXPECT_EQ(ChildTags(element.firstChildElement("CrossSections")).size(), 3);

  xBar<xPillar> read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  EXPECT_EQ(read.ControlPoints, bar.ControlPoints);
  EXPECT_FALSE(read.GetSmoothTransition());
  EXPECT_TRUE(read.GetRoundedEnd());
  EXPECT_EQ(read.NumOfInitControlPts, 3);
  ASSERT_EQ(read.GetCrossSections().size(), 3u);
  EXPECT_EQ(read.GetCrossSection(1).GetShape(), xParametricCrossSection::Ellipse);
  const SavedRecord again = SaveRecord(read, folder.path());
  EXPECT_EQ(again.xml, saved.xml);
  EXPECT_EQ(again.data, saved.data);

  // A value of the wrong width fails the read.
  for (const char* key : {"NumOfInitControlPts", "BarId", "RoundedEnd", "SmoothTransition", "Axis"}) {
    SCOPED_TRACE(key);
    QDomDocument broken;
    QDomElement root = broken.createElement("Bar");
    broken.appendChild(root);
    const std::int64_t wide[2] = {1, 2};
    xSerialize::WriteArray64(broken, root, key, wide, 2);
    xBar<xPillar> target;
    EXPECT_FALSE(target.ReadChildren(root, nullptr));
  }

  // An earlier record: points as floats and one section, which every point then carries.
  QDomDocument earlier;
  QDomElement root = earlier.createElement("Bar");
  earlier.appendChild(root);
  const float points[9] = {0, 0, 0, 10, 0, 0, 20, 0, 0};
  xSerialize::WriteArray32(earlier, root, "ControlPoints", points, 9);
  const float profile[3] = {3.0f, 5.0f, 0.75f};
  xSerialize::WriteArray32(earlier, root, "CrossSection", profile, 3);
  xBar<xPillar> old;
  ASSERT_TRUE(old.ReadChildren(root, nullptr));
  ASSERT_EQ(old.ControlPoints.size(), 3u);
  ASSERT_EQ(old.GetCrossSections().size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(old.GetCrossSection(i).IsEquivalentTo(xParametricCrossSection::FromRoundedRectangle(3.f, 5.f, 0.75f, false)));
}
