// The reconstruction base: teeth sorted along the arch and spans with pontics, the imported
// objects and their groups, the record written in its key order and read back (an unknown Type
// failing), the step display clearing the undo history, the library fit against VTK's landmark
// transform, and the jaws and undercut directions of the imported objects.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TestLog.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshLabel.h"
#include "xTeethLibraries.h"
#include "xUndoData.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vtkLandmarkTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

namespace {

// The teeth keep the order of the list, so a list written out of arch order leaves the sorting to
// AddTeeth. All of them carry the same library guid.
xReconstructionRecord::Teeth MakeTeeth(std::initializer_list<const char*> fdi, const QString& guid = "g") {
  xReconstructionRecord::Teeth teeth;
  for (const char* name : fdi) teeth.push_back(std::make_unique<xToothInfo>(QString::fromLatin1(name), guid, 0));
  return teeth;
}

// A pontic gets a "p" after its name, so one list comparison checks order and pontic state
// together, as in 11, 12p, 13.
QStringList Names(const xReconstructionRecord::Teeth& teeth) {
  QStringList names;
  for (const auto& tooth : teeth) names << tooth->GetFDIName() + (tooth->IsPontic() ? "p" : "");
  return names;
}

// An undo entry that changes nothing; it only gives the undo history something to hold.
struct Counter : xUndoData {
  void Undo() override {}
  void Redo() override {}
};

}  // namespace

TEST(ReconstructionBase, TeethSortAlongTheArchAndSpansFillGapsWithPontics) {
  // Without teeth the jaw is -1, and the margin lines count as undefined rather than as trivially
  // complete.
  xCrownBridgeReconstruction r;
  EXPECT_EQ(r.GetJaw(), -1);
  EXPECT_FALSE(r.AreMarginLinesDefined(0));
  r.AddTeeth(MakeTeeth({"11", "21", "12"}));
  // Arch order runs from 28 up to 18, so 21, 11 and 12 stand at arch places 7, 8 and 9. AddTeeth
  // numbers the Ids by sorted place, not by the order given, which makes 11 the tooth with Id 1.
  EXPECT_EQ(Names(r.GetTeeth()), (QStringList{"21", "11", "12"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.GetTeeth()[static_cast<size_t>(i)]->GetId(), i);
  EXPECT_EQ(r.FindToothById(1)->GetFDIName(), "11");
  EXPECT_EQ(r.GetJaw(), 1);

  // 11 and 13 stand at arch places 8 and 10. With true, the free place 9 is filled by a pontic 12
  // that takes over the library guid; with false, the span holds just the record's own teeth.
  xCrownBridgeReconstruction gap;
  gap.AddTeeth(MakeTeeth({"13", "11"}, "lib"));
  EXPECT_EQ(Names(gap.GetTeethSpan(true)), (QStringList{"11", "12p", "13"}));
  EXPECT_EQ(gap.GetTeethSpan(true)[1]->GetLibraryGuid(), "lib");
  EXPECT_EQ(Names(gap.GetTeethSpan(false)), (QStringList{"11", "13"}));

  xCrownBridgeReconstruction jaws;
  jaws.AddTeeth(MakeTeeth({"36", "26", "46"}));
  // Jaw 0 is the lower one, here 36 and 46; jaw 1 is the upper one, here 26.
  EXPECT_EQ(jaws.GetTeethOfJaw(0).size(), 2u);
  EXPECT_EQ(jaws.GroupTeethByJaw()[1].size(), 1u);
  // Margin lines: pontics need none.
  EXPECT_FALSE(jaws.AreMarginLinesDefined(0));
  // A single point is enough for a line to count as defined, but the whole answer turns true only
  // when no tooth that needs a line lacks one.
  for (const auto& tooth : jaws.GetTeeth()) tooth->GetMarginLine(0)->SetMarginMeshPoints({{0, 0, 0}});
  EXPECT_TRUE(jaws.AreMarginLinesDefined(0));
  jaws.RemoveMarginLineOfAllTeeth(0);
  // Type 1 makes a tooth a pontic. The first in arch order is 26, so 36 and 46 still need the
  // lines just removed and the answer stays false.
  jaws.GetTeeth()[0]->SetType(1);
  EXPECT_FALSE(jaws.AreMarginLinesDefined(0));
}

TEST(ReconstructionBase, ImportedObjectsResolveByIdAndGroupUnderImported) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r;
  auto model = std::make_shared<xMeshLabel>("model", 0, 5, BoxMesh(10, 10, 2), false);
  auto antagonist = std::make_shared<xMeshLabel>("antagonist", 1, 6, BoxMesh(10, 10, 2), false);
  runtime.document->GetObjects() = {model, antagonist};
  EXPECT_TRUE(r.GetObjectGroups().empty());
  // An id is accepted even when no object in the document carries it. It stays in the id list,
  // which later counts three, and is passed over when the ids are resolved to objects.
  EXPECT_TRUE(r.AddObjectId(9));
  EXPECT_TRUE(r.GetObjectGroups().empty()) << "no imported id resolves";
  EXPECT_TRUE(r.AddObjectId(6));
  EXPECT_TRUE(r.AddObjectId(5));
  // The return value tells whether the id was new; a duplicate is refused and the list does not
  // grow.
  EXPECT_FALSE(r.AddObjectId(5));
  EXPECT_EQ(r.GetObjectIds().size(), 3u);
  // The objects come in the order their ids were added, 6 before 5, not in the document's order.
  ASSERT_EQ(r.GetImportedObjects(), (xReconstruction::ObjectList{antagonist.get(), model.get()}));
  const auto groups = r.GetObjectGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "Imported");
  EXPECT_EQ(groups[0].objects.size(), 2u);
  EXPECT_EQ(r.FindObjectByType(0, -1), model.get());
  EXPECT_EQ(r.FindObjectByType(15, -1), nullptr);

  // The teeth are upper: the models go up, the antagonist down; then the undercut directions
  // follow the jaws, taken from the models' own principal axes.
  r.AddTeeth(MakeTeeth({"14"}));
  r.AssignJawToImportedObjects();
  EXPECT_TRUE(model->IsMaxilla());
  EXPECT_FALSE(antagonist->IsMaxilla());
  vtkNew<vtkTransform> tilt;
  // Turning -z by 20 degrees about x gives (0, sin 20, -cos 20), about (0, 0.342, -0.940), which
  // is what the model's direction must become. The antagonist has no transform, so its direction
  // stays at +z.
  tilt->RotateX(20);
  model->SetTransform(tilt->GetMatrix());
  r.InitUndercutDirections();
  double up[3], down[3];
  model->GetUndercutDir(up);
  antagonist->GetUndercutDir(down);
  EXPECT_NEAR(up[1], std::sin(vtkMath::RadiansFromDegrees(20.0)), 1e-6) << "the model's tilted -z";
  EXPECT_NEAR(up[2], -std::cos(vtkMath::RadiansFromDegrees(20.0)), 1e-6);
  EXPECT_NEAR(down[2], 1, 1e-9);
}

