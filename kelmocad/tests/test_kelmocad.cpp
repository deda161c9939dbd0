// The CAD module as the planner sees it while it is not available: it answers "not running",
// classifies the layout types and keeps what the planner hands it.
#include "xKelmoCAD.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

namespace {

struct ToolListener : IxKelmoCADToolChangeEvent {
  void OnCADToolChanged(IxKelmoCADToolChangeEvent*, int toolId) override {
    ++calls;
    lastTool = toolId;
  }
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}
  int calls = 0;
  int lastTool = -1;
};

struct UndoListener : IxKelmoCADUndoChangeEvent {
  void OnCADUndoChanged(IxKelmoCADUndoChangeEvent*) override { ++calls; }
  int calls = 0;
};

}  // namespace

TEST(KelmoCAD, ToolCategoryOfEveryLayoutType) {
  for (int type = -1; type <= 60; ++type) {
    SCOPED_TRACE(type);
    int expected = 0;
    if (type == 27 || type == 28 || type == 33 || type == 34) expected = 1;
    if (type >= 35 && type <= 52) expected = 3;
    EXPECT_EQ(xKelmoCAD::GetToolCategory(type), expected);
  }
}

TEST(KelmoCAD, AnswersNotRunning) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  EXPECT_EQ(&cad, &xKelmoCAD::Instance());
  cad.StartModule(nullptr, nullptr);
  EXPECT_FALSE(cad.IsCreated());
  EXPECT_EQ(cad.GetViewLayout(), nullptr);
  EXPECT_EQ(cad.SetTool(31), nullptr);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(cad.CanUndo());
  EXPECT_FALSE(cad.CanRedo());
  EXPECT_TRUE(cad.GetUndoText().isEmpty());
  EXPECT_TRUE(cad.GetRedoText().isEmpty());
  EXPECT_EQ(cad.GetCADMode(), 0);
  for (int kind : {25, 26, 27, 28}) EXPECT_FALSE(cad.HasObjectOfKind(kind));
}

TEST(KelmoCAD, KeepsListenersOnceAndTheProjectPath) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ToolListener tools;
  UndoListener undo;
  cad.AddToolChangeListener(&tools);
  cad.AddToolChangeListener(&tools);
  cad.AddUndoChangeListener(&undo);
  cad.NotifyToolChanged(35);
  cad.NotifyUndoChanged();
  EXPECT_EQ(tools.calls, 1);
  EXPECT_EQ(tools.lastTool, 35);
  EXPECT_EQ(undo.calls, 1);
  cad.RemoveToolChangeListener(&tools);
  cad.RemoveUndoChangeListener(&undo);
  cad.RemoveUndoChangeListener(&undo);
  cad.NotifyToolChanged(0);
  cad.NotifyUndoChanged();
  EXPECT_EQ(tools.calls, 1);
  EXPECT_EQ(undo.calls, 1);

  cad.SetProjectPath("/data/projects", "case");
  EXPECT_EQ(cad.GetProjectFolder(), "/data/projects");
  EXPECT_EQ(cad.GetProjectName(), "case");
  cad.SaveProject("/data/other", "case2");
  EXPECT_EQ(cad.GetProjectFolder(), "/data/other");
  EXPECT_EQ(cad.GetProjectName(), "case2");
}

// The mirror calls of the planner's implant meshes reach a module that does not run: nothing
// changes, whatever they are given.
TEST(KelmoCAD, MirrorCallsOfAModuleThatDoesNotRun) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetImplantGuideObjectsVisible(nullptr, true, nullptr);
  cad.SetImplantObjectsOpacity(nullptr, 0.5, nullptr);
  cad.SetImplantCenterlineVisible(nullptr, 1, nullptr);
  EXPECT_FALSE(cad.IsCreated());
  EXPECT_EQ(cad.GetViewLayout(), nullptr);
}

// A volume label keeps its grid with voxels and mask of the grid's size; a grid that is not
// positive or does not fit is refused and the label stays as it was.
TEST(KelmoCAD, VolumeLabelGrid) {
  xVolumeLabel label;
  const int dims[3] = {3, 4, 5};
  const double spacing[3] = {0.2, 0.2, 0.3}, origin[3] = {1, 2, 3};
  ASSERT_TRUE(label.SetGrid(dims, spacing, origin));
  EXPECT_EQ(label.Voxels().size(), 60u);
  EXPECT_EQ(label.ProtectionMask().size(), 60u);
  struct Bad {
    int dims[3];
    double spacing[3];
  };
  for (const Bad& bad : {Bad{{0, 4, 5}, {1, 1, 1}}, Bad{{3, -4, 5}, {1, 1, 1}}, Bad{{3, 4, 5}, {1, 0, 1}},
                         Bad{{2000000000, 2000000000, 2000000000}, {1, 1, 1}}}) {
    EXPECT_FALSE(label.SetGrid(bad.dims, bad.spacing, origin));
    int kept[3];
    label.GetDimensions(kept);
    EXPECT_EQ(kept[2], 5);
    EXPECT_EQ(label.Voxels().size(), 60u);
  }
  label.SetTransparency(1.5);
  EXPECT_EQ(label.GetTransparency(), 1.0);
  label.SetOffset(1, 0.25);
  EXPECT_EQ(label.GetOffset(1), 0.25);
  EXPECT_EQ(label.GetOffset(2), 0.0);
}
