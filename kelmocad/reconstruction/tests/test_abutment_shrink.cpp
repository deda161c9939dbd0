// The abutment shrink: its plane stays within 30 degrees of the insertion axis and, once bounds
// are set, within them (unset bounds leave it where it is); the shrink of a capsule lies
// ShrinkValue inside it, flat under the plane only with Flat Top; without a volume or a document
// the work label keeps its body; the record keeps every value, volume, loop and point through a
// write and a read, exactly wide fields only, and the custom abutment reconstruction keeps its
// shrinks under their teeth.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "CapsuleShrinkFixture.h"
#include "RecordProjectIO.h"

#include "xAbutmentShrink.h"
#include "xCrownBottom.h"
#include "xCustomAbutmentReconstruction.h"
#include "xMeshLabel.h"
#include "xSaveProject.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// The plane's normal turned by tilt degrees (about z) away from the axis (-1, 0, 0), at origin.
void PlacePlane(xAbutmentShrink& shrink, double tilt, const double origin[3]) {
  // PostMultiply makes the turn come first and the shift last, so the plane's origin lands exactly
  // on the given point. In the default order the shift would be turned too: (1, 2, 3) at 45
  // degrees would end near (-0.707, 2.121, 3).
  vtkNew<vtkTransform> t;
  t->PostMultiply();
  t->RotateZ(tilt);
  t->Translate(origin);
  shrink.SetTransform(t, xAbutmentShrink::kPlaneTransform);
}

// The angle between the insertion axis and the plane's normal, in degrees from 0 to 180. It
// carries no sign, so it does not tell to which side the plane leans.
double Tilt(const xAbutmentShrink& shrink) {
  double u[3], v[3];
  shrink.GetAxisDirection(u);
  shrink.GetPlaneNormal(v);
  return vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(u, v));
}

// The axis points along -X, so the smallest x is the end of the body that the plane can cut off.
double WorkMeshMinX(const xAbutmentShrink& shrink) {
  double b[6];
  shrink.GetWorkMesh()->GetBounds(b);
  return b[0];
}

}  // namespace

// 20 and 0 lie within the limit and must stay as they are; 45 and 120 come back to 30. At 180 the
// normal is opposite to the axis, where their cross product is zero and gives no direction to turn
// in, yet the result must still be 30. No bounds are set, so the origin has no reason to move.
TEST(AbutmentShrink, ThePlaneLeansAtMostThirtyDegreesAboutItsOrigin) {
  const double origin[3] = {1, 2, 3};
  struct Case {
    double tilt, expected;
  };
  for (const Case c : {Case{45, 30}, Case{20, 20}, Case{0, 0}, Case{120, 30}, Case{180, 30}}) {
    SCOPED_TRACE(c.tilt);
    xAbutmentShrink shrink;
    PlacePlane(shrink, c.tilt, origin);
    shrink.ConstrainPlane();
    EXPECT_NEAR(Tilt(shrink), c.expected, 1e-9);
    double o[3];
    shrink.GetPlaneOrigin(o);
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(o, origin)), 0.0, 1e-9) << "turned about its origin";
  }
}

// The bounds are meant in the label's own frame, while the plane's origin is given in the world.
// The frame is shifted by 10 to keep the two apart: local 3 with bounds -2 to 1 is held at 1,
// which is 11 in the world, and local -5 is held at -2, which is 8.
TEST(AbutmentShrink, ThePlaneOriginStaysInsideItsBoundsAndUnsetBoundsMoveNothing) {
  struct Case {
    double localX;
    bool bounded;
    double expectedLocalX;
  };
  for (const Case c : {Case{0.5, true, 0.5}, Case{3, true, 1}, Case{-5, true, -2}, Case{40, false, 40}}) {
    SCOPED_TRACE(c.localX);
    xAbutmentShrink shrink;
    vtkNew<vtkTransform> frame;
    frame->Translate(10, 0, 0);
    shrink.SetTransform(frame, 0);
    if (c.bounded) shrink.SetXBoundaries(-2, 1);
    const double origin[3] = {10 + c.localX, 1, 1};
    PlacePlane(shrink, 10, origin);
    shrink.ConstrainPlane();
    double o[3];
    shrink.GetPlaneOrigin(o);
    EXPECT_NEAR(o[0], 10 + c.expectedLocalX, 1e-9);
    EXPECT_NEAR(o[1], 1, 1e-9);
    // A lean of 10 degrees is within the limit, so holding the origin must not turn the plane.
    EXPECT_NEAR(Tilt(shrink), 10, 1e-9);
  }
}

