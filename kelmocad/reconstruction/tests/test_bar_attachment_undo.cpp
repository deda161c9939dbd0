// A bar's attachment changes through the undo history: each addition and removal is its own
// group, named as the tools show it; undo and redo put the attachments back in their places and
// tell the hook; clearing all is one group that restores the whole list in order; a bar without
// attachments records nothing; a record holding a removed attachment frees it when it goes, and
// a bar that goes takes its records out of the history.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xBar.h"
#include "xPillar.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using List = std::vector<std::shared_ptr<xBarAttachment>>;

std::shared_ptr<xBarAttachment> Post(float x) {
  return xBarAttachment::FromPost({{x, 0.f, 0.5f}}, {{0.f, 0.f, 1.f}}, 1.f, 2.f);
}

}  // namespace

TEST(BarAttachmentUndo, EachChangeIsAGroupThatUndoAndRedoWalk) {
  vltest::App();
  CADRuntimeFixture runtime;
  xBar<xPillar> bar;
  int hook = 0;
  bar.OnAttachmentsChanged = [&hook] { ++hook; };
  const List parts = {Post(2), Post(6), Post(10)};

  // A bar without attachments records nothing.
  EXPECT_FALSE(bar.RemoveLastAttachment());
  EXPECT_FALSE(bar.RemoveAllAttachments());
  bar.AddAttachment(nullptr);
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0);
  EXPECT_EQ(hook, 0);

  for (const auto& p : parts) bar.AddAttachment(p);
  EXPECT_EQ(bar.Attachments, parts);
  EXPECT_EQ(runtime.undo->GetGroupCount(), 3);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Add Attachment");
  EXPECT_EQ(hook, 3);

  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar.Attachments, (List{parts[0], parts[1]}));
  EXPECT_EQ(hook, 4);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(bar.Attachments, parts);

  ASSERT_TRUE(bar.RemoveLastAttachment());
  EXPECT_EQ(runtime.undo->GetUndoText(), "Clear Last Attachment");
  EXPECT_EQ(bar.Attachments, (List{parts[0], parts[1]}));
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar.Attachments, parts);

  // Clearing three is one group; its undo brings all three back in their order, its redo
  // takes them all away again.
  const int groups = runtime.undo->GetGroupCount();
  ASSERT_TRUE(bar.RemoveAllAttachments());
  EXPECT_TRUE(bar.Attachments.empty());
  EXPECT_EQ(runtime.undo->GetGroupCount(), groups);  // the redo tail of the undone removal went
  EXPECT_EQ(runtime.undo->GetUndoText(), "Clear All Attachments");
  EXPECT_EQ(runtime.undo->GetGroup(runtime.undo->GetCursor() - 1)->GetRecordCount(), 3);
  const int before = hook;
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar.Attachments, parts);
  EXPECT_EQ(hook, before + 3);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_TRUE(bar.Attachments.empty());

  // Undo back past every addition leaves the bar as it started.
  while (runtime.undo->CanUndo()) ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_TRUE(bar.Attachments.empty());
  while (runtime.undo->CanRedo()) ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_TRUE(bar.Attachments.empty());
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar.Attachments, parts);
}

TEST(BarAttachmentUndo, RecordsFreeWhatTheyHoldAndLeaveWithTheirBar) {
  vltest::App();
  CADRuntimeFixture runtime;
  std::weak_ptr<xBarAttachment> removed;
  {
    auto bar = std::make_unique<xBar<xPillar>>();
    bar->AddAttachment(Post(3));
    removed = bar->Attachments[0];
    ASSERT_TRUE(bar->RemoveLastAttachment());
    EXPECT_FALSE(removed.expired()) << "the record holds the removed attachment";
    bar.reset();
    EXPECT_FALSE(runtime.undo->CanUndo()) << "the bar took its records along";
  }
  EXPECT_TRUE(removed.expired());
  EXPECT_FALSE(runtime.undo->Undo());

  // A record dropped from the history (a new edit after an undo) frees its attachment.
  xBar<xPillar> bar;
  bar.AddAttachment(Post(3));
  std::weak_ptr<xBarAttachment> added = bar.Attachments[0];
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_FALSE(added.expired());
  bar.AddAttachment(Post(5));
  EXPECT_TRUE(added.expired());
  EXPECT_EQ(bar.Attachments.size(), 1u);
}
