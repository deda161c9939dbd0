// The waxup's stitch and its overpress follow-up (kind 22): the steps both ways with their
// messages and exactly the objects each step makes or deletes, the follow-up's own steps, and
// the record with the follow-up inside (xmllint, read back, written again byte for byte).
#include "../../tests/RecordProjectIO.h"
#include "WaxupFixture.h"
#include "xOverpressWaxupReconstruction.h"
#include "xWaxupShrink.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <set>

using waxupfixture::Fixture;

namespace {

// Gives the ids as a set, so two snapshots compare regardless of the document's order, and one
// equality check shows both an object left behind and one deleted by mistake.
std::set<int> DocumentIds(const Fixture& f) {
  std::set<int> ids;
  for (const auto& object : f.runtime.document->GetObjects()) ids.insert(object->GetId());
  return ids;
}

// The fixture's waxup merged onto its bottoms as the merged waxup (kind 67), the record at step 3.
struct MergedFixture : Fixture {
  // The base fixture is already constructed here, so its waxup and bottoms can be merged. The
  // record refers to the merged label by id only, and the step is set directly, without running
  // the steps before it.
  MergedFixture() {
    vtkNew<vtkPolyData> merged;
    xWaxupStitcher(waxup.get(), record.GetBottoms()).Merge(merged, 0.8f, 0.05f, false);
    auto label = Add("Waxup Merged", 67, merged);
    record.WaxupMergedId = label->GetId();
    record.SetWizardStep(3);
  }
};

}  // namespace

TEST(OverpressWaxup, TheStitchStepNeedsTheMergedWaxupAndBackDeletesOnlyItsObject) {
  MergedFixture f;
  const int mergedId = f.record.WaxupMergedId;
  // -1 stands for "no object". The merged label itself stays in the document, so the refusal below
  // hangs on the record's id alone; the saved id is put back afterwards.
  f.record.WaxupMergedId = -1;
  QString message;
  EXPECT_FALSE(f.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Waxup has to be merged first.");
  EXPECT_FALSE(f.record.IsFinalStep());
  // NextStep reports nothing here, so a refusal shows only in the unchanged step.
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 3) << "refused";

  f.record.WaxupMergedId = mergedId;
  const std::set<int> before = DocumentIds(f);
  ASSERT_TRUE(f.record.CanGoNext(message, 0)) << message.toStdString();
  // From step 3 the argument picks the branch: 0 stitches the merged waxup at once and leads to
  // step 4, 1 leads to the shrink page at step 5.
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 4);
  xMeshLabel* stitched = f.Find(f.record.WaxupShrinkedId);
  ASSERT_NE(stitched, nullptr);
  EXPECT_EQ(stitched->GetKind(), 8);
  EXPECT_EQ(stitched->GetName(), "Waxup");
  vtkNew<vtkPolyData> world;
  stitched->GetWorldMesh(world);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(world), 0) << "closed onto both bottoms";
  const auto& mask = stitched->GetProtectionMask();
  EXPECT_GT(std::count(mask.begin(), mask.end(), 1), 0) << "the points on the bottoms are protected";
  // The expected set is the old one plus a single id, so a helper object left in the document
  // would fail the comparison too.
  std::set<int> after = before;
  after.insert(f.record.WaxupShrinkedId);
  EXPECT_EQ(DocumentIds(f), after);
  EXPECT_EQ(f.record.GetResultMeshes(), std::vector<xMeshLabel*>{stitched});

  // A second stitch replaces the first rather than leaving it behind.
  const int first = f.record.WaxupShrinkedId;
  ASSERT_TRUE(f.record.StitchWaxup(false, false, true, false));
  // The first id is gone and the count is unchanged, so exactly one new object took its place.
  EXPECT_EQ(DocumentIds(f).count(first), 0u);
  EXPECT_EQ(DocumentIds(f).size(), after.size());

  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 3);
  EXPECT_EQ(f.record.WaxupShrinkedId, -1);
  EXPECT_EQ(DocumentIds(f), before) << "only the stitched waxup goes";
}