// Three shrinks of one volume: Flat Top off with the plane through the body, off with the plane
// elsewhere, then on with the plane back at its first place.
TEST(AbutmentShrink, TheShrinkOfACapsuleLiesShrinkValueInsideAndFlatUnderThePlaneOnlyWithFlatTop) {
  vltest::App();
  CADRuntimeFixture runtime;
  xAbutmentShrink shrink;
  capsule::FillVolume(shrink.GetShrinkVolume());
  AbutmentShrinkValues values;
  values.ShrinkValue = 0.8f;
  values.TopRadius = 0.5f;
  // The plane at local x = -2, its normal the axis: the part beyond it (x < -2) goes.
  const double at[3] = {-2, 0, 0};
  PlacePlane(shrink, 0, at);
  ASSERT_TRUE(shrink.ApplyShrink(values));
  vtkPolyData* mesh = shrink.GetWorkMesh();
  // Without this an empty mesh would pass the loop below, which would then check no point at all.
  ASSERT_GT(mesh->GetNumberOfPolys(), 100);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    ASSERT_NEAR(capsule::Distance(mesh->GetPoint(i)), -0.8, 0.08) << "point " << i;
  // The plane at x = -2 is already in place, but Flat Top is off, so the body still reaches to its
  // rounded end, 0.8 short of the capsule's own.
  EXPECT_NEAR(WorkMeshMinX(shrink), -(capsule::kHalf + capsule::kRadius - 0.8), 0.08);
  EXPECT_FALSE(shrink.GetWorkLabel()->GetProtectionMask().empty());

  // A deep copy, because mesh is read again after the next shrink; a second pointer to the same
  // data would compare the count with itself.
  vtkNew<vtkPolyData> unflattened;
  unflattened->DeepCopy(mesh);
  const double elsewhere[3] = {3, 1, 0};
  PlacePlane(shrink, 25, elsewhere);
  ASSERT_TRUE(shrink.ApplyShrink(values));
  EXPECT_EQ(mesh->GetNumberOfPoints(), unflattened->GetNumberOfPoints()) << "without Flat Top the plane is ignored";

  PlacePlane(shrink, 0, at);
  values.FlatTop = true;
  ASSERT_TRUE(shrink.ApplyShrink(values));
  EXPECT_TRUE(shrink.IsFlatTop());
  EXPECT_NEAR(WorkMeshMinX(shrink), -2.0, 0.1) << "cut flat at the plane";
  int onPlane = 0;
  // Every point must stay above -2.1, and those below -1.95 are counted as lying on the cut. A
  // rounded tip that just touched the plane would bring only a few points into that thin layer.
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    ASSERT_GE(p[0], -2.1);
    if (p[0] < -1.95) ++onPlane;
  }
  EXPECT_GT(onPlane, 20) << "a flat face, not a point";
}

// Three ways to fail: no document, no volume, and a shrink deeper than the body. Each must return
// false and leave the label's triangle with its three points.
TEST(AbutmentShrink, WithoutVolumeOrDocumentTheWorkLabelKeepsItsBody) {
  vltest::App();
  xAbutmentShrink shrink;
  vtkNew<vtkPolyData> body;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(0, 1, 0);
  body->SetPoints(points);
  vtkNew<vtkCellArray> tri;
  const vtkIdType ids[3] = {0, 1, 2};
  tri->InsertNextCell(3, ids);
  body->SetPolys(tri);
  shrink.GetWorkLabel()->SetMesh(body, false);
  capsule::FillVolume(shrink.GetShrinkVolume());
  EXPECT_FALSE(shrink.ApplyShrink({})) << "no document";
  EXPECT_EQ(shrink.GetWorkMesh()->GetNumberOfPoints(), 3);

  // Made only here, since the first attempt above has to run without a document. From this point
  // on a failure must have another cause.
  CADRuntimeFixture runtime;
  xAbutmentShrink empty;
  empty.GetWorkLabel()->SetMesh(body, false);
  EXPECT_FALSE(empty.ApplyShrink({})) << "no volume";
  AbutmentShrinkValues tooDeep;
  tooDeep.ShrinkValue = 10;
  EXPECT_FALSE(shrink.ApplyShrink(tooDeep)) << "nothing is left";
  for (xAbutmentShrink* s : {&shrink, &empty}) EXPECT_EQ(s->GetWorkMesh()->GetNumberOfPoints(), 3);
}

