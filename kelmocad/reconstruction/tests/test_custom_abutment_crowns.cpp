// The custom-abutment reconstruction hands its finished abutments to the crowns-on-abutments
// child: a crown bottom on each abutment's seat (open at its rim, the insertion direction of the
// abutment), the teeth, the crowns and the imported objects; the child then answers the workflow
// and its first steps make their objects in the document, and Back from its first step removes
// it again.  The record keeps the child in an element of its own.

#include "RecordProjectIO.h"
#include "ShrinkOpsFixture.h"
#include "xAbutmentWaxup.h"
#include "xComputeContact.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkColorTransferFunction.h>

#include <array>
#include <cmath>

namespace {

using namespace shrinkfixture;

// A stump closed by a base fan at z = 0: the abutment's body standing on its implant.
vtkSmartPointer<vtkPolyData> ClosedStump(double cx) {
  // The fan below relies on the first 24 points of this mesh being its base ring in order; another
  // corner count in the fixture would need the loop's 24 changed with it.
  vtkSmartPointer<vtkPolyData> mesh = FrustumStump(cx, 3, 2, 4);
  // The centre is appended after the stump's points, so the indices already used by its cells stay
  // valid.
  const vtkIdType centre = mesh->GetPoints()->InsertNextPoint(cx, 0, 0);
  for (vtkIdType i = 0; i < 24; ++i) {
    // The modulus closes the ring: the last triangle, i = 23, joins points 0 and 23 to the centre.
    // Each triangle runs against the ring's order, so for a ring counter-clockwise seen from +z
    // the base faces down, out of the body.
    const vtkIdType base[3] = {(i + 1) % 24, i, centre};
    mesh->GetPolys()->InsertNextCell(3, base);
  }
  return mesh;
}

// Teeth 14, 15 and 16 of a manual-implant reconstruction at its abutment freeform; 14 and 16
// carry abutments with their objects, screw accesses (along +z), merged tops (open domes of
// radius 3) and merged crowns, 15 has none.
struct AbutmentJaw {
  // Members are built in the order they are declared, so the application exists before the
  // runtime, the document and the record.
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  // Owned here until a test hands it to the document.
  std::unique_ptr<xCustomAbutmentReconstruction> owned = std::make_unique<xCustomAbutmentReconstruction>();
  // Bound to the object and not to the pointer: once a test moves `owned` into the document, this
  // reference still names the same living record. It has to stay declared after `owned`.
  xCustomAbutmentReconstruction& record = *owned;
  // Tooth key to the id of its merged crown (0 is tooth 14, 2 is tooth 16); the tests compare the
  // child's crown maps with it.
  std::map<int, int> merged;

  // Builds by hand what the earlier steps would have left behind, so that a test can jump straight
  // to step 18.
  AbutmentJaw() {
    record.SetIdentity("Manual implant", "{lib}", 2);
    xReconstructionRecord::Teeth teeth;
    for (const char* number : {"14", "15", "16"}) teeth.push_back(std::make_unique<xToothInfo>(QString(number), "{lib}", 0));
    record.AddTeeth(std::move(teeth));
    // The order of these two counts: the contact test takes the antagonist as the second entry of
    // GetObjectIds().
    record.AddObjectId(Add("Model", 0, Gum()));
    record.AddObjectId(Add("Antagonist", 1, Ball(10, 12, 4)));
    for (int tooth : {0, 2}) {
      const double x = Fixture::kToothX[tooth];
      const int body = Add("Abutment", 16, ClosedStump(x));
      // The crown's dome has radius 3.5 and the merged top below has 3, which leaves 0.5 between
      // crown and seat.
      merged[tooth] = Add("Crown", 5, Dome(x, 3.5));
      record.CrownMergedId[tooth] = merged[tooth];
      auto abutment = std::make_unique<xAbutmentWaxup>(nullptr, body, merged[tooth]);
      abutment->SetScrewAccessId(Add("Screw Access", 63, Ball(x, 2, 1)));
      abutment->GetMergedTopMesh()->DeepCopy(Dome(x, 3));
      record.Abutments[tooth] = std::move(abutment);
    }
  }
  // Puts a mesh into the document under a fresh id and returns that id. The label gets +z as its
  // undercut direction, the direction the tests later expect on the crown bottoms.
  int Add(const QString& name, int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    const double up[3] = {0, 0, 1};
    label->SetUndercutDir(up);
    runtime.document->AddObject(label, false);
    return label->GetId();
  }
  // Comparing two of these sets shows an object added as well as one removed, which a bare count
  // would miss if both happened.
  std::set<int> Ids() const {
    std::set<int> ids;
    for (const auto& object : runtime.document->GetObjects()) ids.insert(object->GetId());
    return ids;
  }
  int CountKind(int kind) const {
    int count = 0;
    for (const auto& object : runtime.document->GetObjects()) count += object->GetKind() == kind;
    return count;
  }
  // Takes the record from step 18 into the child at step 19. It returns void because the ASSERT
  // macros leave the function with a plain return.
  void ToChild() {
    record.SetWizardStep(18);
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 19);
    ASSERT_NE(record.GetDelegate(), nullptr);
  }
};

}  // namespace

