// The volume label: its defaults, mask, sampling, normals, sections, offset regions, thickness,
// project element and undo records.
#include "MeshLabelFixtures.h"
#include "VolumeLabelFields.h"
#include "VolumeLabelFixtures.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xVolumeLabel.h"
#include "xVolumeLabelModifyUndo.h"
#include "xVolumeLabelRegionsOffsetUndo.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>

using volumefixtures::SphereLabel;
using volumefixtures::Values;

namespace {

// GetMatrix hands out a matrix that belongs to the local transform, so its sixteen elements are
// copied into a new one that the caller holds on its own.
vtkSmartPointer<vtkMatrix4x4> Translation(double x, double y, double z) {
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->Translate(x, y, z);
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  m->DeepCopy(t->GetMatrix());
  return m;
}

}  // namespace

// The label built with a name and the empty one used for loading must start with the same
// settings. MissingKeysTakeDefaultsAndDamagedRecordsFail counts on this: a key absent from an
// element leaves the loading label's default in place.
TEST(VolumeLabel, NewLabelDefaults) {
  const xVolumeLabel made("guide", 27, 4);
  const xVolumeLabel loading;
  for (const xVolumeLabel* label : {&made, &loading}) {
    EXPECT_TRUE(label->GetEnableVolumeMask());
    EXPECT_FALSE(label->GetFlipIntensities());
    EXPECT_FALSE(label->IsObtainedByThreshold());
    EXPECT_EQ(label->GetCapValue(), -1.0);
    EXPECT_EQ(label->GetMaxRange(), 0.0);
    EXPECT_EQ(label->GetMesh()->GetNumberOfPoints(), 0);
    EXPECT_EQ(label->GetVoxelCount(), 0);
  }
}

// The mask limits the volume only where (in s-space) it lies below 2 x the largest spacing.
TEST(VolumeLabel, MaskLimitsTheVolume) {
  auto label = SphereLabel(6, 0.5, 1.0);  // R = 1.0
  const std::vector<double> before = Values(*label);

  // A reset by 0 makes the mask equal to the volume, voxel for voxel, so applying it must leave
  // the volume exactly as it was. The cases below then overwrite one voxel of each image by hand.
  label->ResetVolumeMask(0.0);
  label->ApplyVolumeMask();
  EXPECT_EQ(Values(*label), before) << "min of equal values";

  // s-space is the value itself, or its negative when the label is flipped. Row five traced: mask
  // 0.5 and value -0.2 become -0.5 and 0.2; -0.5 is below R, the smaller of the two is -0.5, and
  // turned back it gives 0.5, the larger of the original pair.
  struct Case {
    bool flip, enabled;
    double mask, value, expected;
  } cases[] = {
      {false, true, 0.5, 0.8, 0.5},   // mask below R: the smaller
      {false, true, 0.5, 0.2, 0.2},
      {false, true, 1.5, -3.0, -3.0},  // mask at or above R: untouched
      {true, true, -0.5, 0.2, 0.2},   // flipped: the larger where mask > -R
      {true, true, 0.5, -0.2, 0.5},
      {true, true, -1.5, 4.0, 4.0},   // -mask >= R: untouched
      {false, false, 0.5, 0.8, 0.8},  // switched off
  };
  for (const Case& c : cases) {
    label->SetFlipIntensities(c.flip);
    label->SetEnableVolumeMask(c.enabled);
    // The cases share one label and ApplyVolumeMask writes its result into the volume, so each
    // pass sets both switches, the value and the mask again. Otherwise a case would start from the
    // result of the one before.
    label->GetVolumeValues()[7] = c.value;
    label->GetMaskValues()[7] = c.mask;
    label->ApplyVolumeMask();
    EXPECT_EQ(label->GetVolumeValues()[7], c.expected) << c.flip << " " << c.mask << " " << c.value;
  }
}