namespace {

// Gives a shrink a value for each part of the record that ApplyShrink does not supply itself. Both
// volumes get the same content, which lets the test compare either of them with the shrink volume.
void FillRecord(xAbutmentShrink& shrink) {
  shrink.SetXBoundaries(-3.5f, 2.25f);
  capsule::FillVolume(shrink.GetShrinkVolume());
  capsule::FillVolume(shrink.GetCutVolume());
  shrink.SetScrewAccessId(17);
  const double o[3] = {-1.5, 0.25, 0.5};
  PlacePlane(shrink, 12.5, o);
  vtkNew<vtkPoints> loop;
  // Steps of 0.785, about a quarter of pi, spread eight points once round a circle of radius 3 in
  // the plane x = 4.
  for (int k = 0; k < 8; ++k) loop->InsertNextPoint(4, 3 * std::cos(k * 0.785), 3 * std::sin(k * 0.785));
  vtkPolyData* edges = shrink.GetBottomBoundaryEdges();
  edges->SetPoints(loop);
  vtkNew<vtkCellArray> line;
  // The cell is announced with nine ids and exactly nine must follow. The last, 8 % 8 = 0, returns
  // to the first point, so the loop is closed with eight points and one line.
  line->InsertNextCell(9);
  for (int k = 0; k <= 8; ++k) line->InsertCellPoint(k % 8);
  edges->SetLines(line);
}

}  // namespace

TEST(AbutmentShrink, TheRecordKeepsValuesVolumesLoopPlaneAndPoints) {
  vltest::App();
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  xAbutmentShrink shrink;
  FillRecord(shrink);
  const AbutmentShrinkValues v{1.25f, 7.5f, 0.35f, 0.2f, true};
  ASSERT_TRUE(shrink.ApplyShrink(v));
  // Has to come after ApplyShrink, which fills these points itself and would overwrite them. The
  // known points (k, k / 2, -k) replace them; the last is (11, 5.5, -11).
  shrink.GetDeformationPoints()->Reset();
  for (int k = 0; k < 12; ++k) shrink.GetDeformationPoints()->InsertNextPoint(k, 0.5 * k, -k);
  const SavedRecord saved = SaveRecord(shrink, folder.path());
  EXPECT_TRUE(saved.xml.contains("<AbutmentShrink>"));

  xAbutmentShrink read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  const AbutmentShrinkValues r = read.GetParams();
  EXPECT_EQ(r.ShrinkValue, v.ShrinkValue);
  EXPECT_EQ(r.ShrinkAngle, v.ShrinkAngle);
  EXPECT_EQ(r.BottomRadius, v.BottomRadius);
  EXPECT_EQ(r.TopRadius, v.TopRadius);
  EXPECT_TRUE(r.FlatTop);
  // The first argument of SetXBoundaries comes back as the maximum and the second as the minimum,
  // here -3.5 and 2.25. The maximum is therefore the smaller number, and swapping the two to look
  // natural would break this.
  EXPECT_EQ(read.GetMaxXBoundary(), -3.5f);
  EXPECT_EQ(read.GetMinXBoundary(), 2.25f);
  EXPECT_EQ(read.GetScrewAccessId(), 17);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(read.GetTransform(1)->GetMatrix()->GetElement(i / 4, i % 4),
              shrink.GetTransform(1)->GetMatrix()->GetElement(i / 4, i % 4));
  // The number of points and one voxel stand for the whole volume. The cut volume is compared with
  // the shrink volume too, as both were filled alike.
  for (vtkImageData* image : {read.GetShrinkVolume(), read.GetCutVolume()}) {
    ASSERT_EQ(image->GetNumberOfPoints(), shrink.GetShrinkVolume()->GetNumberOfPoints());
    EXPECT_EQ(image->GetPointData()->GetScalars()->GetTuple1(1234),
              shrink.GetShrinkVolume()->GetPointData()->GetScalars()->GetTuple1(1234));
  }
  EXPECT_EQ(read.GetBottomBoundaryEdges()->GetNumberOfPoints(), 8);
  EXPECT_EQ(read.GetBottomBoundaryEdges()->GetNumberOfLines(), 1);
  ASSERT_EQ(read.GetDeformationPoints()->GetNumberOfPoints(), 12);
  EXPECT_EQ(read.GetDeformationPoints()->GetPoint(11)[1], 5.5);
  EXPECT_EQ(SaveRecord(read, folder.path()).xml, saved.xml) << "a second save is the same";
}

