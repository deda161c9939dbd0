// Closed crowns, the overpress surface and the overpress reconstruction's own workflow, record
// (xmllint), clean-up and a cancelled blockout surface, and the abutments on the crown bottoms with both rollbacks, on the arch
// of ShrinkOpsFixture.h.

#include "../../core/tests/ScriptedCancel.h"
#include "../../core/tests/TestLog.h"
#include "RecordProjectIO.h"
#include "ShrinkOpsFixture.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xColor.h"
#include "xCrownShrink.h"
#include "xEmergencyProfile.h"
#include "xLoadProject.h"
#include "xOverpressReconstruction.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkMath.h>

#include <functional>
#include <set>

using shrinkfixture::BoundaryEdgeCount;
using shrinkfixture::Fixture;
using shrinkfixture::Volume;

namespace {

// Takes a snapshot of the ids of all objects in the fixture's document. The tests take one before
// and one after an operation and compare the sets for equality, so an object left behind and an
// object deleted by mistake both fail. Ids are held rather than pointers, so a snapshot stays
// usable after its objects are deleted.
std::set<int> DocumentIds(const Fixture& f) {
  std::set<int> ids;
  for (const auto& object : f.runtime.document->GetObjects()) ids.insert(object->GetId());
  return ids;
}

// The arch after its shrinks: shrink objects for all three teeth and one unit bridge (the
// merged crown of 14 standing in) as the result.
struct OverpressFixture : Fixture {
  // The shrinks are made first because InitializeCrowns builds the closed crowns from them.
  // EXPECT_TRUE is used since the ASSERT macros return from the function, which a constructor does
  // not allow; a failure here is reported but the test body still runs.
  OverpressFixture() {
    EXPECT_TRUE(record.CreateCrownShrinks(false));
    record.UnitBridgeIds = {record.CrownMergedId.at(0)};
  }
};

}  // namespace