TEST(CustomAbutmentCrowns, WithoutAbutmentObjectsTheCrownStageIsRefused) {
  AbutmentJaw jaw;
  // Only the screw accesses are taken away; the merged tops stay filled. Lacking the one is
  // therefore enough for the refusal.
  for (auto& entry : jaw.record.Abutments) entry.second->SetScrewAccessId(-1);
  // The recorder has to be in place before NextStep, which is what raises the message.
  vltest::MessageRecorder messages;
  jaw.record.SetWizardStep(18);
  jaw.record.NextStep(0);
  EXPECT_EQ(jaw.record.GetWizardStep(), 18);
  EXPECT_EQ(jaw.record.GetDelegate(), nullptr);
  // Exactly one message, and an ASSERT because the next lines index entry 0.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Custom abutment error");
  EXPECT_EQ(messages.Messages()[0].text, "The crowns on the abutments cannot be designed: no abutment has a screw access and a merged top.");
}

TEST(CustomAbutmentCrowns, TheChildGetsABottomOnEveryAbutmentAndTheTeethCrownsAndObjects) {
  AbutmentJaw jaw;
  // Taken before the hand-over, so that the comparison covers everything NextStep does to the
  // document.
  const std::set<int> before = jaw.Ids();
  jaw.ToChild();
  EXPECT_EQ(jaw.Ids(), before) << "the hand-over adds no document object";
  xCrownBridgeAbutmentReconstruction& child = *jaw.record.GetDelegate();
  EXPECT_EQ(child.GetKind(), 8);
  EXPECT_EQ(child.GetName(), "Manual implant");
  EXPECT_EQ(child.GetTeethLibraryGuid(), "{lib}");
  EXPECT_EQ(child.GetWizardStep(), 0);
  EXPECT_EQ(child.GetObjectIds(), jaw.record.GetObjectIds());
  ASSERT_EQ(child.GetTeeth().size(), 3u);
  EXPECT_NE(child.GetTeeth().front().get(), jaw.record.GetTeeth().front().get()) << "the child keeps copies";
  EXPECT_EQ(child.CrownId, jaw.merged);
  ASSERT_EQ(child.CrownBottoms.size(), 2u) << "the tooth without abutment gets no bottom";
  for (int tooth : {0, 2}) {
    SCOPED_TRACE(tooth);
    const xCrownBottom& bottom = *child.CrownBottoms.at(tooth);
    // The bottom must point at the child's copy of the tooth, not at the record's, since the two
    // records keep separate teeth.
    EXPECT_EQ(bottom.GetTooth(), child.FindToothById(tooth));
    EXPECT_EQ(bottom.CrownId, jaw.merged[tooth]);
    EXPECT_FALSE(bottom.DecimateBeforeMilling);
    EXPECT_TRUE(bottom.IsBuilt());
    xMeshLabel* label = bottom.GetBottomLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetKind(), 3);
    double dir[3];
    label->GetUndercutDir(dir);
    EXPECT_NEAR(dir[2], 1.0, 1e-9);
    // The seat is the abutment's merged top: open at its rim of radius 3 in z = 0.
    double bounds[6];
    label->GetMesh()->GetBounds(bounds);
    // Entries 4 and 5 of the bounds are the lowest and highest z; the dome of radius 3 handed over
    // as merged top reaches from 0 to 3.
    EXPECT_NEAR(bounds[4], 0.0, 1e-6);
    EXPECT_NEAR(bounds[5], 3.0, 1e-6);
    const std::vector<Vec3f> rim = child.FindToothById(tooth)->GetMarginLine(0)->GetLinePoints();
    // The margin line may hold more points than the rim's 24 corners, so only a lower limit is
    // set; extra points lie on the sides between corners.
    ASSERT_GE(rim.size(), 24u);
    for (const Vec3f& p : rim) {
      EXPECT_NEAR(p[2], 0.0, 1e-3);
      // On the 24-gon's sides: between its apothem and its corners' radius.
      const double r = std::hypot(p[0] - Fixture::kToothX[tooth], p[1]);
      // A side's middle is nearest the axis, at 3 * cos(7.5 degrees) = 2.974, and a corner
      // farthest, at 3. With the tolerance, r has to lie between 2.973 and 3.001.
      EXPECT_GT(r, 3.0 * std::cos(M_PI / 24) - 1e-3);
      EXPECT_LT(r, 3.0 + 1e-3);
    }
    const double* origin = label->GetUndercutOrigin();
    ASSERT_NE(origin, nullptr);
    // The undercut origin sits on the tooth's axis in the rim's plane.
    EXPECT_NEAR(origin[0], Fixture::kToothX[tooth], 1e-2);
    EXPECT_NEAR(origin[2], 0.0, 1e-3);
    EXPECT_TRUE(jaw.record.FindToothById(tooth)->GetMarginLine(0)->GetLinePoints().empty())
        << "the record's own tooth keeps its margin";
    // The record's mesh is left empty after the hand-over, so code that runs at step 19 must not
    // expect the top there.
    EXPECT_EQ(jaw.record.Abutments.at(tooth)->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "the top was handed over";

  }
}