TEST(AbutmentShrink, FieldsOfAnotherWidthFailTheRead) {
  vltest::App();
  QTemporaryDir folder;
  xAbutmentShrink shrink;
  SavedRecord saved = SaveRecord(shrink, folder.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  for (const char* key : {"FlatTop", "ShrinkValue", "MinXBoundary"}) {
    SCOPED_TRACE(key);
    // A deep copy for each key, so that one field alone is damaged. In a shared document the first
    // damaged field would go on failing the read and hide whether the later ones are checked.
    QDomDocument copy = doc.cloneNode(true).toDocument();
    // The document's root holds the record, and the record holds the field.
    QDomElement e = copy.documentElement().firstChildElement().firstChildElement(key);
    ASSERT_FALSE(e.isNull());
    // Eight bytes where one value of the field's own width belongs.
    e.firstChild().setNodeValue(QString::fromLatin1(QByteArray(8, '\1').toBase64()));
    xAbutmentShrink read;
    EXPECT_FALSE(LoadRecord({copy.toByteArray(), saved.data}, folder.path(), read));
  }
}

// Follows the shrinks from a hand-made list through reading, linking to the crown bottoms and
// writing again.
TEST(AbutmentShrink, TheCustomAbutmentReconstructionKeepsItsShrinksUnderTheirTeethOnTheirBottoms) {
  vltest::App();
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  xCustomAbutmentReconstruction reconstruction;
  EXPECT_TRUE(reconstruction.GetAbutmentShrinks().empty());
  xSaveProject project(folder.path(), "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Reconstructions");
  doc.appendChild(root);
  QDomElement element = reconstruction.WriteData(doc, root, &project);
  EXPECT_TRUE(element.firstChildElement("AbutmentShrinks").isNull()) << "none written without shrinks";
  QDomElement holder = doc.createElement("AbutmentShrinks");
  element.appendChild(holder);
  // Written with 21 first, so the ascending order found after the read cannot come from the order
  // in the document. The second boundary is the tooth's number, which later tells which shrink is
  // which.
  for (int tooth : {21, 11}) {
    xAbutmentShrink shrink;
    shrink.SetXBoundaries(-tooth, tooth);
    shrink.WriteData(doc, holder, &project).setAttribute("Key", tooth);
  }
  // The project's data is taken only after the shrinks were written with that project, so that it
  // includes what they added.
  const SavedRecord saved{doc.toByteArray(), project.GetData()};

  xCustomAbutmentReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  const std::vector<xAbutmentShrink*> shrinks = read.GetAbutmentShrinks();
  ASSERT_EQ(shrinks.size(), 2u);
  EXPECT_EQ(shrinks[0]->GetMinXBoundary(), 11.f) << "ascending tooth";
  EXPECT_EQ(shrinks[1]->GetMinXBoundary(), 21.f);
  // The link-up stands each shrink on its tooth's crown bottom, or on none.
  xToothInfo tooth(QString("11"), "{lib}", 0);
  // The id has to equal the key of the crown bottom and of the shrink, as the link is made by
  // tooth number.
  tooth.SetId(11);
  read.CrownBottoms[11] = std::make_shared<xCrownBottom>(&tooth);
  read.AfterRead(nullptr);
  EXPECT_EQ(shrinks[0]->GetBottom(), read.CrownBottoms[11].get());
  EXPECT_EQ(shrinks[1]->GetBottom(), nullptr) << "tooth 21 has no bottom";

  const SavedRecord again = SaveRecord(read, folder.path());
  QDomDocument written;
  ASSERT_TRUE(written.setContent(again.xml));
  const QDomElement list = written.documentElement().firstChildElement().firstChildElement("AbutmentShrinks");
  ASSERT_FALSE(list.isNull());
  EXPECT_EQ(list.attribute("Count"), "2");
  // The list read as 21, 11 is written back with 11 first.
  EXPECT_EQ(list.firstChildElement("AbutmentShrink").attribute("Key"), "11");
}

TEST(AbutmentShrink, TheResultLabelNeedsTheMergedCrownAndTheScrewAccessAndIsMadeOutsideTheDocument) {
  vltest::App();
  CADRuntimeFixture runtime;
  // Declared before the shrink that refers to it, so it is destroyed after it.
  xCrownBottom bottom(nullptr, 0.05f);
  xAbutmentShrink shrink(&bottom, nullptr);
  capsule::FillVolume(shrink.GetShrinkVolume());
  vtkNew<vtkTransform> frame;
  frame->Translate(10, 0, 0);
  shrink.SetTransform(frame, 0);
  ASSERT_TRUE(shrink.ApplyShrink({}));
  EXPECT_EQ(shrink.CreateResultLabel(), nullptr) << "no merged crown, no screw access";

  vtkNew<vtkPolyData> crown;
  crown->DeepCopy(shrink.GetWorkMesh());
  auto merged = std::make_shared<xMeshLabel>(QString("merged"), 5, 40, crown, false);
  auto screw = std::make_shared<xMeshLabel>(QString("screw"), 63, 41, crown, false);
  // A direction of length 1, since 0.36 + 0.64 = 1, and unlike the coordinate axes, so that
  // finding 0.6 in the result shows it came from the screw access.
  const double up[3] = {0, 0.6, 0.8};
  screw->SetUndercutDir(up);
  runtime.document->GetObjects() = {merged, screw};
  // The ids 40 and 41 are those of the two labels just put into the document. They are given one
  // at a time, so the null in between shows that the merged crown alone is not enough.
  bottom.SetMergedId(40);
  EXPECT_EQ(shrink.CreateResultLabel(), nullptr) << "no screw access yet";
  shrink.SetScrewAccessId(41);
  const std::shared_ptr<xMeshLabel> result = shrink.CreateResultLabel();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetKind(), xAbutmentBase::kShrinkedKind);
  EXPECT_NE(result->GetId(), 40);
  EXPECT_EQ(runtime.document->GetObjects().size(), 2u) << "the caller adds it";
  double dir[3];
  result->GetUndercutDir(dir);
  EXPECT_NEAR(dir[1], 0.6, 1e-9);
  vtkNew<vtkPolyData> world;
  result->GetWorldMesh(world);
  double b[6];
  world->GetBounds(b);
  // The capsule is centred on x = 0 in its own frame, and transform 0 shifts it by 10, so the
  // middle of the world mesh must be near 10.
  EXPECT_NEAR(0.5 * (b[0] + b[1]), 10, 0.1) << "the work mesh in the world";
  EXPECT_EQ(shrink.GetShrinkedMesh()->GetNumberOfPoints(), world->GetNumberOfPoints());
}