TEST(ReconstructionBase, RecordKeepsItsKeyOrderAndAnUnknownTypeFailsTheRead) {
  TestLog log;
  xCrownBridgeReconstruction empty;
  QDomDocument doc;
  QDomElement root = doc.createElement("Reconstructions");
  doc.appendChild(root);
  // A record without teeth leaves TeethInfo out altogether, while ObjectIds is still written, with
  // Size 0 and no text. The same element is read back further down, so the reader has to accept
  // both forms.
  const QDomElement plain = empty.WriteData(doc, root, nullptr);
  EXPECT_TRUE(plain.firstChildElement("TeethInfo").isNull());
  EXPECT_EQ(plain.firstChildElement("ObjectIds").attribute("Size"), "0");
  EXPECT_TRUE(plain.firstChildElement("ObjectIds").text().isEmpty());

  xCrownBridgeReconstruction r("Bridge", "{lib}", 4);
  r.AddObjectId(3);
  r.AddTeeth(MakeTeeth({"24", "25"}));
  r.CreateTeethChain()->AddId(3, 1);
  const QDomElement element = r.WriteData(doc, root, nullptr);
  QStringList order;
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) order << c.tagName();
  // The comparison covers the first eight tags, so whatever follows TeethChain is not pinned here.
  // TeethInfo and TeethChain appear because this record has teeth and a chain.
  EXPECT_EQ(order.mid(0, 8), (QStringList{"Name", "TeethLibraryGUID", "Type", "WizardStep", "ObjectIds",
                                          "StitchingOffset", "TeethInfo", "TeethChain"}));

  xCrownBridgeReconstruction read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  EXPECT_EQ(read.GetName(), "Bridge");
  EXPECT_EQ(read.GetTeethLibraryGuid(), "{lib}");
  EXPECT_EQ(read.GetType(), 4);
  // The offset was not set on the written record, so 0.05 is the value a record starts with.
  EXPECT_EQ(read.GetStitchingOffset(), 0.05f);
  EXPECT_EQ(read.GetObjectIds(), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(Names(read.GetTeeth()), (QStringList{"25", "24"})) << "in arch order";
  ASSERT_NE(read.GetTeethChain(), nullptr);
  EXPECT_EQ(read.GetTeethChain()->GetIds(1).front(), 3);
  xCrownBridgeReconstruction readEmpty;
  ASSERT_TRUE(readEmpty.ReadChildren(plain, nullptr));
  EXPECT_TRUE(readEmpty.GetObjectIds().empty());

  // One value above the known types and one below zero, so both ends of the range are tried.
  for (std::int32_t bad : {21, -1}) {
    // The deep copy leaves the good element untouched for the next round. It differs from a record
    // that was just read successfully in its Type alone, so that must be what fails the read.
    QDomElement copy = element.cloneNode(true).toElement();
    copy.replaceChild(xSerialize::WriteArray32(doc, root, "Type", &bad, 1), copy.firstChildElement("Type"));
    xCrownBridgeReconstruction broken;
    EXPECT_FALSE(broken.ReadChildren(copy, nullptr)) << bad;
  }
  EXPECT_TRUE(log.Text().contains("unknown reconstruction Type 21"));
}

