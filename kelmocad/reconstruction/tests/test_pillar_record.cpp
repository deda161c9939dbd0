// The pillar's and spacer's values, transforms and records: the inner radius kept below the
// outer one, the slot's total transform (the slot follows SlotTransform, the body does not), the
// inclination, and the records with every key coming back (older records included), the tube
// boundary curve through the project's data file among them.
#include "xLoadProject.h"
#include "xPillar.h"
#include "xSaveProject.h"
#include "xSpacer.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPoints.h>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// Writes a record with no project behind it, so data meant for the project's data file is left
// out. Needs an empty document, since a QDomDocument holds a single root element. The returned
// element still belongs to the caller's document.
QDomElement Write(xSerialize& record, QDomDocument& doc) {
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  return record.WriteData(doc, root, nullptr);
}

// Starts from an inner radius wider than the outer one: 1.8 against 1.5 is brought down to 1.5 -
// 0.1 = 1.4. The body pointer is taken before SetParams and compared after it, so holders of that
// pointer see the rebuilt mesh without asking again.
TEST(PillarRecord, SetParamsKeepsTheWallAndRebuildsInPlace) {
  xPillar pillar(nullptr, true);
  vtkPolyData* body = pillar.GetBodyMeshData();
  const vtkIdType before = body->GetNumberOfPoints();
  ASSERT_GT(before, 0);
  double bounds[6];
  xPillarParameters p;
  p.PillarOuterRadii = 1.5f;
  p.PillarInnerRadii = 1.8f;
  p.PillarHeight = 3.0f;
  pillar.SetParams(p);
  EXPECT_FLOAT_EQ(pillar.GetParams().PillarInnerRadii, 1.4f) << "at least 0.1 below the outer radius";
  EXPECT_EQ(pillar.GetBodyMeshData(), body) << "the same data object, rebuilt";
  body->GetBounds(bounds);
  // VTK orders bounds as x min, x max, y min, y max, z min, z max. Index 1 is therefore the outer
  // radius around the z axis, and index 5 the top, at offset plus height.
  EXPECT_NEAR(bounds[1], 1.5, 1e-4);
  EXPECT_NEAR(bounds[5], p.PillarOffset + 3.0, 1e-4);
  // The local struct still holds 1.8, because the clamped value lives in the pillar. With 1.0 the
  // wall is 0.5 thick, above the 0.1 minimum, so the value passes through unchanged.
  p.PillarInnerRadii = 1.0f;
  pillar.SetParams(p);
  EXPECT_FLOAT_EQ(pillar.GetParams().PillarInnerRadii, 1.0f) << "a thick enough wall is kept";
}

// The total transform applies CustomTransform, then Transform, then SlotTransform.
TEST(PillarRecord, AnOffsetWidensTheChannelAndAnAxialShiftLiftsIt) {
  // The channel's extent along the axis and its radius, in the pillar frame, for each kind.
  const auto extent = [](const xPillar& pillar, double& bottom, double& top, double& radius) {
    vtkNew<vtkPolyData> slot;
    pillar.GetSlotMesh(slot);
    double b[6];
    slot->GetBounds(b);
    bottom = b[4];
    top = b[5];
    radius = b[1];
  };
  for (bool inclined : {false, true}) {
    SCOPED_TRACE(inclined ? "inclined" : "straight");
    // A fresh pillar for each kind, so the baseline measured below carries no offset or shift from
    // the other pass.
    xPillar pillar(nullptr, true);
    xPillarParameters params = pillar.GetParams();
    params.Inclined = inclined;
    pillar.SetParams(params);
    double bottom0, top0, radius0;
    extent(pillar, bottom0, top0, radius0);
    // For offset 0.1 and shift 0.5 the straight channel's bottom rises by 0.5, its top by 0.6, and
    // its radius grows by 0.1. The inclined one's bottom rises by 0.5 - 0.1 = 0.4. The other rows
    // take each argument alone, one of them with a downward shift.
    const struct {
      float offset, shift;
    } cases[] = {{0.1f, 0.5f}, {0.f, 0.5f}, {0.2f, 0.f}, {0.f, -1.f}};
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.offset << " " << c.shift);
      // There is no reset between the cases, yet all are measured against the same baseline, so a
      // call has to replace the previous offset and shift. If they added up, the second case would
      // lift the top by 0.6 + 0.5 = 1.1 instead of 0.5.
      pillar.ApplyOffset(c.offset, c.shift);
      double bottom, top, radius;
      extent(pillar, bottom, top, radius);
      // The whole channel is lifted; the inclined one's round bottom reaches down by its grown radius.
      EXPECT_NEAR(bottom - bottom0, inclined ? c.shift - c.offset : c.shift, 1e-5);
      EXPECT_NEAR(top - top0, c.shift + c.offset, 1e-4) << "and both are that much longer at their top";
      EXPECT_NEAR(radius - radius0, c.offset, 1e-4);
      EXPECT_EQ(pillar.GetParams().SlotHeight, params.SlotHeight) << "the values stay as designed";
    }
    // Zero for both arguments is the way back to the designed channel. The tolerance is tighter
    // here because the same geometry is built again.
    pillar.ApplyOffset(0.f, 0.f);
    double bottom, top, radius;
    extent(pillar, bottom, top, radius);
    EXPECT_NEAR(top, top0, 1e-6);
    EXPECT_NEAR(radius, radius0, 1e-6);
  }
}

