// The bone segmentation workflow's step machine: each step's precondition and message, the
// grafts Next adds and Back drops with their results, the steps' layouts, and the stored form
// (a step 3 with two grafts comes back with the second graft current; no grafts, no "BoneGrafts").
#include "../../core/tests/CADRuntimeFixture.h"

#include "RecordProjectIO.h"
#include "xBoneSegmentationReconstruction.h"
#include "xVolumeLabel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Workflow {
  // A graft result in the document, as the bone graft tool leaves it.
  void GiveResult(xBoneGraft* graft) {
    auto result = std::make_shared<xVolumeLabel>("Bone Graft", 87, runtime.document->NextObjectId());
    graft->SetGraftId(result->GetId());
    runtime.document->AddObject(result, false);
  }
  size_t Results() const { return runtime.document->GetVolumeLabelsOfKind(87).size(); }
  bool Next(int option) {
    QString message;
    if (!reconstruction.CanGoNext(message, option)) return false;
    reconstruction.NextStep(option);
    return true;
  }

  CADRuntimeFixture runtime;
  xBoneSegmentationReconstruction reconstruction;
};

TEST(BoneSegmentationReconstruction, StepsGraftsAndBack) {
  Workflow w;
  xBoneSegmentationReconstruction& r = w.reconstruction;
  QString message;
  EXPECT_FALSE(r.CanGoNext(message, 0));
  EXPECT_EQ(message, "Bones have to be segmented first.");
  EXPECT_FALSE(r.CanGoBack());
  const int boneId = w.runtime.document->NextObjectId();
  w.runtime.document->AddObject(std::make_shared<xVolumeLabel>("Bone 0", 45, boneId), false);
  ASSERT_TRUE(w.Next(0));
  EXPECT_EQ(r.GetWizardStep(), 1);
  EXPECT_TRUE(r.IsFinalStep());
  // The wizard bar's Next finishes there; the step panel's option 1 goes on to a graft instead.
  EXPECT_TRUE(r.IsFinalStepFor(0));
  EXPECT_FALSE(r.IsFinalStepFor(1));
  // Step 1 ends the workflow unless the option asks for a graft.
  message.clear();
  EXPECT_FALSE(r.CanGoNext(message, 0));
  EXPECT_TRUE(message.isEmpty());
  r.NextStep(0);
  EXPECT_EQ(r.GetWizardStep(), 1);
  EXPECT_EQ(r.GetCurrentGraft(), nullptr);
  ASSERT_TRUE(w.Next(1));
  EXPECT_EQ(r.GetWizardStep(), 2);
  ASSERT_EQ(r.GetGrafts().size(), 1u);
  EXPECT_EQ(r.GetCurrentGraft()->GetBaseId(), boneId) << "the new graft lies on the (only) bone";
  EXPECT_EQ(r.GetCurrentGraft()->GetGraftId(), -1);
  EXPECT_FALSE(r.CanGoNext(message, 0));
  EXPECT_EQ(message, "Bone graft has to be created first.");
  w.GiveResult(r.GetCurrentGraft());
  ASSERT_TRUE(w.Next(0));
  EXPECT_EQ(r.GetWizardStep(), 3);
  EXPECT_EQ(r.GetFreeformObjects().size(), 1u);
  // 3 -> 1 -> 2 appends a second graft; the first and its result stay.
  ASSERT_TRUE(w.Next(0));
  EXPECT_EQ(r.GetWizardStep(), 1);
  ASSERT_TRUE(w.Next(1));
  ASSERT_EQ(r.GetGrafts().size(), 2u);
  w.GiveResult(r.GetCurrentGraft());
  EXPECT_EQ(w.Results(), 2u);
  ASSERT_TRUE(w.Next(0));

  // Back from 3 drops the current result only, from 2 the current graft, from 1 everything.
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 2);
  EXPECT_EQ(r.GetCurrentGraft()->GetGraftId(), -1);
  EXPECT_EQ(w.Results(), 1u);
  w.GiveResult(r.GetCurrentGraft());
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 1);
  EXPECT_EQ(r.GetGrafts().size(), 1u);
  EXPECT_EQ(w.Results(), 1u);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 0);
  EXPECT_TRUE(r.GetGrafts().empty());
  EXPECT_EQ(w.Results(), 0u);
  // Operations on the current graft without grafts do nothing.
  r.ResetGraftResult();
  r.ApplyGraft();
  EXPECT_EQ(r.GetCurrentGraft(), nullptr);

  const int layouts[] = {6, 6, 0, 6, 6};
  for (int step = 0; step < 5; ++step) EXPECT_EQ(xBoneSegmentationReconstruction::LayoutOfStep(step), layouts[step]);
}