// Teeth on both sides of the arch, the scan's arch running the other way round than the library's
// (opposite, or nearly so with one side a little higher): both teeth land on their places and the
// crowns stay upright, not tipped over or left unturned.
TEST(ReconstructionBase, LibraryFitAcrossAnArchTurnedRoundKeepsTheCrownsUpright) {
  // The library is generated by a script into a temporary folder, so python3 has to be on the
  // path. A non-zero exit code ends the test before the registry looks into that folder.
  QTemporaryDir data;
  ASSERT_EQ(QProcess::execute("python3", {VL_SOURCE_SCRIPTS "/make_teeth_library.py", data.path() + "/teeth_libraries/a",
                                          "--guid", "{fit}", "--arch"}),
            0);
  CADRuntimeFixture runtime;
  // The slot holds a plain pointer to this local registry, so it has to be cleared before the test
  // returns. A fatal assertion placed between the two would return with the slot still set.
  xTeethLibraries registry(data.path() + "/");
  *GetTeethDatabaseSlot() = &registry;
  const xCrownBridgeReconstruction probe("Fit", "{fit}", 0);
  double l36[3], l46[3];
  // GetTooth takes the tooth number first and the quadrant second, the reverse of the xToothInfo
  // constructor: 6, 3 is tooth 36.
  FindReconstructionLibrary(probe)->GetTooth(6, 3, false)->GetToothWorldCenter(l36);
  FindReconstructionLibrary(probe)->GetTooth(6, 4, false)->GetToothWorldCenter(l46);

  struct Case {
    const char* what;
    Vec3f p36, p46;
  };
  // The library's 36 lies towards +x, 46 towards -x; these scans have them the other way.
  const Case cases[] = {{"opposite", {-20, 7, 4}, {20, 7, 4}},
                        {"opposite, one side higher", {-20, 7, 4}, {20, 7, 4.5f}},
                        {"turned a little past opposite", {-20, 7, 4}, {20, 6.5f, 4}}};
  // If the library's line from 36 to 46 ran straight along -x, the scan's (40, 0, 0) would be
  // exactly opposite, with a zero cross product and so no axis. With (40, 0, 0.5) the shortest
  // turn goes about y and tips the crowns over; with (40, -0.5, 0) it goes about z and keeps them
  // upright.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xCrownBridgeReconstruction r("Fit", "{fit}", 0);
    r.AddTeeth(MakeTeeth({"36", "46"}, "{fit}"));
    for (const auto& tooth : r.GetTeeth())
      tooth->GetMarginLine(0)->SetLinePoints({tooth->GetFDIName() == "36" ? c.p36 : c.p46});
    vtkNew<vtkTransform> fit;
    r.FitLibraryTeethTransform(fit, 0);
    double mapped[3];
    fit->TransformPoint(l36, mapped);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mapped[k], c.p36[static_cast<size_t>(k)], 1e-4);
    fit->TransformPoint(l46, mapped);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mapped[k], c.p46[static_cast<size_t>(k)], 1e-4);
    double up[3] = {0, 0, 1};
    fit->TransformVector(up, up);
    // The fit may scale as well as turn, so the length is taken out first. The limit of 0.99
    // allows a tilt of about 8 degrees; half a millimetre over 40 tilts by less than one.
    vtkMath::Normalize(up);
    EXPECT_GT(up[2], 0.99) << "the occlusal direction stays up";
  }
  *GetTeethDatabaseSlot() = nullptr;
}

