// The margin border band: ring sizes, the steps of the insertion-direction and tangential modes,
// the band's closed strip, the record's round trip and its damaged forms, and the boundaries the
// crown bottom writes.

#include "MarginLoops.h"
#include "RecordProjectIO.h"
#include "xMarginLineBorder.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

vtkIdType EdgeCount(vtkPolyData* mesh, bool boundary) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->SetBoundaryEdges(boundary);
  edges->SetNonManifoldEdges(!boundary);
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

double Radius(const double p[3]) { return std::hypot(p[0], p[1]); }

}  // namespace

TEST(MarginLineBorder, RingSizeAndPointCounts) {
  struct Case {
    int count;
    double length;
    float vertical;
    int n;
  } cases[] = {{300, 30.0, 0.1f, 200}, {300, 30.0, 0.0f, 200}, {20, 30.0, 0.1f, 20}, {100, 3.0, 0.1f, 20}};
  const float up[3] = {0, 0, 1};
  for (const Case& c : cases) {
    xMarginLineBorder border(marginloops::Circle(c.count, c.length), false, false);
    border.SetVerticalOffset(c.vertical);
    vtkNew<vtkPolyData> band;
    EXPECT_EQ(border.Build(band, up), c.n) << c.count << " " << c.length;
    const int rings = c.vertical != 0.0f ? 3 : 2;
    EXPECT_EQ(band->GetNumberOfPoints(), c.count + rings * c.n);
    // One closed strip per step: only the loop and the outer ring are open, nothing is folded.
    EXPECT_EQ(EdgeCount(band, true), c.count + c.n);
    EXPECT_EQ(EdgeCount(band, false), 0);
  }
}

TEST(MarginLineBorder, InsertionDirectionStepsAndStoredDirection) {
  const int m = 300;
  const double r = marginloops::CircleRadius(m, 30.0);
  xMarginLineBorder border(marginloops::Circle(m, 30.0), false, false);
  const float h = 0.2f, la = 0.3f, v = 0.1f, a = 1.0471976f;
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> band;
  const int n = border.Build(band, up);
  ASSERT_EQ(n, 200);
  EXPECT_FLOAT_EQ(border.GetInsertDir()[2], 1.0f);
  for (vtkIdType i = 0; i < n; ++i) {
    double p1[3], p2[3], p3[3];
    band->GetPoint(m + i, p1);
    band->GetPoint(m + n + i, p2);
    band->GetPoint(m + 2 * n + i, p3);
    EXPECT_NEAR(Radius(p1), r + h, 0.01);
    EXPECT_NEAR(p1[2], 0.0, 1e-4);
    EXPECT_NEAR(Radius(p2), r + h + la * std::cos(a), 0.01);
    EXPECT_NEAR(p2[2], la * std::sin(a), 1e-4);
    EXPECT_NEAR(Radius(p3), Radius(p2), 1e-4);
    EXPECT_NEAR(p3[2], la * std::sin(a) + v, 1e-4);
  }
  // A zero direction or too short a loop gives no band.
  const float zero[3] = {0, 0, 0};
  EXPECT_EQ(border.Build(band, zero), 0);
  EXPECT_EQ(band->GetNumberOfPoints(), 0);
  xMarginLineBorder tiny(marginloops::Circle(2, 1.0), false, false);
  EXPECT_EQ(tiny.Build(band, up), 0);
}

TEST(MarginLineBorder, TangentialBandFollowsTheSurfaceBeyondTheRim) {
  // A cap above z = 0: beyond its rim the surface would go on down, so the horizontal step ends
  // h below the rim, on the sphere's tangent.
  const double r = 5.0;
  vtkSmartPointer<vtkPolyData> cap = marginloops::Hemisphere(r, true);
  xMarginLineBorder border(cap.Get(), false, true);
  ASSERT_GE(border.GetBoundaryPoints()->GetNumberOfPoints(), 90);
  border.SetVerticalOffset(0.0f);
  vtkNew<vtkPolyData> band;
  const int n = border.Build(band, nullptr, cap);
  ASSERT_GT(n, 0);
  const vtkIdType m = border.GetBoundaryPoints()->GetNumberOfPoints();
  EXPECT_EQ(band->GetNumberOfPoints(), m + 2 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    band->GetPoint(m + i, p);
    EXPECT_NEAR(p[2], -0.2, 0.02);
    EXPECT_NEAR(Radius(p), r, 0.03);
  }
  // Without a surface there is nothing to follow.
  xMarginLineBorder loose(marginloops::Circle(100, 20.0), false, true);
  EXPECT_EQ(loose.Build(band, nullptr, nullptr), 0);
}