TEST(PillarRecord, TheSlotFollowsItsTransformTheBodyDoesNot) {
  xPillar pillar(nullptr, true);
  // A vtkTransform premultiplies by default, so the later Translate acts before the rotation. The
  // shift runs along x, which a turn about x leaves alone, and the origin lands at x = 5.
  pillar.GetTransform()->RotateX(90);  // the axis becomes -y
  pillar.GetTransform()->Translate(5, 0, 0);
  // Applied last, after the pillar's own placement, so this moves the slot along world z. Applied
  // first, it would run along the turned axis and shift the slot to y = -2.
  pillar.GetSlotTransform()->Translate(0, 0, 2);
  const double zero[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  double origin[3], top[3], axis[3];
  pillar.GetTotalTransform()->TransformPoint(zero, origin);
  // The difference of the two transformed points gives the direction of the slot's axis, as the
  // translations cancel out.
  pillar.GetTotalTransform()->TransformPoint(up, top);
  EXPECT_NEAR(origin[0], 5, 1e-9);
  EXPECT_NEAR(origin[2], 2, 1e-9) << "moved by exactly the world offset";
  EXPECT_NEAR(top[1] - origin[1], -1, 1e-9);
  pillar.GetAxis(axis);
  EXPECT_NEAR(axis[1], -1, 1e-9);
  double body[3];
  pillar.GetTransform()->TransformPoint(zero, body);
  EXPECT_NEAR(body[2], 0, 1e-9) << "the body keeps its place";

  xPillarParameters p;
  // A tilt of 90 degrees puts the slot's axis at a right angle to the pillar's -y axis, so its y
  // part vanishes. The absolute value below accepts a lean towards either end of world z.
  p.Inclined = true;
  p.InclinedInclination = 90.0f;
  pillar.SetParams(p);
  pillar.GetTotalTransform()->TransformPoint(up, top);
  pillar.GetTotalTransform()->TransformPoint(zero, origin);
  EXPECT_NEAR(top[1] - origin[1], 0, 1e-9) << "the inclined slot is tilted off the axis";
  EXPECT_NEAR(std::abs(top[2] - origin[2]), 1, 1e-9);
  EXPECT_NEAR(origin[2], 2, 1e-9) << "about the slot origin";
  p.Inclined = false;
  pillar.SetParams(p);
  // Switching the inclination off has to clear the tilt left by the previous SetParams, or a
  // straight slot would go on leaning.
  EXPECT_TRUE(pillar.GetCustomTransform()->GetMatrix()->IsIdentity());
}

TEST(PillarRecord, EveryKeyComesBack) {
  xPillar pillar(nullptr, false);
  xPillarParameters p;
  p.PillarOffset = 0.7f;
  p.SlotRadii = 0.8f;
  p.SlotHeight = 12.0f;
  p.Inclined = true;
  p.InclinedTopRadii = 1.1f;
  p.InclinedTopHeight = 9.0f;
  p.InclinedTransitionHeight = 1.5f;
  p.InclinedBottomHeight = 2.5f;
  p.InclinedBottomRadii = 1.6f;
  p.InclinedRotation = -40.0f;
  p.InclinedInclination = 15.0f;
  pillar.SetParams(p);
  pillar.GetSlotTransform()->Translate(0.5, -1, 3);
  QDomDocument doc;
  const QDomElement element = Write(pillar, doc);

  // The reader is built with the opposite pillar flag from the writer, so the false expected below
  // can come from the record alone.
  xPillar read(nullptr, true);
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, nullptr, true));
  const xPillarParameters& r = read.GetParams();
  EXPECT_FLOAT_EQ(r.PillarOffset, 0.7f);
  EXPECT_FLOAT_EQ(r.SlotRadii, 0.8f);
  EXPECT_FLOAT_EQ(r.SlotHeight, 12.0f);
  EXPECT_TRUE(r.Inclined);
  EXPECT_FLOAT_EQ(r.InclinedTopRadii, 1.1f);
  EXPECT_FLOAT_EQ(r.InclinedTopHeight, 9.0f);
  EXPECT_FLOAT_EQ(r.InclinedTransitionHeight, 1.5f);
  EXPECT_FLOAT_EQ(r.InclinedBottomHeight, 2.5f);
  EXPECT_FLOAT_EQ(r.InclinedBottomRadii, 1.6f);
  EXPECT_FLOAT_EQ(r.InclinedRotation, -40.0f);
  EXPECT_FLOAT_EQ(r.InclinedInclination, 15.0f);
  EXPECT_FALSE(read.IsPillar());
  EXPECT_DOUBLE_EQ(read.GetSlotTransform()->GetMatrix()->GetElement(2, 3), 3.0);
  EXPECT_FALSE(read.GetCustomTransform()->GetMatrix()->IsIdentity()) << "rebuilt after reading";

  // An older record: no slot keys; its channel was cut with the inner radius.
  QDomElement old = element.cloneNode(true).toElement();
  // Works on a deep clone because QDomElement copies share their node: removing keys from a plain
  // copy would strip the first record too.
  for (const char* key : {"SlotRadii", "SlotHeight", "Pillar", "SlotTransform"})
    old.removeChild(old.firstChildElement(key));
  // A new reader, so the values read above cannot stand in for the missing keys. The inner radius
  // was not changed before writing, which is why the slot radius is expected to equal its default.
  xPillar older(nullptr, true);
  ASSERT_TRUE(xSerialize::ReadChildren(&older, old, nullptr, true));
  EXPECT_FLOAT_EQ(older.GetParams().SlotRadii, xPillarParameters().PillarInnerRadii);
  EXPECT_TRUE(older.IsPillar());
  EXPECT_TRUE(older.GetSlotTransform()->GetMatrix()->IsIdentity());
}

