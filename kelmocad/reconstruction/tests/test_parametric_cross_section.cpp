// The bar's cross-section: the built-in outlines' points and areas against their closed forms, a
// drawn outline turned by the jaw and kept counter-clockwise, every outline's samples starting on
// the axis, the closed tests, the record with and without drawn pieces (through the data file), a
// value of the wrong width refused, and the change callback of the object list.

// TBB before any Qt header: Qt's emit keyword would break its profiling header.
#include <tbb/parallel_for.h>

#include "RecordProjectIO.h"
#include "xArc2DLabel.h"
#include "xParametricCrossSection.h"
#include "xPolyLine2DLabel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkPoints.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using Points = std::vector<std::array<float, 3>>;

Points Outline(const xParametricCrossSection& section) {
  Points out;
  vtkPoints* points = section.GetOutlinePoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    out.push_back({{float(p[0]), float(p[1]), float(p[2])}});
  }
  return out;
}

// Signed shoelace area: positive counter-clockwise about +z.
double SignedArea(const Points& points) {
  double sum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    sum += double(a[0]) * b[1] - double(b[0]) * a[1];
  }
  return 0.5 * sum;
}

xParametricCrossSection Shape(std::int32_t shape, float major, float minor) {
  xParametricCrossSection section;
  section.SetMajorDiameter(major);
  section.SetMinorDiameter(minor);
  section.SetShape(shape);
  return section;
}

std::unique_ptr<xPolyLine2DLabel> Line(const Points& points) { return std::make_unique<xPolyLine2DLabel>(points); }

std::unique_ptr<xArc2DLabel> Arc(const Points& startEndThrough) {
  auto arc = std::make_unique<xArc2DLabel>();
  for (const auto& p : startEndThrough) arc->AddPoint(p.data());
  return arc;
}

}  // namespace

TEST(ParametricCrossSection, TheDefaultIsTheFiveByThreeSquareOfAHundredPoints) {
  const xParametricCrossSection section;
  EXPECT_EQ(section.GetShape(), xParametricCrossSection::Square);
  const Points points = Outline(section);
  ASSERT_EQ(points.size(), 100u);
  EXPECT_FLOAT_EQ(points[0][0], 2.5f);
  EXPECT_FLOAT_EQ(points[0][1], 0.0f);
  EXPECT_NEAR(points[25][0], 0.0, 1e-7);
  EXPECT_NEAR(points[25][1], 1.5, 1e-7);
  for (const auto& p : points) EXPECT_EQ(p[2], 0.0f);
  EXPECT_TRUE(section.IsClosed());
  // The spline runs through the outline: u = 0 is point 0.
  float p[3];
  section.EvaluateOutline(0.0, p);
  EXPECT_NEAR(p[0], 2.5, 1e-5);
  EXPECT_NEAR(p[1], 0.0, 1e-5);
}