// Points are given in world coordinates and taken into the label's frame through its inverse
// placement. The samples run from -5 to 5 on each axis, so after the move by 10 the label covers x
// from 5 to 15.
TEST(VolumeLabel, SamplingAndNormals) {
  auto label = SphereLabel(21, 0.5, 3.0);
  label->SetTransform(Translation(10, 0, 0));
  double value = 0;
  const double centre[3] = {10, 0, 0};
  // World (10, 0, 0) is (0, 0, 0) in the label, which is a sample point of the 21-sample grid. The
  // value there is the radius itself, 3 - 0, with nothing lost to interpolation.
  ASSERT_TRUE(label->SampleAt(centre, value));
  EXPECT_DOUBLE_EQ(value, 3.0);
  const double outside[3] = {0, 0, 0};
  // World (0, 0, 0) lies at x = -10 in the label, beyond its edge at -5. Callers have to check the
  // returned bool, since there is no value to give there.
  EXPECT_FALSE(label->SampleAt(outside, value));
  // Hiding a label also stops it from being sampled: the point that gave 3.0 a moment ago now
  // fails. Code that needs values from a label has to keep it visible.
  label->SetVisible(false);
  EXPECT_FALSE(label->SampleAt(centre, value));
  label->SetVisible(true);

  // r - |p| falls outwards: the normal points away from the centre.
  const double onSurface[3] = {10, 0, 3};
  // The array starts at 9 so that a call which wrote nothing could not pass. The point is (0, 0,
  // 3) in the label, on top of the ball; the values fall along +z there, and the normal is the
  // direction in which they fall.
  double normal[3] = {9, 9, 9};
  EXPECT_GT(label->GetNormalAt(onSurface, normal, true), 0);
  EXPECT_NEAR(normal[2], 1.0, 1e-9);
  EXPECT_NEAR(normal[0], 0.0, 1e-9);
  const float onSideF[3] = {7.0f, 0.0f, 0.0f};
  float normalF[3];
  // The float variant follows the same rule: world x = 7 is x = -3 in the label, so the outward
  // direction is -x. Its tolerance is wider to suit single precision.
  label->GetNormalAtF(onSideF, normalF, true);
  EXPECT_NEAR(normalF[0], -1.0f, 1e-5f);

  // A border voxel takes the neighbourhood one step inside; a point outside writes nothing.
  const double corner[3] = {5, 5, 5}, inside[3] = {4.5, 4.5, 4.5};
  double atCorner[3], atInside[3];
  label->GetNormalAt(corner, atCorner, false);
  label->GetNormalAt(inside, atInside, false);
  for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(atCorner[a], atInside[a]);
  double untouched[3] = {7, 7, 7};
  EXPECT_LT(label->GetNormalAt(outside, untouched, true), 0);
  EXPECT_EQ(untouched[0], 7);
}

// The plane's point and normal go in as world coordinates and the contour comes back in world
// coordinates, although the voxels being cut lie in the label's own frame 20 lower.
TEST(VolumeLabel, SectionIsTheNearestContourInTheWorld) {
  auto label = SphereLabel(25, 0.5, 4.0);
  label->SetTransform(Translation(0, 0, 20));
  auto section = vtkSmartPointer<vtkPolyData>::New();
  const double point[3] = {0, 0, 21}, normal[3] = {0, 0, 1};
  label->ExtractSection(section, point, normal);
  // The cut arrives as one polyline cell holding the whole circle, not as a cell for each short
  // segment.
  ASSERT_EQ(section->GetNumberOfLines(), 1);
  ASSERT_GT(section->GetNumberOfPoints(), 20);
  // The plane z = 21 cuts the ball of radius 4 about (0, 0, 20) in a circle of radius sqrt(15).
  for (vtkIdType i = 0; i < section->GetNumberOfPoints(); ++i) {
    double p[3];
    section->GetPoint(i, p);
    // The height comes from the plane and is held tightly. The radius, sqrt(16 - 1) or about
    // 3.873, is found by interpolating between samples 0.5 apart, so it gets a slack of 0.05.
    EXPECT_NEAR(p[2], 21, 1e-6);
    EXPECT_NEAR(std::hypot(p[0], p[1]), std::sqrt(15.0), 0.05);
  }
}