TEST(PillarRecord, TheTubeBoundaryCurveComesBackThroughTheDataFileAndSurvivesRebuilds) {
  xPillar pillar(nullptr, true);
  EXPECT_EQ(pillar.GetTubeBoundaryCurve()->GetNumberOfPoints(), 0) << "a new pillar has no curve";
  // A closed square loop, one line cell, as the tube's cut leaves it.
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> lines;
  const double loop[4][3] = {{1.4, 0, 5.1}, {0, 1.4, 5.2}, {-1.4, 0, 5.1}, {0, -1.4, 5.0}};
  // Five ids over four points: the cell runs 0, 1, 2, 3 and then 0 again. The repeated first id
  // closes the loop without a duplicate point.
  lines->InsertNextCell(5);
  for (const auto& p : loop) lines->InsertCellPoint(points->InsertNextPoint(p));
  lines->InsertCellPoint(0);
  pillar.GetTubeBoundaryCurve()->SetPoints(points);
  pillar.GetTubeBoundaryCurve()->SetLines(lines);
  // Changes the offset and then sets the parameters again, two calls that rebuild the pillar. The
  // curve is not derived from the parameters, so a rebuild that cleared it could not bring it
  // back.
  pillar.ApplyOffset(0.2f);
  pillar.SetParams(pillar.GetParams());
  ASSERT_EQ(pillar.GetTubeBoundaryCurve()->GetNumberOfPoints(), 4) << "rebuilding keeps the curve";

  QTemporaryDir dir;
  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  const QDomElement element = pillar.WriteData(doc, root, &save);
  ASSERT_FALSE(element.firstChildElement("TubeBoundaryCurve").isNull());
  EXPECT_TRUE(element.lastChildElement().tagName() == "TubeBoundaryCurve") << "the last child";
  xLoadProject load(dir.path(), "p", 3);
  // The saved bytes are handed straight to the loader, so the record's offsets refer to the very
  // buffer the curve was written into.
  load.SetDataBytes(save.GetData());
  xPillar read(nullptr, true);
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, &load, true));
  vtkPolyData* curve = read.GetTubeBoundaryCurve();
  ASSERT_EQ(curve->GetNumberOfPoints(), 4);
  ASSERT_EQ(curve->GetNumberOfLines(), 1);
  for (vtkIdType i = 0; i < 4; ++i) {
    double p[3];
    curve->GetPoint(i, p);
    // Compared as floats because vtkPoints stores single precision by default, so 5.1 does not
    // come back as the same double.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(float(p[k]), float(loop[i][k]));
  }
  vtkNew<vtkIdList> ids;
  curve->GetLines()->InitTraversal();
  curve->GetLines()->GetNextCell(ids);
  EXPECT_EQ(ids->GetNumberOfIds(), 5);
  EXPECT_EQ(ids->GetId(4), 0) << "still closed";

  // An offset past the data file fails the record and leaves the curve alone; a record written
  // without a project has no curve key, and an empty curve comes back empty.
  QDomElement damaged = element.cloneNode(true).toElement();
  // The key's text is the base64 form of an 8-byte offset into the data. This one lies 1000 bytes
  // beyond the saver's current offset.
  const std::int64_t past = save.GetDataOffset() + 1000;
  damaged.firstChildElement("TubeBoundaryCurve").firstChild().setNodeValue(
      QByteArray(reinterpret_cast<const char*>(&past), 8).toBase64());
  // Read into the pillar that already holds the four-point curve, to show that a failed read does
  // not clear or half replace it.
  EXPECT_FALSE(xSerialize::ReadChildren(&read, damaged, &load, true));
  EXPECT_EQ(read.GetTubeBoundaryCurve()->GetNumberOfPoints(), 4);
  QDomDocument plainDoc;
  EXPECT_TRUE(Write(pillar, plainDoc).firstChildElement("TubeBoundaryCurve").isNull());
  read.ClearTubeBoundaryCurve();
  EXPECT_EQ(read.GetTubeBoundaryCurve()->GetNumberOfPoints(), 0);
  QDomDocument emptyDoc;
  QDomElement emptyRoot = emptyDoc.createElement("Root");
  emptyDoc.appendChild(emptyRoot);
  xSaveProject emptySave(dir.path(), "q", 3);
  // An empty curve is written with a project this time, so this covers the stored empty case and
  // not the absent key.
  const QDomElement emptyElement = read.WriteData(emptyDoc, emptyRoot, &emptySave);
  xLoadProject emptyLoad(dir.path(), "q", 3);
  emptyLoad.SetDataBytes(emptySave.GetData());
  xPillar emptyRead(nullptr, true);
  ASSERT_TRUE(xSerialize::ReadChildren(&emptyRead, emptyElement, &emptyLoad, true));
  EXPECT_EQ(emptyRead.GetTubeBoundaryCurve()->GetNumberOfPoints(), 0);
}