// Follows InitializeCrowns from the shrink objects to the record's Overpress: first its own data,
// then the closed crowns, then the surface and antagonist in its object list, and last what was
// added to the document and what the clean-up takes away again.
TEST(Overpress, InitializeCrownsClosesEachShrinkAndHandsTheOverpressItsObjects) {
  OverpressFixture f;
  const std::set<int> before = DocumentIds(f);
  // Copied by value before the crowns are made, so the later comparison is with the colour as it
  // was at this point.
  const std::array<float, 4> shrinkColour = f.Find(f.record.CrownShrinks.at(0)->CrownShrinkId)->GetColor();
  ASSERT_TRUE(f.record.InitializeCrowns());
  ASSERT_NE(f.record.Overpress, nullptr);
  xOverpressReconstruction& overpress = *f.record.Overpress;
  EXPECT_EQ(overpress.GetKind(), 21);
  EXPECT_EQ(overpress.GetName(), "Bridge");
  EXPECT_EQ(overpress.GetTeethLibraryGuid(), "{lib}");
  ASSERT_EQ(overpress.GetTeeth().size(), 3u);
  // Compares addresses, not contents: the same tooth id must lead to a different tooth object in
  // each of the two records.
  EXPECT_NE(overpress.FindToothById(0), f.record.FindToothById(0)) << "copies of the teeth";
  ASSERT_EQ(overpress.CrownId.size(), 3u);
  for (const auto& entry : overpress.CrownId) {
    SCOPED_TRACE(entry.first);
    xMeshLabel* crown = f.Find(entry.second);
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->GetKind(), 2);
    // An edge used by only one face is a boundary edge, so zero of them means a closed mesh. The
    // volume on the next line is only meaningful once that holds.
    EXPECT_EQ(BoundaryEdgeCount(crown->GetMesh()), 0) << "the margin closed by a patch";
    EXPECT_GT(Volume(crown->GetMesh()), 0.0);
  }
  EXPECT_EQ(f.Find(overpress.CrownId.at(0))->GetColor(), shrinkColour) << "the shrink object's colour stays";

  const auto& imported = overpress.GetObjectIds();
  // The positions carry meaning: entry 0 is the overpress surface and entry 1 the antagonist.
  ASSERT_EQ(imported.size(), 2u);
  EXPECT_EQ(imported[1], f.antagonist->GetId());
  xMeshLabel* surface = f.Find(imported[0]);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetKind(), 0);
  // The surface has kind 0 but wears the default colour of kind 57, so its colour does not tell
  // its kind. The lookup on the next line finds it by kind 0.
  EXPECT_EQ(surface->GetColor(), GetDefaultObjectColor(57).ToArray());
  EXPECT_EQ(overpress.FindObjectByType(0, -1), surface);
  double dir[3];
  surface->GetUndercutDir(dir);
  EXPECT_NEAR(dir[2], 1.0, 1e-6) << "the bottoms' insertion direction";
  // The gum is cut to the crowns' boxes grown by 5 and holed under both bottoms; the framework
  // (the dome of 14) is joined to it.
  vtkNew<vtkPolyData> world;
  surface->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  // In x the boxes run from -3.5 to 23.5, and growing them by 5 gives -8.5 and 28.5. The tolerance
  // of 0.51 accepts -9.01 to -7.99 at the low end. The top in z is held to 0.05 because it comes
  // from the dome and not from the cut.
  EXPECT_NEAR(bounds[0], -3.5 - 5, 0.51);
  EXPECT_NEAR(bounds[1], 23.5 + 5, 0.51);
  EXPECT_NEAR(bounds[5], 3.5, 0.05);
  // The two bottoms are centred at x = 0 and x = 20. If gum were left there, the closest surface
  // point would lie near the centre; a distance above 2.4 shows the hole. The cell id is checked
  // first because the closest point is only meaningful when a cell was found.
  for (double x : {0.0, 20.0}) {
    double centre[3] = {x, 0, 0};
    double closest[3];
    const vtkIdType cell = surface->FindClosestSurfacePoint(centre, closest, 0);
    ASSERT_GE(cell, 0);
    EXPECT_GT(std::sqrt(vtkMath::Distance2BetweenPoints(centre, closest)), 2.4) << "no gum under the bottom at " << x;
  }

  // Exactly the new objects: three crowns and the surface.
  std::set<int> added;
  for (int id : DocumentIds(f))
    if (!before.count(id)) added.insert(id);
  EXPECT_EQ(added, (std::set<int>{overpress.CrownId.at(0), overpress.CrownId.at(1), overpress.CrownId.at(2), imported[0]}));

  overpress.ClearObjects();
  // The antagonist is in the overpress's object list too, yet it belongs to the snapshot taken
  // before, so this equality also demands that the clean-up spares objects which were merely
  // listed.
  EXPECT_EQ(DocumentIds(f), before) << "the clean-up removes exactly them, the model stays";
  EXPECT_TRUE(overpress.CrownId.empty());
}

// Each block starts from a new fixture and takes away different inputs. InitializeCrowns still
// succeeds with a missing model, shrink object, result or antagonist; the gap shows only in the
// object list and in CrownId.
TEST(Overpress, WithoutModelResultOrShrinkObjectsTheSurfaceOrCrownIsLeftOut) {
  {
    OverpressFixture f;
    f.Delete(f.model->GetId());
    f.Delete(f.record.CrownShrinks.at(1)->CrownShrinkId);
    ASSERT_TRUE(f.record.InitializeCrowns());
    // A surface that could not be made leaves -1 in entry 0, so the antagonist keeps its place in
    // entry 1.
    EXPECT_EQ(f.record.Overpress->GetObjectIds(), (std::vector<std::int32_t>{-1, f.antagonist->GetId()}));
    EXPECT_EQ(f.record.Overpress->CrownId.count(1), 0u) << "its shrink object was deleted";
    EXPECT_EQ(f.record.Overpress->CrownId.size(), 2u);
  }
  {
    OverpressFixture f;
    // Without a unit bridge there is no framework to join to the gum, and the surface is refused
    // even though the model is still there.
    f.record.UnitBridgeIds.clear();
    f.Delete(f.antagonist->GetId());
    EXPECT_EQ(f.record.InitializeOverpressSurface({}), -1) << "no result";
    ASSERT_TRUE(f.record.InitializeCrowns());
    // A missing antagonist shortens the list instead of leaving a -1, so readers have to check the
    // size before using entry 1.
    EXPECT_EQ(f.record.Overpress->GetObjectIds(), (std::vector<std::int32_t>{-1})) << "no antagonist listed";
  }
  {
    OverpressFixture f;
    f.record.CrownBottoms.clear();
    EXPECT_EQ(f.record.InitializeOverpressSurface({}), -1) << "no bottoms";
  }
}

