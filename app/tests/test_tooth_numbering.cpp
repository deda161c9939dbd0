// The FDI / Universal tooth numbering and its setting: every tooth both ways, text that is no
// tooth number, and the chart-label helpers under MainSettings/UseUSToothMap.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "TestSupport.h"
#include "ToothNumbering.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

namespace {

TEST(ToothNumbering, EveryFdiToothHasItsOwnUsNumberAndBack) {
  QSet<QString> seen;
  for (int quadrant = 1; quadrant <= 4; ++quadrant) {
    for (int tooth = 1; tooth <= 8; ++tooth) {
      // Quadrant 3 with tooth 6 gives "36". Both parts start at 1, so codes such as "30" or "09"
      // do not occur.
      const QString fdi = QString::number(quadrant * 10 + tooth);
      const QString us = FDIToUniversal(fdi);
      const int n = us.toInt();
      EXPECT_GE(n, 1) << fdi.toStdString();
      EXPECT_LE(n, 32) << fdi.toStdString();
      seen.insert(us);
      EXPECT_EQ(UniversalToFDI(us), fdi) << us.toStdString();
    }
  }
  // Thirty-two different results within 1 to 32 mean that each number is used exactly once.
  EXPECT_EQ(seen.size(), 32);
  const struct {
    const char* fdi;
    const char* us;
  } anchors[] = {{"18", "1"}, {"11", "8"}, {"21", "9"}, {"28", "16"}, {"38", "17"}, {"31", "24"}, {"41", "25"}, {"48", "32"}};
  // A round trip would also succeed with a shuffled one-to-one table, so these pairs at the ends
  // of the quadrants pin the actual order.
  for (const auto& a : anchors) {
    EXPECT_EQ(FDIToUniversal(a.fdi), a.us) << a.fdi;
    EXPECT_EQ(UniversalToFDI(a.us), a.fdi) << a.us;
  }
}

TEST(ToothNumbering, TextThatIsNoToothNumberStaysAsItIs) {
  for (const char* text : {"", "Implant 1", "19x", "51", "10", "09", "5", "0"}) {
    EXPECT_EQ(FDIToUniversal(text), text) << text;
  }
  // A plain integer conversion would read "+8" and "08" as 8, yet both must come back unchanged.
  for (const char* text : {"", "0", "33", "-1", "+8", "08", "8.0", "abc"}) {
    EXPECT_EQ(UniversalToFDI(text), text) << text;
  }
}

TEST(ToothNumbering, ChartLabelsFollowTheSetting) {
  vltest::App();
  QTemporaryDir folder;
  const QString previous = ApplicationFolder();
  // The settings are closed before the folder changes and opened afterwards, so the test works on
  // an empty temporary folder, where the setting is off by default.
  CloseGlobalSettings();
  SetApplicationFolder(folder.path() + "/");
  GlobalSettingsOpen();
  EXPECT_FALSE(UseUSToothMap());
  EXPECT_EQ(ToothNameFromChartLabel("36"), "36");
  EXPECT_EQ(ChartLabelFromToothName("36"), "36");
  WriteSettingInt("MainSettings", "UseUSToothMap", 1);
  EXPECT_TRUE(UseUSToothMap());
  // In quadrant 3 the numbers rise from the back: 38 is 17, 37 is 18, 36 is 19.
  EXPECT_EQ(ToothNameFromChartLabel("36"), "19");
  EXPECT_EQ(ChartLabelFromToothName("19"), "36");
  EXPECT_EQ(ChartLabelFromToothName("Implant 2"), "Implant 2");
  // The EXPECT checks carry on after a failure, so these lines still restore the folder for later
  // tests.
  CloseGlobalSettings();
  SetApplicationFolder(previous);
}

}  // namespace