TEST(ReconstructionBase, RefreshEntersTheStepWithAnEmptyUndoHistory) {
  CADRuntimeFixture runtime;
  auto model = std::make_shared<xMeshLabel>("model", 0, 5, BoxMesh(1, 1, 1), false);
  auto other = std::make_shared<xMeshLabel>("other", 0, 6, BoxMesh(1, 1, 1), false);
  runtime.document->GetObjects() = {model, other};
  xCrownBridgeReconstruction r;
  r.AddObjectId(5);
  runtime.undo->BeginGroup("Edit", 0);
  runtime.undo->AddUndo(&r, new Counter);
  runtime.undo->EndGroup();
  // Without this check an entry that was never recorded would let the test pass, as the history
  // would be empty before Refresh too.
  ASSERT_TRUE(runtime.undo->CanUndo());
  r.Refresh();
  EXPECT_FALSE(runtime.undo->CanUndo());
  EXPECT_TRUE(model->IsVisible()) << "the step's objects shown";
  EXPECT_FALSE(other->IsVisible()) << "all others hidden";
}

TEST(ReconstructionBase, LibraryFitAgreesWithTheLandmarkSimilarity) {
  QTemporaryDir data;
  ASSERT_EQ(QProcess::execute("python3", {VL_SOURCE_SCRIPTS "/make_teeth_library.py", data.path() + "/teeth_libraries/a",
                                          "--guid", "{fit}"}),
            0);
  CADRuntimeFixture runtime;
  xTeethLibraries registry(data.path() + "/");
  *GetTeethDatabaseSlot() = &registry;

  xCrownBridgeReconstruction r("Fit", "{fit}", 0);
  r.AddTeeth(MakeTeeth({"14", "16", "21"}, "{fit}"));
  // 14 and 16 have margin lines (the first and last such), 21 none.
  const Vec3f p14{2, 30, 5}, p16{-9, 41, 7};
  // The teeth are sorted by now: 21, 14 and 16 stand at arch places 7, 11 and 13, so index 1 is 14
  // and index 2 is 16.
  r.GetTeeth()[1]->GetMarginLine(0)->SetLinePoints({p14});
  r.GetTeeth()[2]->GetMarginLine(0)->SetLinePoints({p16});
  vtkNew<vtkTransform> fit;
  r.FitLibraryTeethTransform(fit, 0);

  double l14[3], l16[3];
  FindReconstructionLibrary(r)->GetTooth(4, 1, false)->GetToothWorldCenter(l14);
  FindReconstructionLibrary(r)->GetTooth(6, 1, false)->GetToothWorldCenter(l16);
  double mapped[3];
  fit->TransformPoint(l14, mapped);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mapped[k], p14[static_cast<size_t>(k)], 1e-4);
  fit->TransformPoint(l16, mapped);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mapped[k], p16[static_cast<size_t>(k)], 1e-4);

  // VTK's similarity through the two landmarks and a third on the rotation axis's side: both
  // map the segment alike, so a point on the segment lands on the same place.
  vtkNew<vtkPoints> source, target;
  source->InsertNextPoint(l14);
  source->InsertNextPoint(l16);
  target->InsertNextPoint(p14[0], p14[1], p14[2]);
  target->InsertNextPoint(p16[0], p16[1], p16[2]);
  vtkNew<vtkLandmarkTransform> peer;
  peer->SetSourceLandmarks(source);
  peer->SetTargetLandmarks(target);
  peer->SetModeToSimilarity();
  peer->Update();
  // Two point pairs leave the turn about their segment open, so the two fits may differ away from
  // it. The midpoint lies on the segment and has to agree.
  const double mid[3] = {(l14[0] + l16[0]) / 2 + 0, (l14[1] + l16[1]) / 2, (l14[2] + l16[2]) / 2};
  double ours[3], theirs[3];
  fit->TransformPoint(mid, ours);
  peer->TransformPoint(mid, theirs);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(ours[k], theirs[k], 1e-4);
  // The determinant is the cube of the uniform scale and does not depend on the rotation, so it
  // can be compared even where the turns differ.
  EXPECT_NEAR(fit->GetMatrix()->Determinant(), peer->GetMatrix()->Determinant(), 1e-3) << "the same scale";

  // One tooth with a line: a translation only.
  r.GetTeeth()[2]->RemoveMarginLine(0);
  vtkNew<vtkTransform> shift;
  r.FitLibraryTeethTransform(shift, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(shift->GetMatrix()->GetElement(i, j), i == j ? 1 : 0);
  // The shift takes the library's 14 onto the point of its margin line.
  EXPECT_NEAR(shift->GetMatrix()->GetElement(0, 3), p14[0] - l14[0], 1e-5);
  // None: unchanged.
  r.GetTeeth()[1]->RemoveMarginLine(0);
  vtkNew<vtkTransform> none;
  r.FitLibraryTeethTransform(none, 0);
  EXPECT_TRUE(none->GetMatrix()->IsIdentity());
  *GetTeethDatabaseSlot() = nullptr;
}