// Region codes are stored one per point of the surface mesh, in an array that exists only between
// ShowOffsetRegions and HideOffsetRegions. The surface therefore has to be extracted before the
// regions are shown.
TEST(VolumeLabel, OffsetRegionsPaintAndUndo) {
  auto label = SphereLabel(17, 0.5, 3.0);
  label->UpdatePipeline();
  const double far[3] = {0, 0, 100};
  // The radius of 1000 reaches the whole ball from z = 100, so distance is not what stops this
  // paint: painting does not create the array by itself.
  label->PaintOffsetRegion(far, 1000, 1);  // no array yet: nothing
  EXPECT_EQ(label->GetMesh()->GetPointData()->GetArray("OffsetRegions"), nullptr);

  label->ShowOffsetRegions();
  // This is a borrowed pointer into the mesh's point data. Painting, undo and redo change the
  // codes in place, so it stays good through them, but it must not be used once HideOffsetRegions
  // has taken the array off the mesh.
  auto* regions = vtkUnsignedCharArray::SafeDownCast(label->GetMesh()->GetPointData()->GetArray("OffsetRegions"));
  ASSERT_NE(regions, nullptr);
  EXPECT_TRUE(label->GetActor()->GetMapper()->GetScalarVisibility());
  const vtkIdType n = regions->GetNumberOfValues();
  ASSERT_EQ(n, label->GetMesh()->GetNumberOfPoints());

  const double top[3] = {0, 0, 3};
  label->PaintOffsetRegion(top, 1.0, 5);
  for (vtkIdType i = 0; i < n; ++i) ASSERT_EQ(regions->GetValue(i), 0) << "code 5 changes nothing";

  double exact[3];
  label->GetMesh()->GetPoint(0, exact);
  // The centre is read back from the mesh so that it equals point 0 to the last bit. With a radius
  // of 0 that point is painted only if the distance test includes the radius itself.
  label->PaintOffsetRegion(exact, 0.0, 2);
  int painted = 0, atCentre = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    label->GetMesh()->GetPoint(i, p);
    // Points sharing exactly the same position are counted, because a mesh may hold more than one
    // there; the number painted is compared with this count and not with 1.
    atCentre += p[0] == exact[0] && p[1] == exact[1] && p[2] == exact[2];
    painted += regions->GetValue(i) == 2;
  }
  EXPECT_GE(atCentre, 1);
  EXPECT_EQ(painted, atCentre) << "radius 0 paints only the points at the centre";

  // The record has to be made before the paint, as it keeps the codes found at that moment: 2 at
  // point 0 and no 1 anywhere.
  xVolumeLabelRegionsOffsetUndo undo(label.get());
  label->PaintOffsetRegion(top, 1.0, 1);
  int yellow = 0;
  for (vtkIdType i = 0; i < n; ++i) yellow += regions->GetValue(i) == 1;
  EXPECT_GT(yellow, 0);
  undo.Undo();
  // Undo goes back to the state at the record, not to an empty array: the earlier 2 is still there
  // while the ones are gone.
  EXPECT_EQ(regions->GetValue(0), 2);
  for (vtkIdType i = 0; i < n; ++i) ASSERT_NE(regions->GetValue(i), 1);
  // The record was made before the ones were painted, so Redo can bring them back only if Undo put
  // the painted codes aside while restoring the old ones.
  undo.Redo();
  int again = 0;
  for (vtkIdType i = 0; i < n; ++i) again += regions->GetValue(i) == 1;
  EXPECT_EQ(again, yellow);

  label->HideOffsetRegions();
  EXPECT_EQ(label->GetMesh()->GetPointData()->GetArray("OffsetRegions"), nullptr);
  EXPECT_FALSE(label->GetActor()->GetMapper()->GetScalarVisibility());
}

