// The 3D view's select command: it needs the layout's 3D view, toggles the target in the
// selection with one undo group each time, and gives the view the cursor that tells the state.
#include "../CADRuntimeFixture.h"
#include "../DocumentTestObjects.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xUndoStack.h"
#include "xViewLayout.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(DocumentStateSelection, ToggleSelectedSelectsAndDeselects) {
  vltest::App();
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  xDocumentState& state = *runtime.state;
  auto mesh = std::make_shared<CopyableObject>("mesh", 0, doc.NextObjectId());
  doc.GetObjects() = {mesh};

  state.SetTarget(0);
  state.OnToggleSelected();
  EXPECT_TRUE(doc.GetSelection().empty()) << "no layout, no 3D view: nothing";
  EXPECT_EQ(state.GetTarget(), -1);

  QWidget host;
  xViewLayout layout(0, &host);
  *GetViewLayoutSlot() = &layout;
  x3DViewWidget* view = layout.Get3DView();
  ASSERT_NE(view, nullptr);

  state.SetTarget(0);
  state.OnToggleSelected();
  EXPECT_EQ(doc.GetSelection(), xDocument::ObjectSelection{mesh.get()});
  EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
  state.SetTarget(0);
  state.OnToggleSelected();
  EXPECT_TRUE(doc.GetSelection().empty());
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  ASSERT_EQ(runtime.undo->GetGroupCount(), 2);
  EXPECT_EQ(runtime.undo->GetGroup(0)->GetName(), "Selection");
  EXPECT_EQ(runtime.undo->GetGroup(1)->GetName(), "Selection");
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(doc.GetSelection(), xDocument::ObjectSelection{mesh.get()});
  *GetViewLayoutSlot() = nullptr;
}
