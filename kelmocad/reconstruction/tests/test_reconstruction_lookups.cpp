// The reconstructions' lookups: telescopic abutments found through every kind built on the
// waxup bridge, the tooth objects a crown-and-bridge step registers, and the tooth's FDI name.

#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xBarScanAbutmentReconstruction.h"
#include "xCrownBridgeReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xEggShellWaxupReconstruction.h"
#include "xReconstructionLookups.h"
#include "xToothInfo.h"
#include "xVisualObject.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(HasTelescopicAbutment, FindsTheTelescopicKindInAnyPlaceOfTheMap) {
  struct Case {
    const char* what;
    // The flags follow the map's ascending key order, so "first" and "last" mean the place in
    // which a walk through the map meets the abutment.
    std::vector<bool> telescopic;  // one abutment per tooth Id, in order
    bool expected;
  };
  const Case cases[] = {{"no abutments", {}, false},
                        {"parametric ones only", {false, false, false}, false},
                        {"telescopic last", {false, false, true}, true},
                        {"telescopic first", {true, false}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xEggShellWaxupReconstruction eggShell;
    xBarScanAbutmentReconstruction bar;
    xCustomAbutmentReconstruction custom;
    for (xWaxupBridgeReconstruction* r :
         std::vector<xWaxupBridgeReconstruction*>{&eggShell, &bar, &custom}) {
      // Keys count down from 10 while the flags are taken from the end. For {false, false, true},
      // key 10 gets true and keys 9 and 8 get false, so the telescopic one is the last in the map
      // although it is inserted first. The keys neither start at 0 nor arrive in order.
      for (std::size_t i = 0; i < c.telescopic.size(); ++i) {
        r->Abutments[static_cast<int>(10 - i)] =
            c.telescopic[c.telescopic.size() - 1 - i]
                ? std::unique_ptr<xAbutmentParametric>(std::make_unique<xAbutmentTelescopic>())
                : std::unique_ptr<xAbutmentParametric>(std::make_unique<xAbutmentWaxup>());
      }
      EXPECT_EQ(HasTelescopicAbutment(*r), c.expected) << r->GetElementName().toStdString();
    }
  }
  // The kinds still write their own elements.
  EXPECT_EQ(xEggShellWaxupReconstruction().GetElementName(), "EggShellWaxupReconstruction");
  EXPECT_EQ(xBarScanAbutmentReconstruction().GetElementName(), "BarScanAbutmentReconstruction");
}

TEST(AddToothObject, NamesAndRegistersEveryObjectAndKeepsTheLastIdPerTooth) {
  xCrownBridgeReconstruction reconstruction;
  // The Ids are set by hand because they are the keys of ToothObjectIds; a new tooth has -1, and
  // two such teeth would share one entry.
  xToothInfo upperLeftFirstMolar(2, 6, QStringLiteral("lib"), 0);
  upperLeftFirstMolar.SetId(3);
  xToothInfo lowerRightCanine(4, 3, QStringLiteral("lib"), 1);
  lowerRightCanine.SetId(5);
  std::vector<std::shared_ptr<xVisualObject>> list;
  // The names given here do not last: AddToothObject renames each object to its tooth's FDI name.
  auto first = std::make_shared<xVisualObject>(QStringLiteral("Crown"), 2, 17);
  auto second = std::make_shared<xVisualObject>(QStringLiteral("Crown"), 2, 18);
  auto other = std::make_shared<xVisualObject>(QStringLiteral("Pontic"), 2, 30);
  AddToothObject(reconstruction, list, first, upperLeftFirstMolar);
  AddToothObject(reconstruction, list, second, upperLeftFirstMolar);
  AddToothObject(reconstruction, list, other, lowerRightCanine);
  // A null object is passed over: the list stays at three and the entry of tooth 5 keeps 30.
  AddToothObject(reconstruction, list, nullptr, lowerRightCanine);

  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list[1], second);
  EXPECT_EQ(first.use_count(), 2);  // the list shares the objects
  EXPECT_EQ(first->GetName(), "26");
  EXPECT_EQ(other->GetName(), "43");
  ASSERT_EQ(reconstruction.ToothObjectIds.size(), 2u);
  // The second crown's id replaced 17 in the map, while both crowns remain in the list.
  EXPECT_EQ(reconstruction.ToothObjectIds.at(3), 18);
  EXPECT_EQ(reconstruction.ToothObjectIds.at(5), 30);
}

TEST(ToothInfo, FdiNameArchPositionAndJaw) {
  struct Case {
    int quadrant, number;
    const char* name;
    int arch;
    bool maxilla;
  };
  // Upper teeth take places 0 to 15, from 28 round to 18, and lower teeth 16 to 31, from 38 round
  // to 48. Quadrant 5 is outside the arch: the name is still put together, but the place is -1 and
  // the tooth does not count as upper.
  const Case cases[] = {{2, 6, "26", 2, true},   {2, 8, "28", 0, true},  {1, 1, "11", 8, true},
                        {1, 8, "18", 15, true},  {3, 8, "38", 16, false}, {4, 8, "48", 31, false},
                        {5, 1, "51", -1, false}};
  for (const Case& c : cases) {
    const xToothInfo tooth(c.quadrant, c.number, QString(), 0);
    EXPECT_EQ(tooth.GetFDIName(), c.name);
    EXPECT_EQ(tooth.GetArchIndex(), c.arch) << c.name;
    EXPECT_EQ(tooth.IsMaxilla(), c.maxilla) << c.name;
    EXPECT_EQ(tooth.GetId(), -1);
  }
}