// Thickness to a plane below the ball, through both frames; the target held weakly.
TEST(VolumeLabel, ThicknessColoursLogsAndEndsWithItsTarget) {
  QTemporaryDir folder;
  // The slot gets a plain pointer to this local log, so it is set back to null right after the one
  // call whose output is read, before an ASSERT could leave the test early. The folder is declared
  // first and so outlives the log that writes into it.
  xCADLog log((folder.path() + "/").toStdString());
  *GetCADLogSlot() = &log;

  auto label = SphereLabel(17, 0.5, 3.0);
  label->SetTransform(Translation(0, 0, 50));
  label->UpdatePipeline();
  auto plane = std::make_shared<xMeshLabel>("plane", 1, 2, GridMesh(20), false);
  // The ball spans z from 47 to 53 and the plane lies at 46.7, shifted by -10 in x and y to sit
  // under it. The nearest surface point is thus 47 - 46.7 = 0.3 away and the farthest 53 - 46.7 =
  // 6.3.
  plane->SetTransform(Translation(-10, -10, 50 - 3.3));
  label->SetThicknessTarget(plane, true, 2.0);
  *GetCADLogSlot() = nullptr;

  const auto range = label->GetThicknessRange();
  ASSERT_TRUE(range.has_value());
  EXPECT_NEAR(range->first, 0.3, 0.05);
  EXPECT_NEAR(range->second, 6.3, 0.05);
  EXPECT_TRUE(label->GetActor()->GetMapper()->GetScalarVisibility());
  const double low = range->first;
  // Colours are counted from the smallest thickness found, not from 0. With the range of 2.0 set
  // above they go from red through yellow at 1.0 and green at 1.5 to blue at 2.0, and stay blue
  // beyond it.
  struct Colour {
    double at, rgb[3];
  } colours[] = {{low, {1, 0, 0}}, {low + 1.0, {1, 1, 0}}, {low + 1.5, {0, 1, 0}}, {low + 2.0, {0, 0, 1}},
                 {low + 3.0, {0, 0, 1}}};
  for (const Colour& c : colours) {
    double rgb[3];
    label->GetLookupTable()->GetColor(c.at, rgb);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(rgb[a], c.rgb[a], 1e-6) << c.at;
  }
  // The expected text is built from the measured range, as the surface may lie up to 0.05 off the
  // ideal 0.3 and 6.3. Both numbers are compared as printed with six significant digits.
  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(
      QStringLiteral("Range %1 %2").arg(range->first, 0, 'g', 6).arg(range->second, 0, 'g', 6).toUtf8()));

  // A target that is not a mesh label shows no thickness.
  auto other = std::make_shared<xVolumeLabel>("other", 25, 3);
  label->SetThicknessTarget(other, true, 2.0);
  EXPECT_FALSE(label->GetThicknessRange().has_value());
  EXPECT_FALSE(label->GetActor()->GetMapper()->GetScalarVisibility());
  // The plane becomes the target again, which shows that a refused target does no lasting harm and
  // sets up the next step, where the target itself goes away.
  label->SetThicknessTarget(plane, true, 2.0);
  EXPECT_TRUE(label->GetThicknessRange().has_value());

  // This drops the test's own reference to the plane. Had the label kept a strong one, the plane
  // would live on and the thickness would still be shown after UpdateThickness.
  plane.reset();
  label->UpdateThickness();
  EXPECT_FALSE(label->IsThicknessShown()) << "the target went away";
  EXPECT_FALSE(label->GetThicknessRange().has_value());
  EXPECT_FALSE(label->GetActor()->GetMapper()->GetScalarVisibility());
}