// The owner's steps run 3, 5, 6, 15 and the follow-up counts its own 0, 1, 2 inside step 15; the
// way back unwinds the follow-up first, then returns the owner to 6.
TEST(OverpressWaxup, InitializeWaxupHandsTheFollowUpItsObjectsAndItsStepsRunBothWays) {
  MergedFixture f;
  // The shrink path: the shrink page's shrink, then its result stitched onto the bottoms.
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 5);
  QString shrinkMessage;
  ASSERT_TRUE(f.record.GetWaxupShrink()->CreateShrink(0.4f, 0.8f, 0.2f, shrinkMessage)) << shrinkMessage.toStdString();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  EXPECT_TRUE(f.record.CanProceedWithOverpress());
  const int shrunkPolys = f.Find(f.record.GetWaxupShrink()->ShrinkedId)->GetMesh()->GetNumberOfPolys();
  const std::set<int> stitched = DocumentIds(f);
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 15);
  ASSERT_NE(f.record.OverpressWaxup, nullptr);
  // This refers to the object the owner holds. The last PreviousStep below drops it, so child must
  // not be used after that call.
  xOverpressWaxupReconstruction& child = *f.record.OverpressWaxup;
  EXPECT_EQ(child.GetKind(), 22);
  EXPECT_EQ(child.GetName(), "Waxup");
  EXPECT_EQ(child.GetTeeth().size(), 2u);
  xMeshLabel* waxup = f.Find(child.WaxupMergedId);
  ASSERT_NE(waxup, nullptr);
  EXPECT_EQ(waxup->GetKind(), 12);
  // Closing rims can only add polygons to the shrunk waxup, hence "at least" rather than an exact
  // count.
  EXPECT_GE(waxup->GetMesh()->GetNumberOfPolys(), shrunkPolys) << "made from the shrunk waxup, its rims closed";
  ASSERT_EQ(child.GetObjectIds().size(), 2u) << "the overpress surface and the antagonist";
  EXPECT_EQ(child.GetObjectIds()[1], f.antagonist->GetId());
  xMeshLabel* surface = f.Find(child.GetObjectIds()[0]);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(child.GetModel(), surface);
  EXPECT_FALSE(f.record.CanProceedWithOverpress());
  const std::set<int> initialized = DocumentIds(f);
  // The two new objects are the overpress surface and the follow-up's waxup. The antagonist in the
  // follow-up's list was in the document before, so it adds nothing.
  EXPECT_EQ(initialized.size(), stitched.size() + 2);

  // The owner answers with its follow-up's workflow.
  QString message;
  EXPECT_FALSE(f.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Blockout surface has to be created first.");
  EXPECT_FALSE(f.record.IsFinalStep());
  // Set directly, because NextStep is refused while the follow-up is at step 0.
  child.SetWizardStep(1);
  EXPECT_TRUE(f.record.CanGoNext(message, 0));
  EXPECT_EQ(f.record.GetFreeformObjects(), xReconstruction::ObjectList{waxup});
  // Called on the owner, but it is the follow-up's counter that moves, from 1 to 2.
  f.record.NextStep(0);
  ASSERT_EQ(child.GetWizardStep(), 2);
  EXPECT_TRUE(f.record.IsFinalStep());
  EXPECT_FALSE(child.CanGoNext(message, 0)) << "nothing beyond the last step";
  EXPECT_TRUE(message.isEmpty());
  xMeshLabel* result = f.Find(child.WaxupShrinkedId);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetKind(), 8);
  // Colour channels are floats from 0 to 1, so 205 of 255 is about 0.804, compared with a
  // tolerance for rounding.
  EXPECT_NEAR(result->GetColor()[1], 205 / 255.0f, 1e-6);
  EXPECT_EQ(result->GetMesh()->GetNumberOfPolys(), waxup->GetMesh()->GetNumberOfPolys())
      << "the modelled waxup as it stands, not stitched again";
  const auto groups = f.record.GetObjectGroups();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.back().name, "Created - Overpress");
  EXPECT_EQ(groups.back().objects.size(), 2u) << "the follow-up's waxup and result";

  {
    QTemporaryDir dir;
    const SavedRecord saved = SaveRecord(f.record, dir.path());
    QFile file(dir.path() + "/waxup.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved.xml);
    // Closed first so that the buffered bytes are on disk before the other process reads them.
    file.close();
    // The result is the program's exit code, or a negative value if it cannot be started, so this
    // check needs xmllint on the machine.
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
    xCrownBridgeWaxupReconstruction loaded;
    ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
    EXPECT_EQ(loaded.GetKind(), 6);
    EXPECT_EQ(loaded.WaxupMergedId, f.record.WaxupMergedId);
    EXPECT_EQ(loaded.WaxupShrinkedId, f.record.WaxupShrinkedId);
    ASSERT_NE(loaded.OverpressWaxup, nullptr);
    EXPECT_EQ(loaded.OverpressWaxup->GetKind(), 22);
    EXPECT_EQ(loaded.OverpressWaxup->GetWizardStep(), 2);
    EXPECT_EQ(loaded.OverpressWaxup->WaxupMergedId, child.WaxupMergedId);
    EXPECT_EQ(loaded.OverpressWaxup->WaxupShrinkedId, child.WaxupShrinkedId);
    EXPECT_EQ(loaded.OverpressWaxup->GetObjectIds(), child.GetObjectIds());
    EXPECT_EQ(loaded.CrownBottoms.size(), 2u);
    ASSERT_NE(loaded.WaxupShrink, nullptr);
    // On the shrink path the shrink's result and the record's shrunk waxup are one object, so both
    // ids must read back equal.
    EXPECT_EQ(loaded.WaxupShrink->ShrinkedId, f.record.WaxupShrinkedId);
    // Catches what the single checks above do not look at: a field lost, changed or reordered in
    // loading would alter the second output.
    EXPECT_EQ(SaveRecord(loaded, dir.path()).xml, saved.xml) << "written again byte for byte";
  }

  f.record.PreviousStep();
  EXPECT_EQ(child.GetWizardStep(), 1);
  EXPECT_EQ(child.WaxupShrinkedId, -1);
  EXPECT_EQ(DocumentIds(f), initialized) << "going back deletes the follow-up's result only";
  // With the follow-up at its first step there is nothing to go back to inside it, so the owner's
  // next PreviousStep leaves step 15 and removes the follow-up.
  child.SetWizardStep(0);
  EXPECT_FALSE(child.CanGoBack());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 6);
  EXPECT_EQ(f.record.OverpressWaxup, nullptr);
  EXPECT_EQ(DocumentIds(f), stitched) << "the follow-up's surface and waxup go with it";
  EXPECT_NE(f.Find(f.record.WaxupShrinkedId), nullptr) << "the owner's shrunk waxup stays";
}