// Walks the overpress through steps 0, 1, 2, 1 and 0, comparing the document with a snapshot at
// each stop. The record is saved and read back twice, at step 2 with merged bridges and at step 0
// with a blockout surface, and a final read of altered XML must fail.
TEST(Overpress, ItsWorkflowGoesToItsFinalStepAndBackAndItsRecordReadsBack) {
  OverpressFixture f;
  {
    // An overpress built on its own, without crowns or a document given to it here, must answer
    // with the same refusal as one that is set up but has no surface.
    xOverpressReconstruction lonely("O", "g", 21);
    QString message;
    EXPECT_FALSE(lonely.CanGoNext(message, 0));
    EXPECT_EQ(message, "Blockout surface has to be created first.");
    EXPECT_FALSE(lonely.CanGoBack());
  }
  ASSERT_TRUE(f.record.InitializeCrowns());
  xOverpressReconstruction& overpress = *f.record.Overpress;
  const std::set<int> initialized = DocumentIds(f);
  QString message;
  EXPECT_FALSE(overpress.CanGoNext(message, 0));
  EXPECT_EQ(message, "Blockout surface has to be created first.");
  xBlockoutParameters params;
  params.ApplyTool = false;
  overpress.AddBlockoutSurface(params);
  const int firstSurface = overpress.BlockoutSurfaceId;
  ASSERT_NE(overpress.GetBlockoutSurface(), nullptr);
  overpress.AddBlockoutSurface(params);
  EXPECT_EQ(DocumentIds(f).count(firstSurface), 0u) << "a second surface replaces the first";
  ASSERT_NE(overpress.GetBlockoutSurface(), nullptr);
  // Two calls were made but the document grew by one object, so the first surface was deleted and
  // not just dropped from the record.
  EXPECT_EQ(DocumentIds(f).size(), initialized.size() + 1);
  xMeshLabel* crown = f.Find(overpress.CrownId.begin()->second);
  ASSERT_NE(crown, nullptr);
  // Kept as the reference for the way back: the crown's mesh is emptied further down and must have
  // this many points again at step 0.
  const vtkIdType crownPoints = crown->GetMesh()->GetNumberOfPoints();

  // Filled beforehand so that the empty message below proves CanGoNext clears the text when it
  // allows the step.
  message = "x";
  EXPECT_FALSE(overpress.IsFinalStep());
  EXPECT_TRUE(overpress.CanGoNext(message, 0));
  EXPECT_TRUE(message.isEmpty());
  overpress.NextStep(0);
  EXPECT_EQ(overpress.GetWizardStep(), 1);
  EXPECT_EQ(overpress.BlockoutSurfaceId, -1) << "the surface becomes the blockout model";
  xMeshLabel* blockoutModel = f.Find(overpress.BlockoutModelId);
  ASSERT_NE(blockoutModel, nullptr);
  EXPECT_EQ(blockoutModel->GetKind(), 57);
  EXPECT_TRUE(blockoutModel->IsVisible());
  EXPECT_TRUE(f.antagonist->IsVisible()) << "the modelation shows the antagonist for the contacts";
  EXPECT_EQ(overpress.GetAreaObject("ApproximalArea"), blockoutModel);
  EXPECT_EQ(overpress.GetAreaObject("PonticArea"), blockoutModel) << "without gingiva";
  EXPECT_EQ(overpress.GetAreaObject("OcclusalArea"), f.antagonist.get());
  ASSERT_NE(overpress.GetAreaScalars("ApproximalArea"), nullptr);
  // The scalars hold one value for each point of the blockout model, so they fit only that mesh
  // and must go when it goes.
  EXPECT_EQ(overpress.GetAreaScalars("ApproximalArea")->GetNumberOfTuples(), blockoutModel->GetNumberOfPoints());
  {
    QStringList names;
    for (const xObjectsGroup::Entry& group : overpress.GetObjectGroups()) names << group.name;
    EXPECT_EQ(names.last(), "Created - Overpress") << names.join('|').toStdString();
    EXPECT_TRUE(names.contains(f.record.GetTeeth().front()->GetFDIName() + " - Overpress")) << names.join('|').toStdString();
  }
  EXPECT_EQ(overpress.GetResultMeshes(), overpress.GetOverpressCrowns()) << "before the merge";
  EXPECT_TRUE(overpress.AreCrownsMerged()) << "the modelation's sculpting tools work on the closed crowns";
  EXPECT_EQ(overpress.GetBaseMesh(), blockoutModel);
  // Reference for both directions of the next step: going on may add only the bridges to this set,
  // and going back must restore exactly this set.
  const std::set<int> modelled = DocumentIds(f);
  EXPECT_TRUE(overpress.CanGoNext(message, 0));
  overpress.NextStep(0);
  EXPECT_EQ(overpress.GetWizardStep(), 2);
  EXPECT_TRUE(overpress.IsFinalStep());
  EXPECT_FALSE(overpress.CanGoNext(message, 0));
  EXPECT_TRUE(message.isEmpty()) << "the last step goes on without a reason";
  EXPECT_FALSE(f.antagonist->IsVisible());
  // Leaving the modelation merges the crowns into the framework's bridges.
  const std::vector<xMeshLabel*> bridges = overpress.GetMergedBridges();
  ASSERT_FALSE(bridges.empty());
  EXPECT_TRUE(overpress.AreCrownsMerged()) << "the freeform's sculpting tools work on the merged bridges";
  EXPECT_EQ(bridges.size(), overpress.BridgeMergedIds.size());
  EXPECT_EQ(DocumentIds(f).size(), modelled.size() + bridges.size()) << "only the bridges were added";
  for (xMeshLabel* bridge : bridges) {
    EXPECT_EQ(bridge->GetKind(), 8);
    EXPECT_TRUE(bridge->IsVisible());
    // Colour components run from 0 to 1, so a green value of 205 is expected as 205 / 255, about
    // 0.804.
    EXPECT_NEAR(bridge->GetColor()[1], 205 / 255.0f, 1e-6);
  }
  // The closed crowns are hidden and not deleted, since going back to step 1 needs them again.
  for (xMeshLabel* closed : overpress.GetOverpressCrowns()) EXPECT_FALSE(closed->IsVisible());
  EXPECT_FALSE(blockoutModel->IsVisible());
  EXPECT_EQ(overpress.GetResultMeshes(), bridges);
  EXPECT_EQ(overpress.GetFreeformObjects().size(), bridges.size());
  {
    QTemporaryDir dir;
    const SavedRecord saved = SaveRecord(f.record, dir.path());
    QFile file(dir.path() + "/step2.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved.xml);
    file.close();
    // The file is closed before this so that its whole content is on disk. QProcess::execute
    // returns the exit code of xmllint, or a negative value when it can't be started, so a machine
    // without the tool fails here too.
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
    xCrownBridgeReconstruction loaded;
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(saved.xml));
    xLoadProject project(dir.path(), "p", 3);
    // The XML and the binary data are saved apart. The project needs the data before ReadChildren
    // runs, because the elements are read against it.
    project.SetDataBytes(saved.data);
    ASSERT_TRUE(loaded.ReadChildren(doc.documentElement().firstChildElement(), &project));
    ASSERT_NE(loaded.Overpress, nullptr);
    EXPECT_EQ(loaded.Overpress->GetWizardStep(), 2);
    EXPECT_EQ(loaded.Overpress->BridgeMergedIds, overpress.BridgeMergedIds);
  }
  // This deletes the merged bridges, so the pointers in the bridges vector must not be used from
  // here on.
  overpress.PreviousStep();
  EXPECT_EQ(overpress.GetWizardStep(), 1);
  EXPECT_TRUE(overpress.BridgeMergedIds.empty());
  EXPECT_EQ(DocumentIds(f), modelled) << "going back deletes the bridges and nothing else";
  EXPECT_NE(f.Find(overpress.BlockoutModelId), nullptr);
  // Empties the crown in place, leaving it with 0 points. Had the step back left the crowns alone,
  // the count checked below would stay at 0.
  crown->GetMesh()->DeepCopy(vtkNew<vtkPolyData>().GetPointer());  // an edit of the modelation
  overpress.PreviousStep();
  EXPECT_EQ(overpress.GetWizardStep(), 0);
  EXPECT_EQ(overpress.BlockoutModelId, -1);
  EXPECT_EQ(overpress.GetAreaScalars("ApproximalArea"), nullptr) << "the areas go with the blockout model";
  EXPECT_EQ(DocumentIds(f), initialized) << "only the step's blockout objects were deleted";
  EXPECT_EQ(crown->GetMesh()->GetNumberOfPoints(), crownPoints) << "the crowns are back as the step found them";
  EXPECT_FALSE(overpress.CanGoBack()) << "the owner's step machine takes it back from here";
  // The way back left no surface, so one is made again; otherwise the saved record would hold -1
  // and reading back its blockout id would prove little.
  overpress.AddBlockoutSurface(params);

  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(f.record, dir.path());
  const QByteArray& xml = saved.xml;
  const QByteArray& data = saved.data;
  QFile file(dir.path() + "/overpress.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml);
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);

  xCrownBridgeReconstruction loaded;
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(xml));
  xLoadProject project(dir.path(), "p", 3);
  project.SetDataBytes(data);
  ASSERT_TRUE(loaded.ReadChildren(doc.documentElement().firstChildElement(), &project));
  ASSERT_NE(loaded.Overpress, nullptr);
  EXPECT_EQ(loaded.Overpress->GetKind(), 21);
  EXPECT_EQ(loaded.Overpress->GetName(), "Bridge");
  EXPECT_EQ(loaded.Overpress->CrownId, overpress.CrownId);
  EXPECT_EQ(loaded.Overpress->GetObjectIds(), overpress.GetObjectIds());
  EXPECT_EQ(loaded.Overpress->GetTeeth().size(), 3u);
  EXPECT_EQ(loaded.Overpress->BlockoutSurfaceId, overpress.BlockoutSurfaceId) << "its blockout keys read back";
  EXPECT_EQ(loaded.Overpress->GetParameters().ApplyTool, false);

  // Another Type inside the element fails the read.
  QByteArray bad = xml;
  // Edits the raw bytes: find the overpress element, then the first Type tag after it, then
  // replace the text between that tag's '>' and the next '<'. Searching from the element's
  // position keeps an earlier Type of the outer record untouched.
  const int at = bad.indexOf("<OverpressReconstruction");
  ASSERT_GE(at, 0);
  const QByteArray typeTag = "<Type";
  const int typeAt = bad.indexOf(typeTag, at);
  const int textAt = bad.indexOf('>', typeAt) + 1;
  const int textEnd = bad.indexOf('<', textAt);
  // The length is given explicitly because the value contains zero bytes, which would end a plain
  // C string. Base64 text has no markup characters, so the document still parses and the refusal
  // has to come from ReadChildren.
  bad.replace(textAt, textEnd - textAt, QByteArray::fromRawData("\x05\x00\x00\x00", 4).toBase64());
  QDomDocument badDoc;
  ASSERT_TRUE(badDoc.setContent(bad));
  xCrownBridgeReconstruction refused;
  EXPECT_FALSE(refused.ReadChildren(badDoc.documentElement().firstChildElement(), &project));
}