// A tooth whose crown was never merged gets a bottom without crown (-1, never object 0) and no
// crown entry on the child.
TEST(CustomAbutmentCrowns, ABottomWithoutMergedCrownNamesNone) {
  AbutmentJaw jaw;
  // The abutment itself was still constructed with this crown's id, so the -1 expected below shows
  // that the record's map decides.
  jaw.record.CrownMergedId.erase(2);
  jaw.ToChild();
  xCrownBridgeAbutmentReconstruction& child = *jaw.record.GetDelegate();
  ASSERT_EQ(child.CrownBottoms.size(), 2u);
  EXPECT_EQ(child.CrownBottoms.at(0)->CrownId, jaw.merged[0]);
  // Reading a missing key with operator[] would give 0, which can be a real object's id; hence the
  // explicit -1.
  EXPECT_EQ(child.CrownBottoms.at(2)->CrownId, -1);
  EXPECT_EQ(child.CrownId.count(2), 0u);
}

TEST(CustomAbutmentCrowns, TheChildAnswersTheWorkflowUntilBackFromItsFirstStep) {
  AbutmentJaw jaw;
  const std::set<int> before = jaw.Ids();
  jaw.ToChild();
  // This raw pointer is good only while the record keeps the child; after the last Back that
  // removes it, the test no longer touches it.
  xCrownBridgeAbutmentReconstruction* child = jaw.record.GetDelegate();
  QString message;
  EXPECT_TRUE(jaw.record.CanGoNext(message, 0));
  EXPECT_TRUE(jaw.record.CanGoBack());
  EXPECT_FALSE(jaw.record.IsFinalStep());
  EXPECT_EQ(jaw.record.GetInsertDirectionObjects(-1).size(), 2u) << "the child's bottoms at its insert directions";
  // From here on Next moves the child's step, while the record itself stays at 19.
  jaw.record.NextStep(0);
  EXPECT_EQ(child->GetWizardStep(), 1);
  EXPECT_TRUE(jaw.record.CanGoNext(message, 0)) << "the seats are built bottoms: " << message.toStdString();
  jaw.record.NextStep(0);
  EXPECT_EQ(child->GetWizardStep(), 2) << "the crown bottoms step of the child ran";
  EXPECT_EQ(jaw.record.GetWizardStep(), 19);
  EXPECT_EQ(jaw.CountKind(3), 2) << "one crown bottom object per abutment";
  // The child has its bottoms but no merged crowns of its own yet; the crowns handed over in
  // CrownId do not count as merged.
  EXPECT_FALSE(jaw.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Crowns have to be merged first.");

  QStringList names;
  for (const xObjectsGroup::Entry& group : jaw.record.GetObjectGroups()) names << group.name;
  EXPECT_EQ(names, (QStringList{"Imported", "14", "16", "14 - C & B", "16 - C & B"}));

  // A bare jump to ask about the final step: SetWizardStep is put back to 2 before Back is
  // pressed, so that Back starts from the step whose objects really were made.
  child->SetWizardStep(8);
  EXPECT_TRUE(jaw.record.IsFinalStep()) << "the child's final steps are the workflow's";
  child->SetWizardStep(2);
  jaw.record.PreviousStep();
  EXPECT_EQ(child->GetWizardStep(), 1);
  EXPECT_EQ(jaw.CountKind(3), 0) << "back from the modelation the bottoms' objects go";
  jaw.record.PreviousStep();
  EXPECT_EQ(child->GetWizardStep(), 0);
  // Step 0 is still the same child; only one more Back, from its first step, removes it.
  ASSERT_EQ(jaw.record.GetDelegate(), child);
  jaw.record.PreviousStep();
  EXPECT_EQ(jaw.record.GetDelegate(), nullptr);
  EXPECT_EQ(jaw.record.GetWizardStep(), 18);
  EXPECT_EQ(jaw.Ids(), before);
  // Back from 18 passes over 17, the final freeform, because the way into the crowns leaves from
  // the notch step.
  jaw.record.PreviousStep();
  EXPECT_EQ(jaw.record.GetWizardStep(), 16) << "back to the waxup abutments' notch";
}

TEST(CustomAbutmentCrowns, TheRecordKeepsTheChildInItsOwnElement) {
  AbutmentJaw jaw;
  QTemporaryDir dir;
  // Saved before the hand-over, to show that a record without a child writes no element for it.
  const SavedRecord without = SaveRecord(jaw.record, dir.path());
  EXPECT_FALSE(without.xml.contains("CrownBridgeAbutmentReconstruction"));

  jaw.ToChild();
  jaw.record.NextStep(0);
  // The child's step 2 differs from the record's 19, so mixing the two up in the file would show
  // after loading.
  jaw.record.GetDelegate()->SetWizardStep(2);
  jaw.record.GetDelegate()->CrownMergedId = jaw.merged;
  const SavedRecord saved = SaveRecord(jaw.record, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement parent = doc.documentElement().firstChildElement();
  EXPECT_EQ(parent.tagName(), "CustomAbutmentReconstruction");
  // firstChildElement looks at direct children only, so the child's element has to sit directly
  // under the record's.
  EXPECT_FALSE(parent.firstChildElement("CrownBridgeAbutmentReconstruction").isNull());
  QFile file(dir.path() + "/kind2.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  // Closing writes out the buffered text; xmllint reads the file from another process and needs it
  // whole.
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);

  xCustomAbutmentReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetKind(), 2);
  EXPECT_EQ(read.GetWizardStep(), 19) << "the child's step is its own";
  EXPECT_EQ(read.GetName(), "Manual implant");
  ASSERT_NE(read.GetDelegate(), nullptr);
  EXPECT_EQ(read.GetDelegate()->GetKind(), 8);
  EXPECT_EQ(read.GetDelegate()->GetWizardStep(), 2);
  EXPECT_EQ(read.GetDelegate()->CrownMergedId, jaw.merged);
  EXPECT_EQ(read.GetDelegate()->CrownId, jaw.merged);
  EXPECT_EQ(read.GetDelegate()->CrownBottoms.size(), 2u);
  EXPECT_EQ(read.GetDelegate()->GetTeeth().size(), 3u);
  // Comparing the whole text also covers the fields that are not checked one by one above.
  EXPECT_EQ(SaveRecord(read, dir.path()).xml, saved.xml) << "save, load and save again give the same record";
}

TEST(CustomAbutmentCrowns, AProjectSavedInTheChildsModelationReopensThere) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  {
    // The inner block destroys the first jaw and its document before loading, so what is checked
    // afterwards can come only from the saved project.
    AbutmentJaw jaw;
    jaw.ToChild();
    jaw.record.NextStep(0);
    jaw.record.NextStep(0);
    ASSERT_EQ(jaw.record.GetDelegate()->GetWizardStep(), 2);
    // The document owns the record from here on, and SaveProject is called on the document, so the
    // move has to come first.
    jaw.runtime.document->GetReconstructions().push_back(std::move(jaw.owned));
    jaw.runtime.document->SetMode(3);
    ASSERT_TRUE(jaw.runtime.document->SaveProject(dir.path(), "case"));
  }
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", dir.path() + "/case.vnpr"}), 0);

  CADRuntimeFixture reloaded;
  reloaded.document->SetMode(3);
  ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
  ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
  auto* read = dynamic_cast<xCustomAbutmentReconstruction*>(reloaded.document->GetReconstructions()[0].get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetKind(), 2);
  EXPECT_EQ(read->GetWizardStep(), 19);
  ASSERT_NE(read->GetDelegate(), nullptr);
  EXPECT_EQ(read->GetDelegate()->GetWizardStep(), 2);
  // The ids still name the child's objects: going back removes exactly the crown bottom objects
  // and their minimal-thickness shells.
  std::set<int> kept;
  for (const auto& object : reloaded.document->GetObjects())
    if (object->GetKind() != 3 && object->GetKind() != 4) kept.insert(object->GetId());
  // The 4 are two crown bottoms (kind 3) and two minimal-thickness shells (kind 4), one of each
  // for teeth 14 and 16.
  EXPECT_EQ(reloaded.document->GetObjects().size(), kept.size() + 4);
  read->PreviousStep();
  EXPECT_EQ(read->GetDelegate()->GetWizardStep(), 1);
  std::set<int> left;
  for (const auto& object : reloaded.document->GetObjects()) left.insert(object->GetId());
  EXPECT_EQ(left, kept);
}

