// The 2D overlay labels: the point editing of the base, arcs that lie on the circle through
// their three control points (short way, long way, end opposite the start), the straight and
// collinear fallbacks, and the "PolyLine"/"Arc" records: read back whole, and refused (the label
// unchanged) when an offset, a count or a point id does not fit the data file.
#include "xArc2DLabel.h"
#include "xLoadProject.h"
#include "xPolyLine2DLabel.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPoints.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Lets a point be written inline where three floats are expected. The temporary lives until the
// end of the full expression, so the pointer is good for that call but must not be kept.
struct P {
  float x, y, z;
  const float* data() const { return &x; }
};

// Joins the ids of every line cell into one list, so the borders between cells are lost. A mesh
// without lines gives an empty list.
std::vector<vtkIdType> LineIds(vtkPolyData* mesh) {
  std::vector<vtkIdType> ids;
  if (!mesh->GetLines()) return ids;
  vtkNew<vtkIdList> cell;
  for (mesh->GetLines()->InitTraversal(); mesh->GetLines()->GetNextCell(cell);)
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) ids.push_back(cell->GetId(k));
  return ids;
}

double Distance(const double a[3], const float b[3]) {
  const double bd[3] = {b[0], b[1], b[2]};
  return std::sqrt(vtkMath::Distance2BetweenPoints(a, bd));
}

// A point on the circle of radius r about c in the plane spanned by the unit vectors u, v.
P OnCircle(const double c[3], const double u[3], const double v[3], double r, double angle) {
  // Angle 0 gives c + r * u and a quarter turn gives c + r * v. This holds only while u and v are
  // perpendicular unit vectors.
  return {float(c[0] + r * (std::cos(angle) * u[0] + std::sin(angle) * v[0])),
          float(c[1] + r * (std::cos(angle) * u[1] + std::sin(angle) * v[1])),
          float(c[2] + r * (std::cos(angle) * u[2] + std::sin(angle) * v[2]))};
}

}  // namespace

TEST(OverlayLabels, PointEditingClosedTestAndPolyline) {
  xPolyLine2DLabel line;
  EXPECT_FALSE(line.IsComplete());
  // With no point to copy the call returns -1 and adds nothing.
  EXPECT_EQ(line.DuplicateLastPoint(), -1);
  EXPECT_EQ(line.AddPoint(P{0, 0, 0}.data()), 0);
  EXPECT_FALSE(line.IsClosed());
  EXPECT_TRUE(LineIds(line.GetDisplayMesh()).empty());
  // Removing returns the id of the point that is now last, or -1 when none is left; with three
  // points remaining, below, it is 2.
  EXPECT_EQ(line.RemoveLastPoint(), -1);
  EXPECT_EQ(line.GetPoints()->GetNumberOfPoints(), 0);

  line.AddPoint(P{0, 0, 0}.data());
  line.AddPoint(P{1, 0, 0}.data());
  line.AddPoint(P{1, 1, 0}.data());
  EXPECT_EQ(LineIds(line.GetDisplayMesh()), (std::vector<vtkIdType>{0, 1, 2}));
  EXPECT_FALSE(line.IsClosed());
  EXPECT_EQ(line.DuplicateLastPoint(), 3);
  // The duplicate is moved onto the first point, which is how a line becomes closed: its ends
  // coincide while it keeps four points.
  line.SetPoint(3, P{0, 0, 0}.data());
  EXPECT_TRUE(line.IsClosed());
  float last[3];
  line.GetLastPoint(last);
  EXPECT_EQ(last[0], 0.0f);
  EXPECT_EQ(line.RemoveLastPoint(), 2);
  EXPECT_EQ(LineIds(line.GetDisplayMesh()), (std::vector<vtkIdType>{0, 1, 2}));
  const float* xyz = line.GetPointsPointer();
  ASSERT_NE(xyz, nullptr);
  // The coordinates lie one after another, so indices 6 and 7 are x and y of point 2, which is (1,
  // 1, 0).
  EXPECT_EQ(xyz[6], 1.0f);
  EXPECT_EQ(xyz[7], 1.0f);

  xPolyLine2DLabel copy(line);
  // The copy takes over the points but belongs to no view.
  EXPECT_EQ(copy.GetPoints()->GetNumberOfPoints(), 3);
  EXPECT_EQ(copy.GetView(), nullptr);
}