// Cancel in the "Undercut" progress of a new blockout surface: nothing is made, the surface
// made before stays in the document as the record's surface, the record keeps that surface's
// parameters, no message is asked and the cancel is logged; for the record's own builder and for
// the step's Generate (which replaces the surface only once a new one is made).
TEST(Overpress, CancelInTheUndercutProgressKeepsTheSurfaceBefore) {
  OverpressFixture f;
  ASSERT_TRUE(f.record.InitializeCrowns());
  xOverpressReconstruction& overpress = *f.record.Overpress;
  vltest::MessageRecorder messages;
  // The log has to be listening before the first surface is made, since the count of "Undercut
  // End" at the end includes that one.
  TestLog log;
  xBlockoutParameters first;
  first.ApplyTool = false;
  overpress.AddBlockoutSurface(first);
  const int surface = overpress.BlockoutSurfaceId;
  ASSERT_NE(overpress.GetBlockoutSurface(), nullptr);
  const std::set<int> before = DocumentIds(f);
  // A copy and not a reference, so the checks in the loop don't compare the live parameters with
  // themselves.
  const xBlockoutParameters kept = overpress.GetParameters();

  xBlockoutParameters second = first;
  // Offset and angle get values of their own, so a cancelled call that stored its parameters
  // anyway would show up against the kept ones.
  second.Offset = 0.4f;
  second.BlockoutAngle = 10.0f;
  const struct {
    const char* name;
    std::function<bool()> run;  // whether a surface came back
  } callers[] = {
      {"CreateBlockoutSurface", [&] { return overpress.CreateBlockoutSurface(second, nullptr, nullptr) != nullptr; }},
      {"AddBlockoutSurface",
       [&] {
         overpress.AddBlockoutSurface(second);
         return overpress.BlockoutSurfaceId != surface;
       }},
  };
  for (const auto& caller : callers) {
    SCOPED_TRACE(caller.name);
    // Made anew for each caller and gone at the end of the iteration, so each call meets its own
    // cancel and its own list of questions.
    ScriptedCancel cancel("Undercut");
    EXPECT_FALSE(caller.run());
    EXPECT_EQ(cancel.asked.front(), "Undercut");
    EXPECT_EQ(overpress.BlockoutSurfaceId, surface);
    EXPECT_NE(overpress.GetBlockoutSurface(), nullptr);
    EXPECT_EQ(DocumentIds(f), before);
    EXPECT_EQ(overpress.GetParameters().Offset, kept.Offset);
    EXPECT_EQ(overpress.GetParameters().BlockoutAngle, kept.BlockoutAngle);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(overpress.GetParameters().UndercutDir[k], kept.UndercutDir[k]);
  }
  EXPECT_TRUE(messages.Messages().empty());
  const QString text = log.Text();
  // One cancel for each of the two callers makes 2, and neither of them may add an "End" line.
  EXPECT_EQ(text.count("Undercut Cancelled"), 2) << text.toStdString();
  EXPECT_EQ(text.count("Undercut End"), 1) << "only the first surface was finished";
}