TEST(PillarRecord, SpacerKeepsItsNineValues) {
  xSpacer spacer(nullptr);
  xSpacerParameters s;
  s.BottomIntRadii = 2.1f;
  s.BottomExtRoundness = 0.1f;
  s.BottomIntRoundness = 0.15f;
  s.BottomExtension = 0.3f;
  s.Height = 4.0f;
  spacer.SetParams(s);
  double bounds[6];
  // Top of the mesh: the bottom offset plus the height of 4.0. The same bound is checked on the
  // spacer that was read, whose mesh must be rebuilt from the values that came in.
  spacer.GetMeshData()->GetBounds(bounds);
  EXPECT_NEAR(bounds[5], s.BottomOffset + 4.0, 1e-4) << "the kept mesh follows";
  QDomDocument doc;
  const QDomElement element = Write(spacer, doc);
  xSpacer read(nullptr);
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, nullptr, true));
  EXPECT_FLOAT_EQ(read.GetParams().BottomIntRadii, 2.1f);
  EXPECT_FLOAT_EQ(read.GetParams().BottomExtRoundness, 0.1f);
  EXPECT_FLOAT_EQ(read.GetParams().BottomIntRoundness, 0.15f);
  EXPECT_FLOAT_EQ(read.GetParams().BottomExtension, 0.3f);
  read.GetMeshData()->GetBounds(bounds);
  EXPECT_NEAR(bounds[5], s.BottomOffset + 4.0, 1e-4);
}