TEST(OverlayLabels, ArcsLieOnTheCircumcircleFromStartToEndThroughTheThirdPoint) {
  const double c[3] = {2, -1, 3};
  double u[3] = {1, 1, 0}, v[3] = {-1, 1, 1};
  vtkMath::Normalize(u);
  // The first cross product gives the normal of the plane and the second turns it back into the
  // plane, which leaves the part of v perpendicular to u whatever v was.
  vtkMath::Cross(u, v, v);  // v: perpendicular to u
  vtkMath::Cross(v, u, v);
  vtkMath::Normalize(v);
  const double r = 4.5;
  struct Case {
    const char* name;
    double start, end, through;
  };
  // The third angle decides the direction. From 0 to 1.5, passing 0.7 sweeps 1.5 rad, while
  // passing 4.0 must go the other way round, 2 pi - 1.5 = 4.78 rad. With the end opposite the
  // start both ways are equally long and the two ends lie in line with the centre, so only the
  // third point fixes the plane and the side.
  const Case cases[] = {
      {"short way", 0.0, 1.5, 0.7},
      {"long way", 0.0, 1.5, 4.0},
      {"end opposite the start", 0.3, 0.3 + vtkMath::Pi(), 0.3 + 2.0},
      {"end opposite, other side", 0.3, 0.3 + vtkMath::Pi(), 0.3 - 1.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    xArc2DLabel arc;
    // The order matters: start, end, then the point to pass through.
    arc.AddPoint(OnCircle(c, u, v, r, k.start).data());
    arc.AddPoint(OnCircle(c, u, v, r, k.end).data());
    EXPECT_FALSE(arc.IsComplete());
    const P through = OnCircle(c, u, v, r, k.through);
    arc.AddPoint(through.data());
    ASSERT_TRUE(arc.IsComplete());
    EXPECT_FALSE(arc.IsClosed());
    ASSERT_EQ(arc.GetDisplayMesh(), arc.GetArcMesh());
    vtkPoints* samples = arc.GetPoints();
    ASSERT_EQ(samples->GetNumberOfPoints(), 100);
    // 100 ids for 100 samples fit one continuous polyline; separate segments would list the inner
    // points twice, 198 ids in all.
    EXPECT_EQ(LineIds(arc.GetArcMesh()).size(), 100u);
    double nearestThrough = 1e9, step = 0;
    for (vtkIdType i = 0; i < 100; ++i) {
      double p[3];
      samples->GetPoint(i, p);
      EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(p, c)), r, 1e-4);
      nearestThrough = std::min(nearestThrough, Distance(p, through.data()));
      if (i > 0) {
        double q[3];
        samples->GetPoint(i - 1, q);
        step = std::max(step, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
      }
    }
    double first[3], lastSample[3];
    samples->GetPoint(0, first);
    samples->GetPoint(99, lastSample);
    EXPECT_LT(Distance(first, OnCircle(c, u, v, r, k.start).data()), 1e-4);
    EXPECT_LT(Distance(lastSample, OnCircle(c, u, v, r, k.end).data()), 1e-4);
    // The third point need not be a sample itself, but it lies between two neighbours and so
    // within about half a step of the nearer one. On the short way a step is 1.5 * 4.5 / 99 =
    // 0.068, so the limit is 0.034; an arc going the wrong way misses by far more.
    EXPECT_LE(nearestThrough, step / 2 + 1e-4) << "the arc misses its third point";
    float end[3];
    // For a complete arc the last point is the arc's end, although the control point added last is
    // the one it passes through.
    arc.GetLastPoint(end);
    EXPECT_LT(Distance(lastSample, end), 1e-4);
  }
}