// "Add Bone Graft" puts the graft on the one selected bone; with several selected (as the
// segmentation leaves them) it asks for one instead of taking the first.
TEST(BoneSegmentationReconstruction, AddBoneGraftWantsOneSelectedBone) {
  Workflow w;
  xDocument& document = *w.runtime.document;
  auto upper = std::make_shared<xVolumeLabel>("Bone 0", 45, document.NextObjectId());
  auto lower = std::make_shared<xVolumeLabel>("Bone 1", 45, document.NextObjectId());
  document.AddObject(upper, false);
  document.AddObject(lower, false);
  ASSERT_TRUE(w.Next(0));
  document.SetSelection({upper.get(), lower.get()}, nullptr, false);
  QString message;
  EXPECT_FALSE(w.reconstruction.CanGoNext(message, 1));
  EXPECT_EQ(message, "Several bones are selected. Select the one bone to add the bone graft to.");
  EXPECT_EQ(w.reconstruction.GetWizardStep(), 1);
  document.SetSelection({lower.get()}, nullptr, false);
  ASSERT_TRUE(w.Next(1));
  EXPECT_EQ(w.reconstruction.GetCurrentGraft()->GetBaseId(), lower->GetId());
  w.reconstruction.PreviousStep();
  document.SetSelection({}, nullptr, false);
  ASSERT_TRUE(w.Next(1)) << "nothing selected: the first bone";
  EXPECT_EQ(w.reconstruction.GetCurrentGraft()->GetBaseId(), upper->GetId());
}

// What each step shows once the display update has hidden everything: the bones and every graft
// while choosing; while a graft is drawn only its bone and its own result (an earlier graft
// stays hidden, so it cannot cover the region being outlined); when it is done that result alone.
TEST(BoneSegmentationReconstruction, EachStepShowsItsOwnObjects) {
  Workflow w;
  xBoneSegmentationReconstruction& r = w.reconstruction;
  auto bone = std::make_shared<xVolumeLabel>("Bone 0", 45, w.runtime.document->NextObjectId());
  w.runtime.document->AddObject(bone, false);
  ASSERT_TRUE(w.Next(0));
  ASSERT_TRUE(w.Next(1));
  w.GiveResult(r.GetCurrentGraft());
  xVolumeLabel* first = r.GetCurrentGraft()->GetGraftObject();
  ASSERT_TRUE(w.Next(0));
  ASSERT_TRUE(w.Next(0));
  ASSERT_TRUE(w.Next(1));
  w.GiveResult(r.GetCurrentGraft());
  xVolumeLabel* second = r.GetCurrentGraft()->GetGraftObject();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  const struct {
    int step;
    bool bone, first, second;
  } cases[] = {{0, true, false, false}, {1, true, true, true}, {2, true, false, true}, {3, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    for (const auto& object : w.runtime.document->GetObjects()) object->SetVisible(false);
    r.ApplyStepVisibility(c.step);
    EXPECT_EQ(bone->IsVisible(), c.bone);
    EXPECT_EQ(first->IsVisible(), c.first);
    EXPECT_EQ(second->IsVisible(), c.second);
  }
}

TEST(BoneSegmentationReconstruction, StoredFormKeepsStepAndGraftsInOrder) {
  QTemporaryDir dir;
  {
    Workflow w;
    const SavedRecord none = SaveRecord(w.reconstruction, dir.path());
    EXPECT_FALSE(none.xml.contains("BoneGrafts"));
  }
  Workflow w;
  xBoneSegmentationReconstruction& r = w.reconstruction;
  w.runtime.document->AddObject(std::make_shared<xVolumeLabel>("Bone 0", 45, w.runtime.document->NextObjectId()),
                                false);
  ASSERT_TRUE(w.Next(0));
  for (int base : {11, 12}) {
    ASSERT_TRUE(w.Next(1));
    r.GetCurrentGraft()->SetBaseId(base);
    r.GetCurrentGraft()->offset = 0.1f * float(base);
    w.GiveResult(r.GetCurrentGraft());
    ASSERT_TRUE(w.Next(0));
    if (base == 11) {
      ASSERT_TRUE(w.Next(0));
    }
  }
  ASSERT_EQ(r.GetWizardStep(), 3);
  const SavedRecord saved = SaveRecord(r, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement();
  EXPECT_EQ(element.tagName(), "BoneSegmentationReconstruction");
  const QDomElement list = element.firstChildElement("BoneGrafts");
  ASSERT_FALSE(list.isNull());
  EXPECT_EQ(list.elementsByTagName("BoneGraft").size(), 2);

  xBoneSegmentationReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetWizardStep(), 3);
  ASSERT_EQ(read.GetGrafts().size(), 2u);
  EXPECT_EQ(read.GetGrafts()[0]->GetBaseId(), 11);
  EXPECT_EQ(read.GetCurrentGraft()->GetBaseId(), 12);
  EXPECT_EQ(read.GetCurrentGraft()->GetGraftId(), r.GetCurrentGraft()->GetGraftId());
  EXPECT_FLOAT_EQ(read.GetCurrentGraft()->offset, 1.2f);
}

}  // namespace