// The record is made before the voxels are edited in place. The second Undo shows that Redo leaves
// the record ready to go back again, so the history can be walked any number of times.
TEST(VolumeLabel, ModifyUndoTwiceRestores) {
  auto label = SphereLabel(8, 1.0, 2.0);
  const std::vector<double> before = Values(*label);
  xVolumeLabelModifyUndo undo(label.get());
  for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i) label->GetVolumeValues()[i] += 1.0;
  const std::vector<double> edited = Values(*label);
  undo.Undo();
  EXPECT_EQ(Values(*label), before);
  undo.Redo();
  EXPECT_EQ(Values(*label), edited);
  undo.Undo();
  EXPECT_EQ(Values(*label), before);
  EXPECT_GT(label->GetMesh()->GetNumberOfPoints(), 0) << "the surface follows";
}

// ---------------------------------------------------------------------------- project

namespace {

// Saves and reads a label in memory. WriteData puts the fields in the document and the images in
// the save's bytes, and Read hands those bytes to a loader, so the folder name need not exist.
struct VolumeProject {
  QDomDocument doc;
  QDomElement root;
  xSaveProject save{"/nowhere", "p", 3};
  VolumeProject() {
    root = doc.createElement("Varnolith");
    doc.appendChild(root);
  }
  // Reads into a label made by the default constructor, as loading does. The label is returned
  // even when reading fails, so the caller has to look at ok, which must not be null. Passing data
  // replaces the saved bytes, for instance with a shortened copy.
  std::unique_ptr<xVolumeLabel> Read(const QDomElement& element, bool* ok, const QByteArray* data = nullptr) {
    xLoadProject load("/nowhere", "p", 3);
    load.SetDataBytes(data ? *data : save.GetData());
    auto label = std::make_unique<xVolumeLabel>();
    *ok = xSerialize::ReadChildren(label.get(), element, &load, true);
    return label;
  }
};

}  // namespace

// Without a data file the volume label writes its fields and leaves out its mesh and pictures.
TEST(VolumeLabelProject, WritingWithoutProjectLeavesOutTheRecords) {
  auto label = SphereLabel(9, 0.5, 1.5);
  VolumeProject project;
  const QDomElement element = label->WriteData(project.doc, project.root, nullptr);
  ASSERT_FALSE(element.isNull());
  EXPECT_FALSE(element.firstChildElement("CapValue").isNull());
  for (const char* record : {"Mesh", "Volume", "VolumeMask"})
    EXPECT_TRUE(element.firstChildElement(record).isNull()) << record;
}

// The settings are given values a new label does not have, such as a cap value of 2.5 against -1,
// so that a field lost on the way shows up as its default.
TEST(VolumeLabelProject, RoundTrip) {
  auto label = SphereLabel(9, 0.5, 1.5);
  label->ResetVolumeMask(0.25);
  label->SetFlipIntensities(true);
  label->SetEnableVolumeMask(false);
  label->SetObtainedByThreshold(true);
  label->SetCapValue(2.5);
  // The range is kept even with no target and the thickness switched off, so it can be saved by
  // itself.
  label->SetThicknessTarget(nullptr, false, 1.75);
  label->SetTransform(Translation(1, 2, 3));
  label->SetColor({0.25f, 0.5f, 0.75f, 1.0f});
  VolumeProject project;
  const QDomElement element = label->WriteData(project.doc, project.root, &project.save);
  // Respelling this key would raise no error: a missing key takes its default, so flipped labels
  // in existing projects would quietly read back as not flipped.
  EXPECT_FALSE(element.firstChildElement("FlipIntesities").isNull()) << "the key keeps its spelling";
  EXPECT_TRUE(element.firstChildElement("ImpressionShape").isNull());

  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Values(*read), Values(*label));
  ASSERT_EQ(read->GetVolumeMask()->GetNumberOfPoints(), label->GetVoxelCount());
  EXPECT_EQ(read->GetMaskValues()[40], label->GetMaskValues()[40]);
  EXPECT_TRUE(read->GetFlipIntensities());
  EXPECT_FALSE(read->GetEnableVolumeMask());
  EXPECT_TRUE(read->IsObtainedByThreshold());
  EXPECT_EQ(read->GetCapValue(), 2.5);
  EXPECT_EQ(read->GetMaxRange(), 1.75);
  EXPECT_EQ(read->GetTransform()->GetMatrix()->GetElement(2, 3), 3.0);
  EXPECT_EQ(read->GetTransformInv()->GetMatrix()->GetElement(2, 3), -3.0);
  EXPECT_EQ(read->GetColor()[2], 0.75f);
  // The work vector is not compared with anything saved; it has to be given one entry per voxel on
  // reading, here 9 x 9 x 9 = 729.
  EXPECT_EQ(read->GetWorkVector().size(), size_t(label->GetVoxelCount()));
  EXPECT_GT(read->GetMesh()->GetNumberOfPoints(), 0) << "the surface is extracted after reading";
}

