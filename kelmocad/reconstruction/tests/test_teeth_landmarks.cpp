// The landmark teeth of the mock-up, digital waxup and denture reconstructions and the check that
// their first margin lines are placed (the "Teeth Landmark" step's precondition), and the denture
// parameter record.

#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureParameters.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xMarginLine.h"
#include "xSerialize.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs tables of teeth through the denture, mock-up and waxup records and checks which teeth they
// ask landmarks on and when those count as placed. Fill puts a row's teeth and margin lines into a
// fresh record, and Names turns the answer back into FDI names for comparison. The second test
// follows CanGoNext from the blockout message through the landmark message to success. The last
// one pins the denture parameters' defaults and their copy.
struct Case {
  const char* name;
  std::vector<std::string> teeth;    // FDI names
  std::set<std::string> drawn;       // teeth whose first margin line has curve points
  std::set<std::string> emptyLine;   // teeth whose first margin line exists but is empty
  std::vector<std::string> expected;  // the landmark teeth, in the stored (arch) order
  bool defined;
  bool denture;
};

// AddTeeth takes the list by move, so the margin lines are drawn afterwards on the teeth the
// record holds, matched by FDI name and not by position, since the stored order differs from the
// order given.
template <class Record>
void Fill(Record& record, const Case& c) {
  xReconstructionRecord::Teeth teeth;
  for (const std::string& fdi : c.teeth) teeth.push_back(std::make_unique<xToothInfo>(QString::fromStdString(fdi), "g", 0));
  record.AddTeeth(std::move(teeth));
  for (const auto& tooth : record.GetTeeth()) {
    const std::string fdi = tooth->GetFDIName().toStdString();
    if (c.drawn.count(fdi)) tooth->GetMarginLine(0)->SetLinePoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    if (c.emptyLine.count(fdi)) tooth->GetMarginLine(0);
  }
}

std::vector<std::string> Names(const std::vector<xToothInfo*>& teeth) {
  std::vector<std::string> names;
  for (const xToothInfo* tooth : teeth) names.push_back(tooth->GetFDIName().toStdString());
  return names;
}

}  // namespace

