// lupdate over the surgical-guide and undercut forms and the main window's guide panels: the form
// texts in the forms' own contexts, the run-time captions in the main window's, so translations
// can reach all of them.
#include "LupdateContexts.h"

#include <gtest/gtest.h>

TEST(GuideFormsLupdate, TheFormContextsHoldTheFormTexts) {
  const vltest::LupdateContexts contexts = vltest::RunLupdate({
      QStringLiteral("planner/ui/mainwindow/Ui_createSurgicalGuideFrm.cpp"),
      QStringLiteral("planner/ui/mainwindow/Ui_modelUndercutFrm.cpp"),
      QStringLiteral("planner/ui/mainwindow/TfrmMainFormGuidePanels.cpp"),
  });
  const struct {
    const char* context;
    std::vector<const char*> texts;
  } expected[] = {
      {"createSurgicalGuideFrm", {"Form", "Define Scan for Surgical Guide", "i", "...", "Surgical guide parameters"}},
      {"modelUndercutFrm",
       {"Form", "Define Scan for Block Out", "i", "Choose scan", "Insert Direction/Block Out", "...", "Block Out Parameter"}},
      {"TfrmMainForm",
       {"Main offset", "Occlusion Thickness", "Perimeter Thickness", "Sleeve offset", "Implant sleeve support",
        "Pin sleeve support", "Block out offset", "Block out angle", "Undercuts up to", "Smooth diameter",
        "Repair Mesh Filter", "mm.", "Choose Scan", "Set insert Direction From View", "Draw region", "Clear region",
        "Apply", "Delete"}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.context);
    ASSERT_TRUE(contexts.contains(QString::fromLatin1(e.context)));
    const QSet<QString>& texts = contexts[QString::fromLatin1(e.context)];
    for (const char* text : e.texts) EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
  }
  // The rules and the angle's degree sign are no texts to translate.
  EXPECT_FALSE(contexts[QStringLiteral("TfrmMainForm")].contains(QString::fromUtf8("\u00b0")));
}