TEST(OverlayLabels, ArcFallsBackToSegmentAndEvenSamplesOnALine) {
  xArc2DLabel arc;
  arc.AddPoint(P{0, 0, 0}.data());
  // Until the third point is there the label shows its control mesh, and callers get a different
  // mesh object afterwards.
  EXPECT_EQ(arc.GetDisplayMesh(), arc.GetControlMesh());
  EXPECT_TRUE(LineIds(arc.GetDisplayMesh()).empty());
  arc.AddPoint(P{3, 0, 0}.data());
  EXPECT_EQ(arc.GetDisplayMesh(), arc.GetControlMesh());
  EXPECT_EQ(LineIds(arc.GetDisplayMesh()), (std::vector<vtkIdType>{0, 1}));
  arc.AddPoint(P{6, 0, 0}.data());  // collinear: no circle
  ASSERT_EQ(arc.GetDisplayMesh(), arc.GetArcMesh());
  ASSERT_EQ(arc.GetPoints()->GetNumberOfPoints(), 100);
  for (vtkIdType i = 0; i < 100; ++i) {
    double p[3];
    arc.GetPoints()->GetPoint(i, p);
    // The samples run evenly from the start to the end at x = 3, so sample 33 is at 1.0. The third
    // point at x = 6 lies beyond the end and does not stretch the line.
    EXPECT_NEAR(p[0], 3.0 * i / 99.0, 1e-5);
    EXPECT_EQ(p[1], 0.0);
  }
  // Back to two points: the segment again.
  arc.RemoveLastPoint();
  EXPECT_EQ(arc.GetDisplayMesh(), arc.GetControlMesh());
}

namespace {

// The element holds offsets into data, so the two are only meaningful together.
struct Saved {
  QDomDocument document;
  QDomElement element;
  QByteArray data;
};

Saved Save(xVisual2DObject& label) {
  Saved saved;
  QDomElement root = saved.document.createElement("Profile");
  saved.document.appendChild(root);
  xSaveProject save("/nowhere", "p", 3);
  // The extra byte makes the first record start at a position other than 0, so a reader that
  // ignores the stored offset fails.
  save.AppendBytes("x", 1);  // the records do not start at 0
  saved.element = label.WriteData(saved.document, root, &save);
  saved.data = save.GetData();
  return saved;
}

bool Load(xVisual2DObject& label, const QDomElement& element, const QByteArray& data) {
  xLoadProject load("/nowhere", "p", 3);
  // The bytes are handed over in memory, which lets a test load a damaged copy without writing a
  // file.
  load.SetDataBytes(data);
  return xSerialize::ReadChildren(&label, element, &load, true);
}

// The offset is stored as the Base64 text of 8 little-endian bytes. A QDomElement is a handle to a
// shared node, so the document changes even though the element is passed by value.
void SetOffset(QDomElement element, std::int64_t offset) {
  const std::int64_t le = qToLittleEndian(offset);
  element.firstChild().setNodeValue(QByteArray(reinterpret_cast<const char*>(&le), 8).toBase64());
}

std::int64_t GetOffset(const QDomElement& element) {
  std::int64_t offset = 0;
  EXPECT_TRUE(xLoadProject::ReadOffset(element, offset));
  return offset;
}

}  // namespace