TEST(ParametricCrossSection, BuiltInAreasMatchTheClosedForms) {
  const double pi = std::acos(-1.0);
  const struct {
    const char* name;
    xParametricCrossSection section;
    double area;
  } cases[] = {
      {"circle", xParametricCrossSection::MakeCircle(3.0f), pi * 1.5 * 1.5},
      // Circle reads only the minor diameter.
      {"circle ignores major", Shape(xParametricCrossSection::Circle, 9.0f, 3.0f), pi * 1.5 * 1.5},
      {"ellipse", Shape(xParametricCrossSection::Ellipse, 5.0f, 3.0f), pi * 2.5 * 1.5},
      {"square", Shape(xParametricCrossSection::Square, 5.0f, 3.0f),
       4 * 2.5 * 1.5 * std::pow(std::tgamma(1.25), 2) / std::tgamma(1.5)},
      {"square 2 x 2", Shape(xParametricCrossSection::Square, 2.0f, 2.0f),
       4 * std::pow(std::tgamma(1.25), 2) / std::tgamma(1.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Points points = Outline(c.section);
    ASSERT_EQ(points.size(), 100u);
    // The outline polygon is inscribed: a little under the curve's area.
    EXPECT_NEAR(SignedArea(points), c.area, 0.005 * c.area);
    EXPECT_LE(SignedArea(points), c.area);
    // The spline through it, sampled finely, comes closer.
    EXPECT_NEAR(SignedArea(c.section.SampleOutline(1000)), c.area, 0.002 * c.area);
  }
}

TEST(ParametricCrossSection, ADrawnOutlineIsTurnedByTheJawAndRunsCounterClockwise) {
  const Points square = {{{-1, -1, 0}}, {{1, -1, 0}}, {{1, 1, 0}}, {{-1, 1, 0}}, {{-1, -1, 0}}};
  const struct {
    bool maxilla;
    std::set<std::array<float, 2>> expected;
  } cases[] = {
      {true, {{{-1, 1}}, {{-1, -1}}, {{1, -1}}, {{1, 1}}}},
      {false, {{{-1, -1}}, {{-1, 1}}, {{1, 1}}, {{1, -1}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxilla);
    xParametricCrossSection::ObjectList objects;
    objects.push_back(Line(square));
    xParametricCrossSection section(objects);
    EXPECT_TRUE(objects.empty()) << "taken over";
    section.SetMaxilla(c.maxilla);
    section.Update();
    const Points points = Outline(section);
    ASSERT_EQ(points.size(), 4u);
    std::set<std::array<float, 2>> got;
    for (const auto& p : points) got.insert({{p[0], p[1]}});
    EXPECT_EQ(got, c.expected);
    EXPECT_GT(SignedArea(points), 0.0);
    EXPECT_TRUE(section.IsClosed());
  }

  // An L drawn on the upper jaw: (x, y) -> (y, -x), so its long leg (up the drawing) lies along +x.
  xParametricCrossSection::ObjectList objects;
  objects.push_back(Line({{{0, 0, 0}}, {{1, 0, 0}}, {{1, 3, 0}}, {{0, 3, 0}}, {{0, 0, 0}}}));
  xParametricCrossSection tall(objects);
  tall.SetMaxilla(true);
  tall.Update();
  double b[6];
  tall.GetOutlinePoints()->GetBounds(b);
  EXPECT_FLOAT_EQ(float(b[1] - b[0]), 3.0f);
  EXPECT_FLOAT_EQ(float(b[3] - b[2]), 1.0f);
  EXPECT_FLOAT_EQ(tall.GetTopAlongAxis(), 3.0f);
}

// A bar joins the k-th samples of its sections, so every section's samples start on the +x ray
// (the bar's axis): a drawn or read outline, whose first point is the corner nearest that ray,
// would otherwise meet a built-in one turned by that corner's angle, and the bar between them
// twists and crosses itself.  The built-in shapes start at their point 0, which lies there.
TEST(ParametricCrossSection, SamplesStartWhereTheOutlineCrossesTheAxis) {
  using Drawing = std::vector<Points>;
  const struct {
    const char* name;
    Drawing pieces;          // drawn on the lower jaw: (x, y) becomes (y, x)
    std::array<float, 2> start;
    double area;
  } cases[] = {
      // As a 6 x 3 rectangle comes from a STEP file: four edges, 3 along the axis, 6 across.
      {"rectangle of four edges",
       {{{{3, -1.5, 0}}, {{3, 1.5, 0}}}, {{{3, 1.5, 0}}, {{-3, 1.5, 0}}}, {{{-3, 1.5, 0}}, {{-3, -1.5, 0}}},
        {{{-3, -1.5, 0}}, {{3, -1.5, 0}}}},
       {{1.5f, 0.0f}},
       18.0},
      // (-1, -2), (3, 1), (-1, 2): the ray meets the first edge two thirds along it.
      {"triangle crossed inside an edge", {{{{-2, -1, 0}}, {{1, 3, 0}}, {{2, -1, 0}}, {{-2, -1, 0}}}},
       {{5.0f / 3, 0.0f}},
       8.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xParametricCrossSection::ObjectList objects;
    for (const Points& piece : c.pieces) objects.push_back(Line(piece));
    xParametricCrossSection section(objects);
    const Points samples = section.SampleOutline(100);
    EXPECT_NEAR(samples[0][0], c.start[0], 1e-4);
    EXPECT_NEAR(samples[0][1], c.start[1], 1e-4);
    // Once round the whole outline, counter-clockwise.
    EXPECT_NEAR(SignedArea(section.SampleOutline(1000)), c.area, 0.01 * c.area);
  }
  const xParametricCrossSection square;
  const Points samples = square.SampleOutline(100);
  float p[3];
  square.EvaluateOutline(0.0, p);
  EXPECT_EQ(samples[0][0], p[0]) << "a built-in shape starts at its point 0";
  EXPECT_EQ(samples[0][1], p[1]);
}

TEST(ParametricCrossSection, AContourClosesWhereItBegan) {
  xParametricCrossSection section;
  section.SetShape(xParametricCrossSection::Custom);
  EXPECT_FALSE(section.IsClosed()) << "no pieces";
  float origin[3];
  section.EvaluateOutline(0.3, origin);
  EXPECT_EQ(origin[0], 0.0f);
  EXPECT_EQ(origin[1], 0.0f);

  section.AddObject(Line({{{0, 0, 0}}, {{1, 0, 0}}}));
  section.Update();
  EXPECT_FALSE(section.IsClosed()) << "an open polyline";
  const auto arc = Arc({{{1, 0, 0}}, {{0, 0, 0}}, {{0.5f, 0.5f, 0}}});
  EXPECT_TRUE(section.ClosesContour(*arc));
  EXPECT_FALSE(section.ClosesContour(*Line({{{1, 0, 0}}, {{2, 0, 0}}})));
  section.AddObject(Arc({{{1, 0, 0}}, {{0, 0, 0}}, {{0.5f, 0.5f, 0}}}));
  section.Update();
  EXPECT_TRUE(section.IsClosed());
  // The polyline's first point and the arc's samples but its end: a half disc of radius 0.5.
  const Points points = Outline(section);
  EXPECT_EQ(points.size(), 1u + 99u);
  EXPECT_NEAR(std::abs(SignedArea(points)), 0.5 * std::acos(-1.0) * 0.25, 0.01);
}

TEST(ParametricCrossSection, RecordsRoundTripAndAWrongWidthFails) {
  QTemporaryDir dir;
  // Without pieces: no "Objects" element, and the values come back.
  xParametricCrossSection ellipse = Shape(xParametricCrossSection::Ellipse, 6.0f, 2.0f);
  ellipse.SetMaxilla(true);
  SavedRecord saved = SaveRecord(ellipse, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  EXPECT_TRUE(doc.elementsByTagName("Objects").isEmpty());
  EXPECT_EQ(doc.documentElement().firstChildElement().tagName(), "ParametricCrossSection");
  xParametricCrossSection read;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_TRUE(read.IsEquivalentTo(ellipse));

  // Drawn pieces travel through the data file.
  xParametricCrossSection drawn;
  drawn.SetShape(xParametricCrossSection::Custom);
  drawn.AddObject(Line({{{0, 0, 0}}, {{1, 0, 0}}}));
  drawn.AddObject(Arc({{{1, 0, 0}}, {{0, 0, 0}}, {{0.5f, 0.5f, 0}}}));
  drawn.Update();
  saved = SaveRecord(drawn, dir.path());
  xParametricCrossSection back;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), back));
  ASSERT_EQ(back.GetObjects().size(), 2u);
  EXPECT_NE(dynamic_cast<const xArc2DLabel*>(back.GetObjects()[1].get()), nullptr);
  EXPECT_TRUE(back.IsEquivalentTo(drawn));
  // The copy is deep and equivalent.
  const xParametricCrossSection copy(back);
  EXPECT_TRUE(copy.IsEquivalentTo(drawn));
  EXPECT_NE(copy.GetObjects()[0].get(), back.GetObjects()[0].get());

  // A "Shape" of eight bytes (a crafted file) fails instead of spilling into the next field.
  saved = SaveRecord(ellipse, dir.path());
  ASSERT_TRUE(doc.setContent(saved.xml));
  QDomElement shape = doc.elementsByTagName("Shape").at(0).toElement();
  shape.firstChild().setNodeValue(QByteArray(8, char(1)).toBase64());
  saved.xml = doc.toByteArray();
  xParametricCrossSection crafted;
  EXPECT_FALSE(LoadRecord(saved, dir.path(), crafted));
  EXPECT_EQ(crafted.GetShape(), xParametricCrossSection::Square);
}

TEST(ParametricCrossSection, TheObjectListCallsBackOnlyWhenItChanges) {
  xParametricCrossSection section;
  section.SetShape(xParametricCrossSection::Custom);
  int calls = 0;
  section.SetChangeCallback([&calls] { ++calls; });
  section.RemoveLastObject();
  EXPECT_EQ(calls, 0);
  section.AddObject(Line({{{0, 0, 0}}, {{1, 0, 0}}}));
  section.AddObject(Line({{{1, 0, 0}}, {{1, 1, 0}}}));
  EXPECT_EQ(calls, 2);
  section.RemoveLastObject();
  EXPECT_EQ(section.GetObjects().size(), 1u);
  section.ClearObjects();
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(section.GetObjects().empty());
  // A copy does not carry the panel's callback.
  xParametricCrossSection copy(section);
  copy.AddObject(Line({{{0, 0, 0}}, {{1, 0, 0}}}));
  EXPECT_EQ(calls, 4);
}

TEST(ParametricCrossSection, ThreadsEvaluateTheOutlineAsOneDoes) {
  const xParametricCrossSection section = Shape(xParametricCrossSection::Ellipse, 5.0f, 3.0f);
  const Points serial = section.SampleOutline(64);
  Points parallel(64);
  tbb::parallel_for(0, 64, [&](int k) { section.EvaluateOutline(k / 64.0, parallel[size_t(k)].data()); });
  for (size_t k = 0; k < serial.size(); ++k)
    for (int d = 0; d < 3; ++d) EXPECT_FLOAT_EQ(parallel[k][d], serial[k][d]);
}
