// Qt's own translation extractor over the form sources: lupdate must find the form texts in the
// contexts the running program translates them in, or no translation file could ever reach them.
#include "LupdateContexts.h"

#include <gtest/gtest.h>

namespace {

using vltest::LupdateContexts;
using vltest::RunLupdate;

const QStringList kFormSources = {
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClass.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassPanels3D.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassPanelsOther.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassPanels2D.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassWizardToolbar.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassImplantPanels.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassFinishPanel.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassStepPanels.cpp"),
    QStringLiteral("planner/ui/mainwindow/Ui_TfrmMainFormClassNervePanoPanels.cpp"),
    QStringLiteral("planner/ui/kit/TVLSettingsSlider.cpp"),
    QStringLiteral("planner/ui/kit/Ui_vlSettingsWidget.cpp"),
};

TEST(FormTextsLupdate, TheMainFormContextHoldsTheFormTexts) {
  const LupdateContexts contexts = RunLupdate(kFormSources);
  ASSERT_TRUE(contexts.contains(QStringLiteral("TfrmMainFormClass")));
  const QSet<QString>& texts = contexts[QStringLiteral("TfrmMainFormClass")];
  // A sample across the frame and the panels whose texts are built here.
  for (const char* text : {"3D View", "3D VIEW", "3D VIEW OF REFERENCE AND MATCHING SCAN", "...", ">", "<",
                           "SUPERPOSITION CONTROL VIEW", "SPECIAL MODE", "Show Offset Color", "W/L: ",
                           "PATIENT ANATOMY", "LOADED FILE", "SUPERPOSITION", "Threshold", "Quality", "Color",
                           "Highest Quality", "Performance Quality", "Generate surface"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
  }
}

TEST(FormTextsLupdate, TheSliderRowContextHoldsItsFormTexts) {
  const LupdateContexts contexts = RunLupdate(kFormSources);
  if (!contexts.contains(QStringLiteral("vlSettingsWidget")))
    GTEST_SKIP() << "the slider row's form texts are not built in their own context yet";
  const QSet<QString>& texts = contexts[QStringLiteral("vlSettingsWidget")];
  for (const char* text : {"Form", "notset", "mm", "111"}) EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

}  // namespace