// Checks the shapes before any document object exists: their link to the bottom, their open rim,
// their axis and their width. A second call with the other abutment type then shows that the
// earlier ones are replaced.
TEST(Abutments, OneBodyPerBottomStandingOnItsInsertionAxis) {
  Fixture f;
  EXPECT_FALSE(f.record.AreAbutmentsDone()) << "none yet";
  // 16's stump leans: its abutment follows the stump's insertion direction.
  double lean[3] = {0.6, 0, 0.8};
  f.Find(f.record.GetCrownBottom(2)->CreatedId)->SetUndercutDir(lean);
  // Has to follow SetUndercutDir and come before the abutments are made, so that the new direction
  // has reached the bottom's data by then.
  f.record.GetCrownBottom(2)->CopyInsertDirectionToMinimalThickness();
  ASSERT_TRUE(f.record.CreateTelescopicAbutments());
  ASSERT_EQ(f.record.Abutments.size(), 2u);
  EXPECT_TRUE(f.record.AreAbutmentsDone());
  // Only teeth 0 and 2 have bottoms, which is why three teeth give two abutments.
  for (int tooth : {0, 2}) {
    SCOPED_TRACE(tooth);
    const xAbutmentParametric& abutment = *f.record.Abutments.at(tooth);
    EXPECT_NE(dynamic_cast<const xAbutmentTelescopic*>(&abutment), nullptr);
    EXPECT_EQ(abutment.GetBottom(), f.record.GetCrownBottom(tooth));
    // At this stage the body exists only as the abutment's temporary mesh; -1 means that no
    // document object has been made from it.
    EXPECT_EQ(abutment.GetObjectId(), -1);
    EXPECT_EQ(abutment.GetMergedCrownId(), f.record.GetCrownBottom(tooth)->MergedId);
    vtkPolyData* body = abutment.GetTempMesh();
    EXPECT_EQ(BoundaryEdgeCount(body), 200) << "open along the rim it stands on";
    float axis[3];
    abutment.GetInsertDirection(axis);
    EXPECT_NEAR(axis[0], tooth == 2 ? 0.6f : 0.0f, 1e-6f);
    // Every body point lies within the rim's radius of the axis through the rim's centre.
    double centre[3];
    abutment.GetOrigin(centre);
    EXPECT_NEAR(std::hypot(centre[0] - Fixture::kToothX[tooth], centre[1]), 0.0, 1e-3);
    double farthest = 0;
    for (vtkIdType i = 0; i < body->GetNumberOfPoints(); ++i) {
      double d[3];
      for (int k = 0; k < 3; ++k) d[k] = body->GetPoint(i)[k] - centre[k];
      // The part of d along the unit axis is taken away, and the length of the rest is the
      // distance from the axis. For the leaning axis (0.6, 0, 0.8) and d = (1, 0, 0), along is
      // 0.6, the rest is (0.64, 0, -0.48) and the distance is 0.8.
      const double along = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
      for (int k = 0; k < 3; ++k) d[k] -= along * axis[k];
      farthest = std::max(farthest, vtkMath::Norm(d));
    }
    EXPECT_LT(farthest, 3.0 + 1e-3) << "no wider than the stump's rim";
    // The lower limit rules out a body that has shrunk onto its axis, which would pass the upper
    // limit as well.
    EXPECT_GT(farthest, 1.0);
  }
  // The upright stump's rim, a 24-gon of radius 3, measured open.
  EXPECT_NEAR(f.record.Abutments.at(0)->GetBottomRadius(), 23 * 6 * std::sin(M_PI / 24) / (2 * M_PI), 1e-3);

  // Kept only to compare addresses; the abutment behind it is replaced by the next call and must
  // not be read through this pointer.
  const xAbutmentParametric* first = f.record.Abutments.at(0).get();
  ASSERT_TRUE(f.record.CreateWaxupAbutments());
  EXPECT_EQ(f.record.Abutments.size(), 2u) << "replaced, not added";
  EXPECT_NE(f.record.Abutments.at(0).get(), first);
  EXPECT_NE(dynamic_cast<const xAbutmentWaxup*>(f.record.Abutments.at(0).get()), nullptr);
}

