// The mesh edit panel's three active-tool panels in a running CAD module: a click on a group's
// tool button fills that group's panel with the tool's controls and leaves the others empty;
// leaving the tool empties it again.
#include "TActiveToolWidget.h"
#include "TModelEditWidget.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QPushButton>

#include <vtkNew.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

namespace {

TEST(ModelEditToolPanels, EachGroupShowsItsRunningToolsControls) {
  vltest::App();
  QWidget window;
  // A test runtime of an earlier test in this process may have left the document slot empty;
  // the module's own document goes back into it.
  xKelmoCAD::Instance().StopModule();
  *GetDocumentSlot() = xKelmoCAD::Instance().GetDocument();
  ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, &window, 36), nullptr);
  ASSERT_NE(GetDocument(), nullptr);
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  auto label = std::make_shared<xMeshLabel>("A", 0, GetDocument()->NextObjectId(), sphere->GetOutput(), false);
  GetDocument()->AddObject(label, false);
  {
    TModelEditWidget panel(label.get());
    panel.show();
    auto* cuts = panel.findChild<TActiveToolWidget*>("activeToolCutBy");
    auto* boundary = panel.findChild<TActiveToolWidget*>("activeToolBoundary");
    auto* freeForm = panel.findChild<TActiveToolWidget*>("activeToolFreeForm");
    ASSERT_TRUE(cuts && boundary && freeForm);
    const struct {
      int tool;
      TActiveToolWidget* shows;
    } cases[] = {{16, cuts}, {18, boundary}, {13, freeForm}, {15, cuts}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tool);
      panel.GetToolButton(c.tool)->click();
      ASSERT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), c.tool);
      for (TActiveToolWidget* group : {cuts, boundary, freeForm})
        EXPECT_EQ(group->GetControls().empty(), group != c.shows);
    }
    panel.GetToolButton(15)->click();
    EXPECT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), 0);
    EXPECT_TRUE(cuts->GetControls().empty());
  }
  xKelmoCAD::Instance().StopModule();
}

}  // namespace
