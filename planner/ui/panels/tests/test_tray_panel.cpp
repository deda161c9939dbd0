// The tray panel's way to the contour tool: the outline button starts and ends tool 36 (taking an
// old tray away and selecting the tray undercut first), Clear Region and Apply work only while
// it runs, Apply refuses a contour under 3 points with the warning and keeps the tool, and
// without the CAD module, or while the planner's own guide tools are in charge, the button only
// toggles; Delete takes a tray away and starts a new outline.
#include "TCreateTrayWidget.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QWidget>

#include <memory>
#include <string>

namespace {

TEST(TrayPanel, WithoutTheModuleTheButtonsDoNothing) {
  vltest::App();
  vltest::MessageRecorder messages;
  TCreateTrayWidget panel;
  EXPECT_FALSE(panel.GetGenerateButton()->isEnabled());
  EXPECT_FALSE(panel.GetClearRegionButton()->isEnabled());
  panel.GenerateTray();
  panel.ClearRegion();
  panel.GetDrawButton(0)->click();
  EXPECT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), 0);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST(TrayPanel, TheOutlineButtonRunsTheContourToolAndApplyNeedsThreePoints) {
  vltest::App();
  vltest::MessageRecorder messages;
  QWidget window;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, &window, 33), nullptr);
  TCreateTrayWidget panel;
  xDocument* document = cad.GetDocument();
  auto undercut = std::make_shared<xVolumeLabel>(QStringLiteral("Tray Undercut"), 26, document->NextObjectId());
  auto oldTray = std::make_shared<xVolumeLabel>(QStringLiteral("Tray"), 28, document->NextObjectId());
  document->AddObject(undercut, false);
  document->AddObject(oldTray, false);

  panel.GetDrawButton(0)->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_FALSE(cad.HasObjectOfKind(28)) << "a new outline replaces the old tray";
  EXPECT_TRUE(panel.GetDrawButton(0)->isChecked());
  EXPECT_TRUE(panel.GetGenerateButton()->isEnabled());
  EXPECT_TRUE(panel.GetClearRegionButton()->isEnabled());

  panel.GetClearRegionButton()->click();
  panel.GetGenerateButton()->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages().back().text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(messages.Messages().back().title, "Warning");
  EXPECT_EQ(cad.GetCurrentToolId(), 36) << "the tool stays for more points";
  EXPECT_EQ(document->GetObjects().size(), 1u);

  panel.GetDrawButton(0)->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(panel.GetDrawButton(0)->isChecked());
  EXPECT_FALSE(panel.GetGenerateButton()->isEnabled());
  EXPECT_FALSE(panel.GetDeleteButton()->isEnabled()) << "no tray to delete";

  // With a tray and no contour tool, Delete takes it away and starts a new outline.
  document->AddObject(std::make_shared<xVolumeLabel>(QStringLiteral("Tray"), 28, document->NextObjectId()), false);
  panel.OnCADToolChanged(nullptr, 0);
  ASSERT_TRUE(panel.GetDeleteButton()->isEnabled());
  panel.GetDeleteButton()->click();
  EXPECT_FALSE(cad.HasObjectOfKind(28));
  EXPECT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_TRUE(panel.GetDrawButton(0)->isChecked());
  EXPECT_FALSE(panel.GetDeleteButton()->isEnabled());
  cad.SetTool(0);

  // The region brushes: one tool button at a time, a second click ends the brush, and none while
  // a tray exists.
  document->GetObjects().erase(document->GetObjects().begin() + 1, document->GetObjects().end());
  panel.OnCADToolChanged(nullptr, 0);
  ASSERT_TRUE(panel.GetOffsetRegionButton()->isEnabled());
  panel.GetOffsetRegionButton()->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 40);
  panel.GetStopRegionButton()->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 41);
  EXPECT_FALSE(panel.GetOffsetRegionButton()->isChecked());
  EXPECT_TRUE(panel.GetStopRegionButton()->isChecked());
  panel.GetStopRegionButton()->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(panel.GetStopRegionButton()->isChecked());
  document->AddObject(std::make_shared<xVolumeLabel>(QStringLiteral("Tray"), 28, document->NextObjectId()), false);
  panel.OnCADToolChanged(nullptr, 0);
  EXPECT_FALSE(panel.GetOffsetRegionButton()->isEnabled());
  EXPECT_FALSE(panel.GetStopRegionButton()->isEnabled());
  cad.StopModule();
}

// The buttons are a function of the tool and of whether a tray exists.
TEST(TrayPanel, SixButtonStates) {
  vltest::App();
  QWidget window;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, &window, 33), nullptr);
  TCreateTrayWidget panel;
  xDocument* document = cad.GetDocument();
  // Columns: Offset Region, Stop Region (enabled, checked), Draw region checked, Clear Region,
  // Apply, Delete enabled.
  const struct {
    bool tray;
    int tool;
    const char* expected;
  } cases[] = {
      {false, 36, "10 10 1 1 1 0"}, {false, 40, "11 10 0 0 0 0"}, {false, 41, "10 11 0 0 0 0"},
      {false, 0, "10 10 0 0 0 0"},  {false, 37, "10 10 0 0 0 0"}, {true, 36, "00 00 1 1 1 0"},
      {true, 0, "00 00 0 0 0 1"},   {true, 37, "00 00 0 0 0 1"},
  };
  const auto state = [&panel] {
    const auto b = [](const QToolButton* button, bool checked) { return (checked ? button->isChecked() : button->isEnabled()) ? '1' : '0'; };
    return std::string{b(panel.GetOffsetRegionButton(), false), b(panel.GetOffsetRegionButton(), true), ' ',
                       b(panel.GetStopRegionButton(), false),   b(panel.GetStopRegionButton(), true),   ' ',
                       b(panel.GetDrawButton(0), true),         ' ', b(panel.GetClearRegionButton(), false), ' ',
                       b(panel.GetGenerateButton(), false),     ' ', b(panel.GetDeleteButton(), false)};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tray " << c.tray << " tool " << c.tool);
    cad.DeleteObjectsOfKind(28);
    if (c.tray) document->AddObject(std::make_shared<xVolumeLabel>(QStringLiteral("Tray"), 28, document->NextObjectId()), false);
    panel.OnCADToolChanged(nullptr, c.tool);
    EXPECT_EQ(state(), c.expected);
  }
  cad.StopModule();
}

}  // namespace