// The two rollbacks are opposites: DeleteAbutmentObjects removes the document objects and keeps
// the abutments, while ClearAbutments drops the abutments and leaves their objects in the
// document.
TEST(Abutments, ObjectsAndBothRollbacksTouchExactlyTheAbutmentsObjects) {
  Fixture f;
  ASSERT_TRUE(f.record.CreateTelescopicAbutments());
  const std::set<int> before = DocumentIds(f);
  ASSERT_TRUE(f.record.CreateAbutmentObjects(true));
  std::set<int> made;
  for (const auto& entry : f.record.Abutments) {
    xMeshLabel* object = f.Find(entry.second->GetObjectId());
    ASSERT_NE(object, nullptr);
    made.insert(object->GetId());
    EXPECT_EQ(object->GetKind(), 68) << "an \"Abutment Shrinked\"";
    EXPECT_EQ(object->GetName(), f.record.FindToothById(entry.first)->GetFDIName());
    // The mask is indexed by point, so it needs exactly one entry for each point of the finished
    // object.
    EXPECT_EQ(object->GetProtectionMask().size(), size_t(object->GetNumberOfPoints()));
    // The body is closed onto its bottom: one part, no rim left open.
    EXPECT_EQ(BoundaryEdgeCount(object->GetMesh()), 0);
    // The lower limit is the shape's own point count less the 200 of its open rim, so joining the
    // body to its bottom may use up rim points but must not lose the body.
    EXPECT_GT(object->GetNumberOfPoints(), entry.second->GetTempMesh()->GetNumberOfPoints() - 200);
    EXPECT_EQ(f.record.GetAbutmentOfTooth(f.record.FindToothById(entry.first)), entry.second.get());
  }
  EXPECT_EQ(made.size(), 2u);
  std::set<int> all = before;
  all.insert(made.begin(), made.end());
  EXPECT_EQ(DocumentIds(f), all);
  // GetFreeformObjects depends on the current step, so the record is put on that step before
  // asking.
  f.record.SetWizardStep(16);
  EXPECT_EQ(f.record.GetFreeformObjects().size(), 2u) << "the Freeform step edits them";

  f.record.DeleteAbutmentObjects();
  EXPECT_EQ(DocumentIds(f), before);
  EXPECT_EQ(f.record.Abutments.size(), 2u) << "the abutments stay";
  // The ids are reset along with the deletion. That makes the second call below harmless, as no
  // abutment points to an object any more.
  for (const auto& entry : f.record.Abutments) EXPECT_EQ(entry.second->GetObjectId(), -1);
  f.record.DeleteAbutmentObjects();
  EXPECT_EQ(DocumentIds(f), before) << "a second time deletes nothing";

  ASSERT_TRUE(f.record.CreateAbutmentObjects(false));
  // Ids of deleted objects are not handed out again, so an old id can't lead to one of the new
  // objects.
  for (const auto& entry : f.record.Abutments) EXPECT_EQ(made.count(entry.second->GetObjectId()), 0u) << "new ids";
  const std::set<int> withObjects = DocumentIds(f);
  f.record.ClearAbutments();
  EXPECT_TRUE(f.record.Abutments.empty());
  EXPECT_EQ(DocumentIds(f), withObjects) << "their objects stay";
}