TEST(OverlayLabels, RecordsReadBackAndDamagedOnesAreRefused) {
  xArc2DLabel arc;
  arc.AddPoint(P{1, 0, 0}.data());
  arc.AddPoint(P{0, 1, 0}.data());
  arc.AddPoint(P{-1, 0, 0}.data());
  Saved saved = Save(arc);
  EXPECT_EQ(saved.element.tagName(), "Arc2DLabel");
  const QDomElement polyLine = saved.element.firstChildElement("PolyLine");
  const QDomElement arcElement = saved.element.firstChildElement("Arc");
  ASSERT_FALSE(polyLine.isNull());
  ASSERT_FALSE(arcElement.isNull());
  EXPECT_EQ(polyLine.attribute("Size"), "1");
  EXPECT_EQ(arcElement.attribute("Size"), "1");

  xArc2DLabel read;
  ASSERT_TRUE(Load(read, saved.element, saved.data));
  EXPECT_EQ(read.GetControlMesh()->GetNumberOfPoints(), 3);
  ASSERT_EQ(read.GetArcMesh()->GetNumberOfPoints(), 100);
  EXPECT_EQ(LineIds(read.GetArcMesh()).size(), 100u);
  double p[3];
  read.GetArcMesh()->GetPoint(50, p);
  double q[3];
  arc.GetArcMesh()->GetPoint(50, q);
  // Exact equality: the arc's samples are restored from the saved bytes, with no loss of
  // precision.
  EXPECT_EQ(vtkMath::Distance2BetweenPoints(p, q), 0.0);

  xPolyLine2DLabel line;
  line.AddPoint(P{0, 0, 0}.data());
  line.AddPoint(P{1, 2, 3}.data());
  Saved savedLine = Save(line);
  EXPECT_EQ(savedLine.element.tagName(), "PolyLine2DLabel");
  xPolyLine2DLabel readLine;
  ASSERT_TRUE(Load(readLine, savedLine.element, savedLine.data));
  EXPECT_EQ(LineIds(readLine.GetDisplayMesh()), (std::vector<vtkIdType>{0, 1}));

  // Damage: the control record's offset past the data, its point count or a line's id count
  // larger than the data holds, a point id beyond the points, the arc's offset negative.
  const std::int64_t at = GetOffset(polyLine);
  // Overwrites 8 bytes in place, so every later field keeps its position. Writing through data()
  // detaches a shared QByteArray, and the saved original stays intact.
  auto putInt64 = [](QByteArray& data, std::int64_t where, std::int64_t value) {
    const std::int64_t le = qToLittleEndian(value);
    std::memcpy(data.data() + where, &le, 8);
  };
  // The control record starts with an 8-byte point count followed by 3 points of 12 bytes, so the
  // line count is 44 bytes in.
  const std::int64_t lineCountAt = at + 8 + 12 * 3;
  struct Damage {
    const char* name;
    std::int64_t polyLineOffset, arcOffset;
    std::int64_t patchAt, patchValue;  // patchAt -1: none
  };
  const std::int64_t arcAt = GetOffset(arcElement);
  // Each entry damages one value and leaves the rest valid. In the arc record the ids start after
  // the point count, 100 points, the line count and the cell's id count: 8 + 1200 + 8 + 8 = 1224
  // bytes in. Seven ids further, at 1280, the value 100 is the first one invalid for points 0..99.
  const Damage damages[] = {
      {"offset past the data", std::int64_t(saved.data.size()) + 16, arcAt, -1, 0},
      {"offset at the very end", std::int64_t(saved.data.size()), arcAt, -1, 0},
      {"arc offset negative", at, -8, -1, 0},
      {"point count larger than the data", at, arcAt, at, std::int64_t(1) << 40},
      {"negative point count", at, arcAt, at, -3},
      {"line count larger than the data", at, arcAt, lineCountAt, 1000000},
      {"point id beyond the points", at, arcAt, arcAt + 8 + 12 * 100 + 8 + 8 + 8 * 7, 100},
      {"negative point id", at, arcAt, arcAt + 8 + 12 * 100 + 8 + 8, -1},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // A deep clone, because DOM handles share their nodes: changing the offsets in the saved
    // document would carry one damage into the next round.
    QDomDocument copy = saved.document.cloneNode(true).toDocument();
    QDomElement element = copy.documentElement().firstChildElement("Arc2DLabel");
    SetOffset(element.firstChildElement("PolyLine"), d.polyLineOffset);
    SetOffset(element.firstChildElement("Arc"), d.arcOffset);
    QByteArray data = saved.data;
    if (d.patchAt >= 0) putInt64(data, d.patchAt, d.patchValue);
    xArc2DLabel target;
    // The label starts with a point of its own, so a refused load that had already cleared or
    // replaced it would show.
    target.AddPoint(P{9, 9, 9}.data());
    EXPECT_FALSE(Load(target, element, data));
    // Picks the cases where the control record itself is damaged. For damage in the arc record
    // alone the number of control points is left unchecked.
    if (d.polyLineOffset != at || d.patchAt == at || d.patchAt == lineCountAt) {
      // The control record failed: the label keeps its one point.
      EXPECT_EQ(target.GetControlMesh()->GetNumberOfPoints(), 1);
    }
    // Whichever record is damaged, no partly read arc may remain.
    EXPECT_EQ(target.GetArcMesh()->GetNumberOfPoints(), 0);
  }
}