namespace {

// Points of label drawn in a contact colour (not the label's own colour by the contact map), and
// the lowest of them (z); the distances must have been computed.
struct Coloured {
  int count = 0;
  // Stays at 1e9 when no point is coloured, so read it together with the count.
  double lowest = 1e9;
};
// Sends each point's distance through the label's contact colour map and counts the points whose
// colour differs from the label's own.
Coloured ContactColoured(xMeshLabel& label) {
  Coloured c;
  auto* distances = vtkDoubleArray::SafeDownCast(label.GetMesh()->GetPointData()->GetArray("Distance"));
  // Without distances, or with contacts switched off, the result is count 0, which fails the check
  // on the touched crown.
  if (!distances || !label.GetComputeContacts()) return c;
  const std::array<float, 4> own = label.GetColor();
  for (vtkIdType i = 0; i < distances->GetNumberOfTuples(); ++i) {
    double rgb[3];
    label.GetContactColourMap()->GetColor(distances->GetValue(i), rgb);
    // The differences of red, green and blue are added up. The label's colour is float and the
    // map's is double, so equal colours may differ by rounding and an exact comparison would count
    // them.
    if (std::abs(rgb[0] - own[0]) + std::abs(rgb[1] - own[1]) + std::abs(rgb[2] - own[2]) < 1e-3) continue;
    ++c.count;
    // "Distance" is point data, so entry i belongs to mesh point i.
    c.lowest = std::min(c.lowest, label.GetMesh()->GetPoint(i)[2]);
  }
  return c;
}

}  // namespace