TEST(TeethLandmarks, LandmarkTeethAndTheirMarginLines) {
  // Expected names follow the arch from 28 to 18, or 38 to 48. Five teeth sort to 22, 21, 11, 12,
  // 13, giving 22, 11 and 13; four teeth give only the two ends. A denture uses the two ends of
  // the jaw with more teeth, and a tie of three each goes to the lower jaw. Without teeth the
  // landmarks count as not defined.
  const std::vector<Case> cases{
      {"no teeth", {}, {}, {}, {}, false, false},
      {"one tooth drawn", {"11"}, {"11"}, {}, {"11"}, true, false},
      {"two teeth, the second not drawn", {"11", "12"}, {"11"}, {}, {"11", "12"}, false, false},
      {"four teeth: first and last", {"13", "12", "11", "21"}, {"13", "21"}, {}, {"21", "13"}, true, false},
      {"five teeth: first, middle, last", {"13", "12", "11", "21", "22"}, {"13", "11", "22"}, {}, {"22", "11", "13"},
       true, false},
      {"an empty first margin line", {"11"}, {}, {"11"}, {"11"}, false, false},
      {"denture without teeth", {}, {}, {}, {}, false, true},
      {"denture, three each: the lower jaw", {"16", "11", "26", "36", "31", "46"}, {"36", "46"}, {}, {"36", "46"},
       true, true},
      {"denture, four upper and two lower: the upper jaw", {"16", "11", "21", "26", "36", "46"}, {"16", "26"}, {},
       {"26", "16"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<xReconstructionRecord>> records;
    if (c.denture) {
      records.push_back(std::make_unique<xDentureReconstruction>());
    } else {
      records.push_back(std::make_unique<xCrownBridgeMockupReconstruction>());
      records.push_back(std::make_unique<xDigitalWaxupReconstruction>());
    }
    // Mock-up and waxup have to give the same answer for the same row, so both run through the
    // same expectations.
    for (auto& record : records) {
      auto* landmarks = dynamic_cast<xITeethLandmarkReconstruction*>(record.get());
      ASSERT_NE(landmarks, nullptr);
      if (auto* r = dynamic_cast<xDentureReconstruction*>(record.get())) Fill(*r, c);
      if (auto* r = dynamic_cast<xCrownBridgeMockupReconstruction*>(record.get())) Fill(*r, c);  // and the waxup
      EXPECT_EQ(Names(landmarks->GetLandmarkTeeth()), c.expected);
      EXPECT_EQ(landmarks->AreLandmarksDefined(), c.defined);
    }
  }
}

TEST(TeethLandmarks, StepOneAsksForTheLandmarks) {
  xDentureReconstruction denture;
  // The text starts as "stale" so that the comparison shows the call really wrote its message.
  QString message = "stale";
  EXPECT_FALSE(denture.CanGoNext(message, 0)) << "no blockout, no surface";
  EXPECT_EQ(message, QStringLiteral("Blockout surfaces have to be created first."));
  xCrownBridgeMockupReconstruction mockup;
  xDigitalWaxupReconstruction waxup;
  for (xReconstructionRecord* record : std::vector<xReconstructionRecord*>{&mockup, &waxup}) {
    message = "stale";
    EXPECT_FALSE(record->CanGoNext(message, 0));
    EXPECT_EQ(message, QStringLiteral("Blockout surface has to be created first."));
  }
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  const std::int32_t one = 1;
  // The step is set by reading a one-element array, as loading a saved record would do. At step 1
  // the answer no longer depends on the blockout, only on the landmarks.
  xSerialize::WriteArray32(doc, root, QStringLiteral("WizardStep"), &one, 1);
  ASSERT_TRUE(denture.ReadData(root.firstChildElement("WizardStep"), nullptr));
  ASSERT_EQ(denture.GetWizardStep(), 1);
  EXPECT_FALSE(denture.CanGoNext(message, 0)) << "no teeth, no landmarks";
  EXPECT_EQ(message, QStringLiteral("Teeth's landmarks have to be defined first."));

  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("36"), "g", 0));
  denture.AddTeeth(std::move(teeth));
  // A single lower tooth is the only landmark, and two curve points are enough for its line to
  // count as drawn.
  denture.GetTeeth().front()->GetMarginLine(0)->SetLinePoints({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(denture.CanGoNext(message, 0));
  // The message still held the refusal from the previous call, so success has to clear it.
  EXPECT_TRUE(message.isEmpty());
}

TEST(DentureParameters, DefaultsAndCopy) {
  const xDentureParameters defaults;
  EXPECT_FLOAT_EQ(defaults.Offset, 0.3f);
  EXPECT_FLOAT_EQ(defaults.Thickness, 3.0f);
  EXPECT_FLOAT_EQ(defaults.GingivaExtension, 0.5f);
  EXPECT_FLOAT_EQ(defaults.GingivaThickness, 5.0f);
  EXPECT_FLOAT_EQ(defaults.GingivaSmoothness, 1.5f);
  EXPECT_FLOAT_EQ(defaults.TeethOffset, 0.2f);
  EXPECT_FLOAT_EQ(defaults.MinDentureThickness, 0.2f);
  EXPECT_FALSE(defaults.ToothReductionCoping);
  xDentureParameters changed;
  // Each changed value differs from its default, 1 against 0.3 for example, so a copy that fell
  // back to the defaults would show.
  changed.Offset = 1;
  changed.MinDentureThickness = 2;
  changed.ToothReductionCoping = true;
  const xDentureParameters copy = changed;
  EXPECT_FLOAT_EQ(copy.Offset, 1.0f);
  EXPECT_FLOAT_EQ(copy.MinDentureThickness, 2.0f);
  EXPECT_TRUE(copy.ToothReductionCoping);
}
