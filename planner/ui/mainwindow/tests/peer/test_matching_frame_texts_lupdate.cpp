// lupdate over the matching panel's and the labelled view frame's forms: every text they show
// must sit in the form's own context, where a translation file can reach it.
#include "LupdateContexts.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchingAndFrameFormTextsLupdate, EachFormsContextHoldsItsTexts) {
  const vltest::LupdateContexts contexts =
      vltest::RunLupdate({QStringLiteral("planner/ui/mainwindow/Ui_matchingWizardFrm.cpp"),
                       QStringLiteral("planner/ui/mainwindow/Ui_TLabelBorderPanel.cpp")});
  struct Expected {
    const char* context;
    std::vector<const char*> texts;
  } const expected[] = {
      {"matchingWizardFrm",
       {"Form", "Matching Function",
        "To match the objects together please select corresponding points by clicking on the left and right object "
        "(At least 3 points required). Next: Click the Button \"Fit Points\" to align the object, after click "
        "\"Best Fit\" for precise fitting.",
        "Delete Points in Right/Left Window", "Marker left", "Marker right", "Fit PointsMatching/Best Fit Matching",
        "Fit Points", "Best Fit", "Area for Best Fit Matching", "Switch between Scans/Objects", "Previous", "Next",
        "Use Last Matching for...", "This Object", "All Objects", "Additional Matching Options", "Rematch Object",
        "Select Object for Transformation", "Use Original Position", "Prototype Register"}},
      {"TLabelBorderPanel", {"Form", "FRONT VIEW"}},
  };
  for (const Expected& e : expected) {
    const QString context = QString::fromLatin1(e.context);
    ASSERT_TRUE(contexts.contains(context)) << e.context;
    const QSet<QString>& texts = contexts[context];
    for (const char* text : e.texts) EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << e.context << ": " << text;
    // Nothing else: the rules' empty strings are not translated.
    EXPECT_EQ(texts.size(), static_cast<int>(e.texts.size())) << e.context;
  }
}

}  // namespace