TEST(MarginLineBorder, APinholeInThePatchIsNoMargin) {
  // A cap above its rim at z = 0 with one triangle missing near its top: the pinhole's loop holds
  // the patch's highest point, which an upper tooth's rule looks for.  The band still starts on
  // the rim.
  vtkSmartPointer<vtkPolyData> cap = marginloops::Hemisphere(5.0, true);
  vtkNew<vtkCellArray> polys;
  bool punched = false;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < cap->GetNumberOfCells(); ++c) {
    cap->GetCellPoints(c, ids);
    double lowest = 1e9;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) lowest = std::min(lowest, cap->GetPoint(ids->GetId(k))[2]);
    if (!punched && lowest > 4.0) {
      punched = true;
      continue;
    }
    polys->InsertNextCell(ids);
  }
  ASSERT_TRUE(punched);
  cap->SetPolys(polys);
  for (const bool maxilla : {false, true}) {
    xMarginLineBorder border(cap.Get(), maxilla, false);
    vtkPoints* loop = border.GetBoundaryPoints();
    ASSERT_GE(loop->GetNumberOfPoints(), 90) << maxilla;
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) EXPECT_NEAR(loop->GetPoint(i)[2], 0.0, 1e-4);
    const float up[3] = {0, 0, 1};
    vtkNew<vtkPolyData> band;
    EXPECT_GT(border.Build(band, up), 0);
  }
}

TEST(MarginLineBorder, RecordRoundTripAndDamagedRecords) {
  QTemporaryDir folder;
  xMarginLineBorder border(marginloops::Circle(50, 10.0, 1.5), true, true);
  border.SetHorizontalOffset(0.25f);
  border.SetAngle(0.5f);
  border.SetAngledLength(0.4f);
  border.SetVerticalOffset(0.0f);
  const float dir[3] = {0, 0.6f, -0.8f};
  vtkNew<vtkPolyData> band;
  border.Build(band, dir);
  const SavedRecord saved = SaveRecord(border, folder.path());

  xMarginLineBorder read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  ASSERT_EQ(read.GetBoundaryPoints()->GetNumberOfPoints(), 50);
  for (vtkIdType i = 0; i < 50; ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(read.GetBoundaryPoints()->GetPoint(i)[k], border.GetBoundaryPoints()->GetPoint(i)[k]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(read.GetInsertDir()[k], dir[k]);
  EXPECT_TRUE(read.IsMaxilla());
  EXPECT_TRUE(read.IsTangential());
  EXPECT_EQ(read.GetHorizontalOffset(), 0.25f);
  EXPECT_EQ(read.GetAngle(), 0.5f);
  EXPECT_EQ(read.GetAngledLength(), 0.4f);
  EXPECT_EQ(read.GetVerticalOffset(), 0.0f);
  EXPECT_EQ(read.GetOffsetResolution(), 500);
  EXPECT_EQ(read.GetRingSpacing(), 0.15f);
  // Written again, the record is the same bytes.
  const SavedRecord again = SaveRecord(read, folder.path());
  EXPECT_EQ(again.xml, saved.xml);
  EXPECT_EQ(again.data, saved.data);

  // A points record past the data, or a value of the wrong size, fails the read.
  SavedRecord cut = saved;
  cut.data.truncate(8);
  xMarginLineBorder fromCut;
  EXPECT_FALSE(LoadRecord(cut, folder.path(), fromCut));
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  QDomElement angle = doc.documentElement().firstChildElement().firstChildElement("Angle");
  ASSERT_FALSE(angle.isNull());
  angle.firstChild().setNodeValue("AAA=");
  SavedRecord damaged{doc.toByteArray(), saved.data};
  xMarginLineBorder fromDamaged;
  EXPECT_FALSE(LoadRecord(damaged, folder.path(), fromDamaged));
}

TEST(MarginLineBorder, WriteBoundariesListsLoopInnerStepAndOuterEdge) {
  xMarginLineBorder border(marginloops::Circle(300, 30.0), false, false);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> band;
  border.Build(band, up);
  QDomDocument doc;
  QDomElement tooth = doc.createElement("Tooth");
  doc.appendChild(tooth);
  border.WriteBoundaries(doc, tooth);
  auto Count = [&](const char* name) {
    return tooth.firstChildElement(name).elementsByTagName("Vec3").count();
  };
  EXPECT_EQ(Count("InternalBorderBoundary"), 300);
  EXPECT_EQ(Count("ExternalBorderBoundary"), 200);
  EXPECT_EQ(Count("ExternalCrownBoundary"), 200);
  // The outer edge is the top of the vertical step.
  const QDomElement last = tooth.firstChildElement("ExternalCrownBoundary").firstChildElement("Vec3");
  EXPECT_NEAR(last.firstChildElement("z").text().toDouble(), 0.3 * std::sin(1.0471976) + 0.1, 1e-4);
}
