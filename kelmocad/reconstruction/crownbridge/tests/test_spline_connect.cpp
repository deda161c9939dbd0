// The spline connection between two closed loops: the handles at both ends, the record written
// and read back, and records whose point sets lie outside their counts (the tube's columns are
// judged by VTK in peer/).

#include "../../tests/RecordProjectIO.h"
#include "StitcherLoops.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkPoints.h>

#include <cmath>

namespace {

// The axis is z, which lets the handle checks below compare x and y for the offset across the axis
// and z for the offset along it.
const float kUp[3] = {0, 0, 1};

// Shape factors are set before UpdateMesh so that the mesh is built with them. The 0.3 differs
// from the start factor of 0 that a new connection has, so reading it back shows that the record
// carried it. The single contour level and ten splines also fix the counts that the damaged
// records below search for.
std::unique_ptr<xSplineConnect> Profile(int count = 16) {
  auto start = stitchtest::ClosedCircle(count, 3.0f, 0.0f);
  auto end = stitchtest::ClosedCircle(count, 2.0f, 3.0f);
  auto connect = std::make_unique<xSplineConnect>(start, end, kUp, 10, 1, 25);
  connect->SetStartShapeFactor(0.3f);
  connect->SetEndShapeFactor(1.0f);
  connect->UpdateMesh();
  return connect;
}

}  // namespace

TEST(SplineConnect, HandlesLieOnTheAxisOrMirrorTheContour) {
  auto start = stitchtest::ClosedCircle(16, 3.0f, 0.0f);
  auto end = stitchtest::ClosedCircle(16, 2.0f, 3.0f);
  xSplineConnect connect(start, end, kUp, 10, 2, 25);  // factors 0 and 1
  for (int i = 0; i < connect.GetNumberOfControlSplines(); ++i) {
    vtkPoints* net = connect.GetControlSplinePoints(i);
    // Two contour levels plus four: start handle 0, start point 1, contour points 2 and 3, end
    // point 4, end handle 5.
    ASSERT_EQ(net->GetNumberOfPoints(), 2 + 4);
    double h[3], a[3], g[3], b[3], e[3];
    net->GetPoint(0, h);
    net->GetPoint(1, a);
    EXPECT_NEAR(h[0], a[0], 1e-5) << "factor 0: on the axis line through the start point";
    EXPECT_NEAR(h[1], a[1], 1e-5);
    net->GetPoint(3, g);
    net->GetPoint(4, b);
    net->GetPoint(5, e);
    EXPECT_NEAR(e[0], g[0], 1e-5) << "factor 1: the last contour point mirrored";
    EXPECT_NEAR(e[1], g[1], 1e-5);
    // The end point lies midway in z between the last contour point and the handle: with the end
    // at 3, a contour point at 2 would put the handle at 4.
    EXPECT_NEAR(e[2] - b[2], b[2] - g[2], 1e-5);
    double contour[3];
    // Level 1 is the second contour, so its point i is net point 2 + 1 = 3 of spline i.
    connect.GetControlContourPoints(1)->GetPoint(i, contour);
    EXPECT_NEAR(contour[2], g[2], 1e-6) << "the level's contour holds the spline's point";
  }
}

TEST(SplineConnect, RecordReadsBackToTheSameMeshAndRefusesStrayIndices) {
  QTemporaryDir dir;
  auto connect = Profile();
  const SavedRecord saved = SaveRecord(*connect, dir.path());
  xSplineConnect loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_EQ(loaded.GetNumberOfControlSplines(), 10);
  EXPECT_FLOAT_EQ(loaded.GetStartShapeFactor(), 0.3f);
  loaded.UpdateMesh();
  // Equal counts are asserted first because the loop uses the same index in both meshes.
  ASSERT_EQ(loaded.GetMesh()->GetNumberOfPoints(), connect->GetMesh()->GetNumberOfPoints());
  for (vtkIdType i = 0; i < connect->GetMesh()->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    connect->GetMesh()->GetPoint(i, p);
    loaded.GetMesh()->GetPoint(i, q);
    ASSERT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(p, q)), 0.0, 1e-5) << i;
  }
  const SavedRecord again = SaveRecord(loaded, dir.path());
  EXPECT_EQ(again.xml, saved.xml) << "written again to the letter";
  EXPECT_EQ(again.data, saved.data);

  struct Case {
    const char* name;
    QByteArray from, to;
  };
  // Ten splines take indices 0 to 9, so 10 is the first one past the end.
  const Case cases[] = {
      {"an index past the count", "Idx=\"9\"", "Idx=\"10\""},
      {"a negative index", "Idx=\"0\"", "Idx=\"-1\""},
      {"no count", "<ControlContoursPts Count=\"1\"", "<ControlContoursPts"},
      {"a count that is no number", "Count=\"10\"", "Count=\"ten\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedRecord bad = saved;
    // A search text that no longer occurs in the record stops the test here, so a refusal can't be
    // credited to damage that was never done.
    ASSERT_TRUE(bad.xml.contains(c.from));
    // Only the first occurrence is changed, leaving one fault per record.
    bad.xml.replace(bad.xml.indexOf(c.from), c.from.size(), c.to);
    xSplineConnect refused;
    EXPECT_FALSE(LoadRecord(bad, dir.path(), refused));
  }
}