// The profile corners: one point per plane, each on its plane through the body's centre (the
// planes 30 degrees apart about the axis, local -X), at the rim of the flat top.
TEST(AbutmentShrink, TheShrinkFindsOneProfileCornerPerPlaneOnItsSurface) {
  vltest::App();
  CADRuntimeFixture runtime;
  xAbutmentShrink shrink;
  capsule::FillVolume(shrink.GetShrinkVolume());
  const double at[3] = {-2, 0, 0};
  PlacePlane(shrink, 0, at);
  AbutmentShrinkValues values;
  values.FlatTop = true;
  ASSERT_TRUE(shrink.ApplyShrink(values));
  // Filled by ApplyShrink itself; nothing else in this test sets them.
  vtkPoints* corners = shrink.GetDeformationPoints();
  ASSERT_EQ(corners->GetNumberOfPoints(), 12);
  double b[6], m[3];
  shrink.GetWorkMesh()->GetBounds(b);
  // The middle of the bounding box stands for the body's centre, through which the planes pass.
  for (int k = 0; k < 3; ++k) m[k] = 0.5 * (b[2 * k] + b[2 * k + 1]);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    double p[3];
    corners->GetPoint(k, p);
    // The sharpest bend of a flat-topped capsule is the rim of its flat top (x = -2, rounded).
    EXPECT_NEAR(p[0], -1.8, 0.25);
    EXPECT_NEAR(std::hypot(p[1], p[2]), 2.0, 0.25);
    // Plane k's normal (cos a, sin a, 0) in the turned frame is (0, sin a, cos a) here.
    const double a = vtkMath::RadiansFromDegrees(30.0 * k);
    EXPECT_NEAR((p[1] - m[1]) * std::sin(a) + (p[2] - m[2]) * std::cos(a), 0, 0.3);
  }
}
