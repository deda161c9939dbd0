// The margin line record: its predicates, anchor and axis on new, origin-only, one-point and
// circular records, the tooth's mean anchor over several lines, the element written and read
// back (new, with origin, a 1,000-point detected line without its cell), projects of the earlier
// form, and damaged elements that make the read fail.
#include "RecordProjectIO.h"
#include "xMarginLine.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// The points start at (r, 0, z) and step by 360 / n degrees, and the first is not repeated at the
// end: n = 12 runs from 0 to 330 degrees. With ccw false the angle is negated, so the same ring is
// walked the other way seen from +z.
std::vector<Vec3f> Circle(int n, float r, float z, bool ccw = true) {
  std::vector<Vec3f> points;
  for (int i = 0; i < n; ++i) {
    const double a = (ccw ? 1 : -1) * 2 * M_PI * i / n;
    points.push_back({float(r * std::cos(a)), float(r * std::sin(a)), z});
  }
  return points;
}

// The record's element, as the tooth writes it, read back into a new record.
std::unique_ptr<xMarginLine> RoundTrip(xMarginLine& line, QDomElement* written = nullptr) {
  const SavedRecord saved = SaveRecord(line, QDir::tempPath());
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(saved.xml));
  // The handle shares its node with the document, so the caller can go on reading the element's
  // children after doc has gone out of scope. The child below the root is handed out, not the
  // root.
  if (written) *written = doc.documentElement().firstChildElement("MarginLine");
  auto read = std::make_unique<xMarginLine>();
  EXPECT_TRUE(LoadRecord(saved, QDir::tempPath(), *read));
  return read;
}

QStringList ChildTags(const QDomElement& element) {
  QStringList tags;
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) tags << c.tagName();
  return tags;
}

}  // namespace

TEST(MarginLineRecord, PredicatesAnchorAndAxisFollowOriginAndLine) {
  const Vec3f start{1, 1, 1};
  xMarginLine fresh;
  Vec3f v = start;
  EXPECT_FALSE(fresh.IsDefined());
  EXPECT_FALSE(fresh.HasMarginMesh());
  // Both calls work on the caller's vector in place, so a record with nothing in it has to leave v
  // exactly as it was.
  fresh.AddAnchorTo(v);
  fresh.GetAxis(v);
  EXPECT_EQ(v, start);
  EXPECT_EQ(fresh.GetMarginMesh()->GetNumberOfPoints(), 0);

  xMarginLine origin;
  origin.SetAnnotationOrigin(2, 3, 4);
  EXPECT_TRUE(origin.IsDefined());
  // An origin alone answers true here although no mesh point was set, whereas the one-point line
  // further down is defined and still answers false.
  EXPECT_TRUE(origin.HasMarginMesh());
  v = start;
  origin.AddAnchorTo(v);
  // The anchor is added to the vector, not assigned: (1, 1, 1) + (2, 3, 4).
  EXPECT_EQ(v, (Vec3f{3, 4, 5}));
  origin.GetAxis(v);
  EXPECT_EQ(v, (Vec3f{3, 4, 5})) << "no line: the axis is left";
  origin.ClearAnnotationOrigin();
  EXPECT_FALSE(origin.IsDefined());

  xMarginLine single;
  single.SetLinePoints({{5, 6, 7}});
  EXPECT_TRUE(single.IsDefined());
  EXPECT_FALSE(single.HasMarginMesh());
  // One point is its own mean, but it spans no plane, so the axis below is left alone.
  EXPECT_EQ(single.GetAnchor(), (Vec3f{5, 6, 7}));
  v = start;
  single.GetAxis(v);
  EXPECT_EQ(v, start);

  // A circle run counter-clockwise seen from +z has the axis +z; clockwise -z.
  for (bool ccw : {true, false}) {
    xMarginLine circle;
    circle.SetLinePoints(Circle(36, 3, 2, ccw));
    Vec3f axis{0, 0, 0};
    circle.GetAxis(axis);
    EXPECT_NEAR(axis[2], ccw ? 1.f : -1.f, 1e-6);
    EXPECT_NEAR(axis[0], 0.f, 1e-6);
    const Vec3f c = circle.GetAnchor();
    EXPECT_NEAR(c[0], 0.f, 1e-5);
    EXPECT_NEAR(c[2], 2.f, 1e-6);
  }
}

TEST(MarginLineRecord, TheToothsAnchorIsTheMeanOfItsDefinedLines) {
  xToothInfo tooth(3, 6, "g", 0);
  tooth.GetMarginLine(0)->SetLinePoints(Circle(12, 2, 4));
  tooth.GetMarginLine(1)->SetAnnotationOrigin(2, 0, 0);
  // This third line stays undefined and must not count. The circle gives (0, 0, 4) and the origin
  // (2, 0, 0), whose mean is (1, 0, 2); dividing by three would give x = 0.67 and z = 1.33.
  tooth.GetMarginLine(2);
  const Vec3f c = tooth.GetCenter();
  EXPECT_NEAR(c[0], 1.f, 1e-5);
  EXPECT_NEAR(c[2], 2.f, 1e-5);
}

TEST(MarginLineRecord, ANewRecordWritesMeshRadiusAndTransformOnlyAndReadsBackEqual) {
  xMarginLine line;
  QDomElement written;
  auto read = RoundTrip(line, &written);
  EXPECT_EQ(ChildTags(written), (QStringList{"MarginMesh", "Radii", "Transform"}));
  EXPECT_EQ(written.firstChildElement("Radii").attribute("Size"), "1");
  EXPECT_FALSE(read->IsDefined());
  EXPECT_FALSE(read->HasMarginMesh());
  EXPECT_EQ(read->GetRadius(), 0.f);
  EXPECT_TRUE(read->GetTransform()->GetMatrix()->IsIdentity());
}