// Every field of the visual object and of the label comes back from the label's element; the
// copy takes all of them but the id, the contact and overlay flags and the cap value.
TEST(VolumeLabelProject, EveryFieldSurvivesTheElementAndTheCopy) {
  using volumefields::Fields;
  // The plain label's id is the copy's, so that the copy matches it in the rows it does not take.
  const auto plain = volumefields::PlainLabel(12);
  const auto label = volumefields::LabelWithEveryField(3);
  VolumeProject project;
  const QDomElement element = label->WriteData(project.doc, project.root, &project.save);
  bool ok = false;
  const auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  const xVolumeLabel copy(*label, 12);
  for (const volumefields::Field& field : Fields()) {
    SCOPED_TRACE(field.key);
    // This guards the checks below. If a row used a new label's default, a field that was never
    // written or copied would still compare equal.
    ASSERT_NE(field.Of(*label), field.Of(*plain)) << "the row sets a value a new label does not have";
    // The search covers the whole subtree, so a key written a second time inside a nested element
    // is caught too.
    EXPECT_EQ(element.elementsByTagName(field.key).size(), 1) << "written once";
    EXPECT_EQ(field.Of(*read), field.Of(*label));
    EXPECT_EQ(field.Of(copy), field.copied ? field.Of(*label) : field.Of(*plain));
  }
  // The members reach what the views show.
  for (const xVolumeLabel* shown : {static_cast<const xVolumeLabel*>(read.get()), &copy}) {
    EXPECT_EQ(shown->GetActor()->GetVisibility(), 0);
    EXPECT_EQ(shown->GetActor()->GetPickable(), 0);
    // Pointers are compared here, not matrices: the actor has to follow the transform of its own
    // label, and one still tied to the source label would move with the wrong object.
    EXPECT_EQ(shown->GetActor()->GetUserTransform(), shown->GetTransform());
  }
  EXPECT_EQ(copy.GetId(), 12);
}

// Labels saved before the visual object's keys were written ("Kind", a Base64 "Name", a
// four-byte "Visible", no "TransformInv") still read, their inverse following the placement.
TEST(VolumeLabelProject, EarlierLabelElementsStillRead) {
  QDomDocument doc;
  QDomElement element = doc.createElement("VolumeLabel");
  doc.appendChild(element);
  const std::int32_t id = 5, kind = 26, visible = 0;
  xSerialize::WriteArray32(doc, element, "Id", &id, 1);
  xSerialize::WriteArray32(doc, element, "Kind", &kind, 1);
  WriteBase64StringElement(doc, element, "Name", "Guide");
  xSerialize::WriteArray32(doc, element, "Visible", &visible, 1);
  auto placed = vtkSmartPointer<vtkTransform>::New();
  placed->Translate(2, 0, -1);
  WriteTransformElement(doc, element, "Transform", placed);
  // Nothing is written to this project, so the loader gets no image data. Reading still succeeds
  // because the element names no mesh, volume or mask record.
  VolumeProject project;
  bool ok = false;
  const auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetId(), 5);
  EXPECT_EQ(read->GetKind(), 26);
  EXPECT_EQ(read->GetName(), "Guide");
  EXPECT_FALSE(read->IsVisible());
  EXPECT_EQ(read->GetTransform()->GetMatrix()->GetElement(0, 3), 2.0);
  EXPECT_EQ(read->GetTransformInv()->GetMatrix()->GetElement(0, 3), -2.0);
  EXPECT_EQ(read->GetTransformInv()->GetMatrix()->GetElement(2, 3), 1.0);
}