// The child's modelation colours contacts on its own merged crowns only where the antagonist
// reaches them: it dips 0.5 into the top of 14's crown, and 16's, far from it, keeps its colour;
// so too once the project saved there is opened again.
TEST(CustomAbutmentCrowns, TheChildsModelationColoursOnlyWhereTheAntagonistReachesTheCrown) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  // Run on the live document and again on the reopened one, so both must meet the same conditions.
  const auto Expect = [](xDocument& document, xCustomAbutmentReconstruction& record) {
    xCrownBridgeAbutmentReconstruction* child = record.GetDelegate();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->GetWizardStep(), 2);
    // Brings the contacts up to date before any colour is read below.
    record.UpdateContacts();
    auto* contacts = dynamic_cast<xComputeContact*>(document.GetComputeContact());
    ASSERT_NE(contacts, nullptr);
    EXPECT_TRUE(contacts->IsEnabled()) << "contacts are shown at the modelation";
    ASSERT_EQ(child->CrownMergedId.size(), 2u);
    xMeshLabel* near = document.FindMeshLabelById(child->CrownMergedId.at(0));
    xMeshLabel* far = document.FindMeshLabelById(child->CrownMergedId.at(2));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // The child's merged crowns must be objects of their own; checking the record's crowns by
    // mistake would say nothing about the child.
    for (const int id : {near->GetId(), far->GetId()})
      for (const auto& entry : record.CrownMergedId) EXPECT_NE(id, entry.second) << "the child's own merged crowns";
    const Coloured touched = ContactColoured(*near);
    EXPECT_GT(touched.count, 0) << "the antagonist dips into the crown";
    EXPECT_LT(touched.count, near->GetNumberOfPoints() / 2) << "only the crown's top is coloured";
    // The crown's foot is at z = 0 and its top near 3.5, so a coloured point at or below 0.5 would
    // mean colour far from the contact.
    EXPECT_GT(touched.lowest, 0.5) << "nothing coloured near the margin";
    EXPECT_EQ(ContactColoured(*far).count, 0) << "a crown out of reach keeps its colour";
  };
  QTemporaryDir dir;
  {
    AbutmentJaw jaw;
    jaw.runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
    xMeshLabel* antagonist = jaw.runtime.document->FindMeshLabelById(jaw.record.GetObjectIds()[1]);
    ASSERT_EQ(antagonist->GetKind(), 1);
    // The ball has its centre at z = 7 and radius 4, so it reaches down to z = 3, and the crown's
    // dome rises to 3.5: an overlap of 0.5. Over tooth 16 there is nothing.
    antagonist->SetMesh(Ball(Fixture::kToothX[0], 7, 4), true);
    jaw.ToChild();
    jaw.record.NextStep(0);
    jaw.record.NextStep(0);
    // Reaching step 2 merges nothing by itself; this call fills the child's CrownMergedId, which
    // Expect needs with two entries.
    ASSERT_TRUE(jaw.record.GetDelegate()->MergeCrowns(0.8f));
    Expect(*jaw.runtime.document, jaw.record);
    jaw.runtime.document->GetReconstructions().push_back(std::move(jaw.owned));
    jaw.runtime.document->SetMode(3);
    ASSERT_TRUE(jaw.runtime.document->SaveProject(dir.path(), "case"));
    // The contact object is dropped while the document and its labels still exist; the end of the
    // test does the same for the reopened document.
    jaw.runtime.document->SetComputeContact(nullptr);
  }
  CADRuntimeFixture reloaded;
  reloaded.document->SetMode(3);
  // The new document gets a contact object of its own before loading; Expect stops if it finds
  // none.
  reloaded.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
  ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
  auto* read = dynamic_cast<xCustomAbutmentReconstruction*>(reloaded.document->GetReconstructions()[0].get());
  ASSERT_NE(read, nullptr);
  {
    SCOPED_TRACE("reopened");
    Expect(*reloaded.document, *read);
  }
  reloaded.document->SetComputeContact(nullptr);
}