TEST(MarginLineRecord, EveryFieldReadsBackAndADetectedLineLosesOnlyItsCell) {
  xMarginLine line;
  const std::vector<Vec3f> loop = Circle(1000, 4, 1);
  line.SetLinePoints(loop);
  vtkNew<vtkCellArray> polyline;
  // The cell is needed for the zero cell count after the read to mean anything: without it that
  // check would hold trivially.
  polyline->InsertNextCell(1000);
  for (vtkIdType i = 0; i < 1000; ++i) polyline->InsertCellPoint(i);
  line.GetLine()->SetLines(polyline);
  // The polydata takes its own reference to the points, so they outlive the temporary vtkNew.
  line.GetSeeds()->SetPoints(vtkNew<vtkPoints>());
  line.GetSeeds()->GetPoints()->InsertNextPoint(4, 0, 1);
  line.GetSeeds()->GetPoints()->InsertNextPoint(-4, 0, 1);
  line.SetMarginMeshPoints(Circle(10, 4, 1));
  line.SetRadius(2.5f);
  vtkNew<vtkTransform> placed;
  // Translation and rotation together give a matrix that is not symmetric, so rows swapped for
  // columns on the way through the record would show in the comparison element by element.
  placed->Translate(1, 2, 3);
  placed->RotateX(30);
  line.SetTransform(placed);
  line.SetAnnotationOrigin(7, 8, 9);

  QDomElement written;
  auto read = RoundTrip(line, &written);
  EXPECT_EQ(ChildTags(written),
            (QStringList{"MarginSeeds", "MarginLine", "MarginMesh", "Radii", "Transform", "AnnotationOrigin"}));
  EXPECT_EQ(written.firstChildElement("AnnotationOrigin").attribute("Size"), "3");
  EXPECT_EQ(read->GetLinePoints(), loop) << "the same points in the same order";
  EXPECT_EQ(read->GetLine()->GetNumberOfCells(), 0);
  EXPECT_EQ(read->GetSeeds()->GetNumberOfPoints(), 2);
  EXPECT_EQ(read->GetMarginMeshPoints(), line.GetMarginMeshPoints());
  EXPECT_EQ(read->GetRadius(), 2.5f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_DOUBLE_EQ(read->GetTransform()->GetMatrix()->GetElement(i, j), placed->GetMatrix()->GetElement(i, j));
  ASSERT_NE(read->GetAnnotationOrigin(), nullptr);
  // The line's own mean is (0, 0, 1), so this shows that an annotation origin takes precedence
  // over it.
  EXPECT_EQ(read->GetAnchor(), (Vec3f{7, 8, 9}));
}

TEST(MarginLineRecord, ALineOfTheEarlierFormReadsIntoLineAndMarginMesh) {
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArray(
      "<MarginLine><CurvePoints><Vec3><x>1</x><y>2</y><z>3</z></Vec3><Vec3><x>4</x><y>5</y><z>6</z></Vec3></CurvePoints>"
      "<MarginMeshPoints><Vec3><x>1</x><y>0</y><z>0</z></Vec3></MarginMeshPoints>"
      "<Direction><x>0</x><y>0</y><z>1</z></Direction>"
      "<AnnotationOrigin><x>7</x><y>8</y><z>9</z></AnnotationOrigin></MarginLine>")));
  xMarginLine line;
  // Direction stands in the element although nothing is checked for it: it must not make the read
  // fail.
  ASSERT_TRUE(xSerialize::ReadChildren(&line, doc.documentElement(), nullptr, false));
  EXPECT_EQ(line.GetLinePoints(), (std::vector<Vec3f>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(line.GetMarginMeshPoints(), (std::vector<Vec3f>{{1, 0, 0}}));
  EXPECT_EQ(line.GetAnchor(), (Vec3f{7, 8, 9}));
}

TEST(MarginLineRecord, DamagedElementsFailTheReadAndKeepWhatWasRead) {
  struct Case {
    const char* name;
    const char* xml;
  };
  // Each element opens with the same well-formed Radii and the damage comes after it, so the
  // radius tells whether an earlier value survives. In the short radius case the second Radii is
  // refused, and it must not overwrite the first.
  const Case cases[] = {
      {"mesh offset without a data file", "<MarginLine><Radii Size=\"1\">AAAgQA==</Radii><MarginMesh Size=\"1\">AAAAAAAAAAA=</MarginMesh></MarginLine>"},
      {"short radius", "<MarginLine><Radii Size=\"1\">AAAgQA==</Radii><Radii Size=\"1\">AA==</Radii></MarginLine>"},
      {"short origin", "<MarginLine><Radii Size=\"1\">AAAgQA==</Radii><AnnotationOrigin Size=\"3\">AAAgQA==</AnnotationOrigin></MarginLine>"},
      {"broken line mesh", "<MarginLine><Radii Size=\"1\">AAAgQA==</Radii><MarginLine><Points NumberOfPoints=\"5\"><Data Size=\"3\">AAAgQA==</Data></Points></MarginLine></MarginLine>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray(c.xml)));
    xMarginLine line;
    EXPECT_FALSE(xSerialize::ReadChildren(&line, doc.documentElement(), nullptr, false));
    EXPECT_EQ(line.GetRadius(), 2.5f) << "what came before stays";
    // This holds for the short origin too: a refused origin leaves none behind, not a partly
    // filled one.
    EXPECT_FALSE(line.GetAnnotationOrigin());
  }
}