namespace {

// The offset starts at -1 so that a key which cannot be read gives a value no record has, along
// with a failure that names the key.
std::int64_t OffsetOf(const QDomElement& element, const char* key) {
  std::int64_t offset = -1;
  EXPECT_TRUE(xLoadProject::ReadOffset(element.firstChildElement(key), offset)) << key;
  return offset;
}

// Copies the mask's voxels, giving an empty vector when the label has no mask, so that a lost mask
// shows as a difference and not as a read through null.
std::vector<double> MaskValues(const xVolumeLabel& label) {
  const double* values = label.GetMaskValues();
  return values ? std::vector<double>(values, values + label.GetVoxelCount()) : std::vector<double>{};
}

}  // namespace

// A mask equal to its volume, voxel for voxel (a blockout or undercut surface), is written once:
// its key names the volume's record. A mask that differs anywhere keeps a record of its own.
// Either way the label reads back to the same voxels, its mask an image of its own.
TEST(VolumeLabelProject, AMaskEqualToTheVolumeSharesItsRecord) {
  const struct {
    const char* name;
    double reset;
    bool touchOneVoxel;
    bool shared;
  } rows[] = {{"the mask is the volume", 0.0, false, true},
              {"the mask lies 0.25 off", 0.25, false, false},
              {"one voxel of the mask differs", 0.0, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto label = SphereLabel(9, 0.5, 1.5);
    label->ResetVolumeMask(row.reset);
    // A change of 1e-9 in one voxel of 729 is enough to need a second record: sharing asks for
    // equal values, not for nearly equal ones.
    if (row.touchOneVoxel) label->GetMaskValues()[400] += 1e-9;
    // An image record takes 76 bytes plus 8 for each voxel's double: 76 + 8 x 729 = 5908 here. The
    // data ends that far past the volume's offset when the record is shared, and 11816 past it
    // when the mask has its own.
    const std::int64_t record = 76 + 8 * label->GetVoxelCount();
    VolumeProject project;
    const QDomElement element = label->WriteData(project.doc, project.root, &project.save);
    const std::int64_t volumeAt = OffsetOf(element, "Volume"), maskAt = OffsetOf(element, "VolumeMask");
    EXPECT_EQ(maskAt == volumeAt, row.shared);
    // Nothing follows the volume's record but the mask's own, when it has one.
    EXPECT_EQ(project.save.GetDataOffset(), volumeAt + record * (row.shared ? 1 : 2));

    bool ok = false;
    auto read = project.Read(element, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Values(*read), Values(*label));
    EXPECT_EQ(MaskValues(*read), MaskValues(*label));
    read->GetVolumeValues()[0] += 1.0;
    EXPECT_EQ(MaskValues(*read), MaskValues(*label)) << "the mask does not follow an edit of the volume";
  }
}

// Projects saved before the mask shared the volume's record hold two equal records; they read as
// they always did.
TEST(VolumeLabelProject, EarlierProjectsWithTwoEqualRecordsStillRead) {
  auto label = SphereLabel(9, 0.5, 1.5);
  label->ResetVolumeMask(0.0);
  VolumeProject project;
  QDomElement element = label->WriteData(project.doc, project.root, &project.save);
  // The layout an earlier save left: the mask's own copy after the volume's.
  const std::int64_t ownMaskAt = project.save.AppendImage(label->GetVolumeMask());
  // Makes sure the data really holds a second record; with equal offsets the test would only
  // repeat the shared case.
  ASSERT_NE(ownMaskAt, OffsetOf(element, "Volume"));
  // The key naming the shared record goes first, so that the element ends up with a single
  // VolumeMask key, pointing at the mask's own copy.
  element.removeChild(element.firstChildElement("VolumeMask"));
  xSerialize::WriteArray64(project.doc, element, "VolumeMask", &ownMaskAt, 1);
  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Values(*read), Values(*label));
  EXPECT_EQ(MaskValues(*read), MaskValues(*label));
}