// The children's names in the order an element holds them.
QStringList ChildNames(const QDomElement& element) {
  QStringList names;
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) names << c.tagName();
  return names;
}

TEST(PillarRecord, RecordsWriteTheirKeysInOrderAndReadThemInsideAnyOtherElement) {
  xPillar pillar(nullptr, true);
  xPillarParameters p;
  p.PillarHeight = 3.5f;
  p.InclinedRotation = 20.0f;
  pillar.SetParams(p);
  pillar.GetSlotTransform()->Translate(0, 0.5, 0);
  QDomDocument doc;
  const QDomElement element = Write(pillar, doc);
  // The whole list is compared, so an added, missing or moved key fails. TubeBoundaryCurve is
  // absent because this record is written without a project.
  EXPECT_EQ(ChildNames(element),
            QStringList({"Pillar", "PillarOffset", "PillarHeight", "PillarInnerRadii", "PillarOuterRadii",
                         "PillarTopRoundness", "SlotRadii", "SlotHeight", "Transform", "CustomTransform",
                         "SlotTransform", "Inclined", "InclinedTopRadii", "InclinedTopHeight",
                         "InclinedTransitionHeight", "InclinedBottomHeight", "InclinedBottomRadii",
                         "InclinedRotation", "InclinedInclination"}));

  // Keys inside an element of another name, and the slot's move as the bare doubles earlier
  // records held.
  QDomDocument older;
  QDomElement root = older.createElement("Pillar");
  older.appendChild(root);
  QDomElement wrapper = older.createElement("Newer");
  root.appendChild(wrapper);
  const float height = 2.25f;
  xSerialize::WriteArray32(older, wrapper, "PillarHeight", &height, 1);
  // Row by row, the translation sits at indices 3, 7 and 11: 0.5, -1 and 3. Read column by column,
  // it would end up in the bottom row and the checks on elements (1,3) and (2,3) would fail.
  double slot[16] = {1, 0, 0, 0.5, 0, 1, 0, -1, 0, 0, 1, 3, 0, 0, 0, 1};
  xSerialize::WriteArray64(older, root, "SlotTransform", slot, 16);
  xPillar read(nullptr, true);
  ASSERT_TRUE(xSerialize::ReadChildren(&read, root, nullptr, true));
  EXPECT_FLOAT_EQ(read.GetParams().PillarHeight, 2.25f);
  EXPECT_DOUBLE_EQ(read.GetSlotTransform()->GetMatrix()->GetElement(1, 3), -1.0);
  EXPECT_DOUBLE_EQ(read.GetSlotTransform()->GetMatrix()->GetElement(2, 3), 3.0);
  // The present form comes back too.
  xPillar again(nullptr, true);
  ASSERT_TRUE(xSerialize::ReadChildren(&again, element, nullptr, true));
  EXPECT_DOUBLE_EQ(again.GetSlotTransform()->GetMatrix()->GetElement(1, 3), 0.5);

  xSpacer spacer(nullptr);
  QDomDocument spacerDoc;
  const QDomElement spacerElement = Write(spacer, spacerDoc);
  EXPECT_EQ(ChildNames(spacerElement),
            QStringList({"BottomOffset", "BottomExtRadii", "BottomIntRadii", "BottomExtRoundness",
                         "BottomIntRoundness", "BottomExtension", "Height", "TopRadii", "TopRoundness"}));
  QDomElement spacerWrapper = spacerDoc.createElement("Newer");
  const QDomElement topRadii = spacerElement.firstChildElement("TopRadii");
  // Appending the node itself would move it out of the spacer's record, hence the clone. The
  // wrapper holds this single key, so a partial record must also be accepted.
  spacerWrapper.appendChild(topRadii.cloneNode(true));
  const float smaller = 1.25f;
  QDomElement value = spacerWrapper.firstChildElement("TopRadii");
  // Swaps the text node for the base64 form of the float's four raw bytes, the encoding such
  // values have in a record.
  value.removeChild(value.firstChild());
  value.appendChild(spacerDoc.createTextNode(
      QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&smaller), 4).toBase64())));
  xSpacer spacerRead(nullptr);
  ASSERT_TRUE(xSerialize::ReadChildren(&spacerRead, spacerWrapper, nullptr, true));
  EXPECT_FLOAT_EQ(spacerRead.GetParams().TopRadii, 1.25f);
}