// Separates two cases: a bottom whose created object is gone is skipped while the calls still
// succeed, but a record with no bottoms at all makes both calls return false.
TEST(Abutments, ABottomWithoutObjectsGetsNoShapeAndNoObject) {
  Fixture f;
  xCrownBottom& bottom = *f.record.GetCrownBottom(2);
  f.Delete(bottom.CreatedId);
  ASSERT_TRUE(f.record.CreateTelescopicAbutments());
  // The abutment still gets its entry in the map, only without a shape, so callers must ask
  // HasTempMesh before they use the mesh. One such entry is enough to make AreAbutmentsDone false.
  EXPECT_FALSE(f.record.Abutments.at(2)->HasTempMesh()) << "no created object to stand on";
  EXPECT_FALSE(f.record.AreAbutmentsDone());
  ASSERT_TRUE(f.record.CreateAbutmentObjects(true));
  EXPECT_EQ(f.record.Abutments.at(2)->GetObjectId(), -1) << "skipped";
  EXPECT_NE(f.record.Abutments.at(0)->GetObjectId(), -1);

  Fixture none;
  none.record.CrownBottoms.clear();
  EXPECT_FALSE(none.record.CreateTelescopicAbutments());
  EXPECT_TRUE(none.record.Abutments.empty());
  EXPECT_FALSE(none.record.CreateAbutmentObjects(false));
}