TEST(VolumeLabelProject, MissingKeysTakeDefaultsAndDamagedRecordsFail) {
  auto label = SphereLabel(5, 1.0, 1.0);
  // Stored as false, the opposite of the default, so that true after the key is removed can only
  // have come from the default.
  label->SetEnableVolumeMask(false);
  VolumeProject project;
  QDomElement element = label->WriteData(project.doc, project.root, &project.save);
  for (const char* key : {"EnableVolumeMask", "MaxRange", "FlipIntesities"})
    element.removeChild(element.firstChildElement(key));
  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(read->GetEnableVolumeMask());
  EXPECT_FALSE(read->GetFlipIntensities());
  EXPECT_EQ(read->GetMaxRange(), 0.0);

  // One image record of this label needs 76 + 8 x 125 = 1076 bytes, so 40 cannot hold it. The same
  // element has just been read with the full data, which leaves the shortened bytes as the cause
  // of the failure.
  const QByteArray truncated = project.save.GetData().left(40);
  auto damaged = project.Read(element, &ok, &truncated);
  EXPECT_FALSE(ok) << "an image record that cannot be read fails the label";
}

// The copy gets its own id and its own voxels, while the thickness target stays the same shared
// object. The cap value of 3.0 is not taken over and falls back to -1, and the impression shapes
// stay with the source.
TEST(VolumeLabel, CopyTakesVolumeMaskAndSettingsButNoShapes) {
  auto label = SphereLabel(7, 1.0, 2.0);
  label->ResetVolumeMask(0.5);
  label->SetFlipIntensities(true);
  label->SetObtainedByThreshold(true);
  label->SetCapValue(3.0);
  label->SetTransform(Translation(1, 0, 0));
  label->ImpressionShapes().push_back(std::make_shared<xImpressionShape>());
  auto target = std::make_shared<xMeshLabel>("plane", 1, 2, GridMesh(4), false);
  label->SetThicknessTarget(target, false, 1.5);
  xVolumeLabel copy(*label, 9);
  EXPECT_EQ(copy.GetId(), 9);
  EXPECT_EQ(Values(copy), Values(*label));
  EXPECT_EQ(copy.GetMaskValues()[3], label->GetMaskValues()[3]);
  EXPECT_NE(copy.GetVolumeValues(), label->GetVolumeValues()) << "its own voxels";
  EXPECT_TRUE(copy.GetFlipIntensities());
  EXPECT_TRUE(copy.IsObtainedByThreshold());
  EXPECT_EQ(copy.GetMaxRange(), 1.5);
  EXPECT_EQ(copy.GetThicknessTarget(), target);
  EXPECT_EQ(copy.GetCapValue(), -1.0);
  EXPECT_TRUE(copy.ImpressionShapes().empty());
  EXPECT_EQ(copy.GetTransform()->GetMatrix()->GetElement(0, 3), 1.0);
  // The inverse has to be set along with the placement, since points in the world are taken into
  // the label through it.
  EXPECT_EQ(copy.GetTransformInv()->GetMatrix()->GetElement(0, 3), -1.0);
}