TEST(PillarRecord, ACopyStandsAndLeansAsTheOriginal) {
  xPillar pillar(nullptr, true);
  xPillarParameters p;
  p.Inclined = true;
  p.InclinedInclination = 25.0f;
  p.InclinedRotation = 60.0f;
  p.PillarTopRoundness = 0.4f;
  pillar.SetParams(p);
  vtkNew<vtkTransform> place;
  place->RotateY(30);
  place->Translate(1, 2, 3);
  pillar.SetTransform(place);
  pillar.GetSlotTransform()->Translate(0.2, 0, 0);
  vtkNew<vtkPoints> curve;
  curve->InsertNextPoint(1, 0, 0);
  curve->InsertNextPoint(0, 1, 0);
  pillar.GetTubeBoundaryCurve()->SetPoints(curve);
  pillar.ApplyOffset(0.3f, 0.0f);

  const xPillar copy(pillar);
  for (int k = 0; k < 16; ++k)
    EXPECT_NEAR(copy.GetTotalTransform()->GetMatrix()->GetElement(k / 4, k % 4),
                pillar.GetTotalTransform()->GetMatrix()->GetElement(k / 4, k % 4), 1e-12)
        << k;
  EXPECT_FLOAT_EQ(copy.GetParams().InclinedRotation, 60.0f);
  EXPECT_EQ(copy.GetTubeBoundaryCurve()->GetNumberOfPoints(), 2);
  EXPECT_NE(copy.GetTubeBoundaryCurve(), pillar.GetTubeBoundaryCurve());
  // Built from the values: the original's offset is not taken over.
  pillar.ApplyOffset(0.0f, 0.0f);
  // The original went back to a zero offset just before, so equal bounds mean the copy was built
  // without the 0.3 applied earlier.
  double a[6], b[6];
  pillar.GetBodyMeshData()->GetBounds(a);
  copy.GetBodyMeshData()->GetBounds(b);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(a[k], b[k], 1e-6) << k;
  // The copy's total transform is its own and live.
  pillar.GetSlotTransform()->Translate(5, 0, 0);
  // Both slots already carried the 0.2 move, so the gap is exactly the 5 added after copying. A
  // slot transform shared between the two would give 0.
  float moved[3], kept[3];
  pillar.GetOrigin(moved);
  copy.GetOrigin(kept);
  EXPECT_NEAR(moved[0] - kept[0], 5.0f, 1e-5);
}

TEST(PillarRecord, SettingThePlacementDropsTheSlotMoveAndTheAxisPointAndOriginFollow) {
  xPillar pillar(nullptr, true);
  pillar.GetSlotTransform()->Translate(0, 0, 2);
  vtkNew<vtkTransform> place;
  place->Translate(4, 5, 6);
  // Set after the translation but applied before it, so the origin stays at (4, 5, 6). The axis
  // point lies one unit along the turned axis, at (4, 5 - 1, 6) = (4, 4, 6).
  place->RotateX(90);  // the local axis +z turns to -y
  pillar.SetTransform(place);
  EXPECT_TRUE(pillar.GetSlotTransform()->GetMatrix()->IsIdentity());
  float axisPoint[3], origin[3];
  pillar.GetAxisPoint(axisPoint);
  pillar.GetOrigin(origin);
  EXPECT_NEAR(axisPoint[0], 4, 1e-5);
  EXPECT_NEAR(axisPoint[1], 4, 1e-5);
  EXPECT_NEAR(axisPoint[2], 6, 1e-5);
  EXPECT_NEAR(origin[0], 4, 1e-5);
  EXPECT_NEAR(origin[1], 5, 1e-5);
  EXPECT_NEAR(origin[2], 6, 1e-5);
  vtkNew<vtkTransform> out;
  pillar.GetTransform(out);
  EXPECT_DOUBLE_EQ(out->GetMatrix()->GetElement(0, 3), 4.0);
  // A matrix that is not finite is refused.
  vtkNew<vtkMatrix4x4> bad;
  // A new vtkMatrix4x4 is the identity, so this NaN is the one bad element. Had it been taken
  // over, the origin's x would be NaN and the comparison with 4 would fail.
  bad->SetElement(0, 3, std::nan(""));
  vtkNew<vtkTransform> broken;
  broken->SetMatrix(bad);
  pillar.SetTransform(broken);
  pillar.GetOrigin(origin);
  EXPECT_NEAR(origin[0], 4, 1e-5);
}

}  // namespace