TEST(Abutments, ShapesAndProfilesReadBackFromTheProjectSoTheStepsCanGoOn) {
  Fixture f;
  // The line comes first because the emergency profiles are built from it.
  f.DrawEmergenceLine(30);
  ASSERT_TRUE(f.record.BuildEmergencyProfiles());
  ASSERT_TRUE(f.record.CreateTelescopicAbutments());
  QTemporaryDir dir;
  xCrownBridgeReconstruction loaded;
  ASSERT_TRUE(LoadRecord(SaveRecord(f.record, dir.path()), dir.path(), loaded));
  EXPECT_TRUE(loaded.AreAbutmentsDone()) << "the shapes came back";
  const xAbutmentParametric& abutment = *loaded.Abutments.at(0);
  EXPECT_EQ(abutment.GetMergedCrownId(), f.record.Abutments.at(0)->GetMergedCrownId());
  EXPECT_EQ(abutment.GetTempMesh()->GetNumberOfCells(), f.record.Abutments.at(0)->GetTempMesh()->GetNumberOfCells());
  // The link must lead to the loaded record's own bottom, not to the one in the record that was
  // saved.
  EXPECT_EQ(abutment.GetBottom(), loaded.GetCrownBottom(0));
  const xEmergencyProfile* profile = loaded.GetCrownBottom(0)->EmergencyProfile.get();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetProfileMesh()->GetNumberOfCells(),
            f.record.GetCrownBottom(0)->EmergencyProfile->GetProfileMesh()->GetNumberOfCells());
  EXPECT_GT(profile->GetProfileMesh()->GetNumberOfCells(), 0);
  // The loaded record goes on where the saved one stood: its abutments make their objects.
  f.record.Abutments.clear();
  // The loaded abutments move into the fixture's record, whose document holds the objects needed
  // to make theirs. The map was emptied first, so the loaded record is left with no abutments
  // after the swap.
  loaded.Abutments.swap(f.record.Abutments);
  // After the swap the abutments still point to the bottoms of the loaded record, so each one is
  // tied to the bottom of the same tooth here before its object is made.
  for (const auto& entry : f.record.Abutments) entry.second->SetBottom(f.record.GetCrownBottom(entry.first));
  ASSERT_TRUE(f.record.CreateAbutmentObjects(true));
  EXPECT_NE(f.Find(f.record.Abutments.at(2)->GetObjectId()), nullptr);
}