TEST(OverpressWaxup, ARecordOfAnotherKindIsRefusedAndWithoutAStitchNoFollowUpIsMade) {
  Fixture f;
  // Step 6 is set without a shrink or stitch before it, so the record is at the step but has no
  // shrunk waxup.
  f.record.SetWizardStep(6);
  QString message;
  EXPECT_FALSE(f.record.CanGoNext(message, 1));
  EXPECT_EQ(message, "Shrunk waxup has to be defined first.");
  const std::set<int> before = DocumentIds(f);
  // Called directly, past the CanGoNext check, to show that the method itself refuses and adds
  // nothing to the document.
  EXPECT_FALSE(f.record.InitializeOverpressWaxup());
  EXPECT_EQ(f.record.OverpressWaxup, nullptr);
  EXPECT_EQ(DocumentIds(f), before);
  EXPECT_FALSE(f.record.StitchWaxup(true, true, true, false)) << "no merged waxup";
  EXPECT_EQ(DocumentIds(f), before);

  xOverpressWaxupReconstruction child("W", "{lib}", 22);
  // Overrides the 22 given to the constructor. The record is saved as kind 21, and reading it into
  // a follow-up of this type must fail.
  child.SetKind(21);
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(child, dir.path());
  xOverpressWaxupReconstruction refused;
  EXPECT_FALSE(LoadRecord(saved, dir.path(), refused));
}
