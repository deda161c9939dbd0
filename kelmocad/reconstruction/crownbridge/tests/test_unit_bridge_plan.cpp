// The units and single crowns a connector list makes, in a table of enabled and disabled runs.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xCrownConnector.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xUnitBridgePlan.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// Each row is checked on both results: the connectors grouped under each unit number, and the
// crowns that no enabled connector touches, in order. In the first row connector 2 is disabled,
// yet crowns 12 and 13 are not single, since connectors 1 and 3 hold them.
TEST(UnitBridgePlan, UnitsAreRunsOfEnabledConnectorsTheOtherCrownsStandAlone) {
  const struct {
    const char* name;
    std::vector<bool> enabled;  // connector k joins crowns 10 + k and 11 + k
    std::map<int, std::vector<int>> units;  // unit number to its connectors' indices
    std::vector<int> singles;   // crown ids
  } cases[] = {
      {"enabled, enabled, disabled, enabled", {true, true, false, true}, {{0, {0, 1}}, {1, {3}}}, {}},
      {"every connector disabled", {false, false, false}, {}, {10, 11, 12, 13}},
      {"numbers skip after disabled runs", {false, true, false, false, true}, {{0, {1}}, {2, {4}}}, {10, 13}},
      {"one connector", {true}, {{0, {0}}}, {}},
      {"no connector", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CADRuntimeFixture runtime;
    // A chain of n connectors needs n + 1 crowns, hence the <=. With no connector crown 10 still
    // exists, but is not expected among the singles.
    for (size_t k = 0; k <= c.enabled.size(); ++k)
      runtime.document->AddObject(std::make_shared<xMeshLabel>(QString::number(11 + k), 5, int(10 + k),
                                                               vltest::SphereMesh(8, 6, 1.0), false),
                                  false);
    // Owns the connectors for the whole case; the plan is given bare pointers to them.
    std::vector<std::unique_ptr<xCrownConnector>> owned;
    std::vector<xCrownConnector*> connectors;
    for (size_t k = 0; k < c.enabled.size(); ++k) {
      owned.push_back(std::make_unique<xCrownConnector>(int(10 + k), int(11 + k)));
      owned.back()->SetEnabled(c.enabled[k]);
      connectors.push_back(owned.back().get());
    }
    const xUnitBridgePlan plan(connectors);
    std::map<int, std::vector<int>> units;
    for (const auto& unit : plan.GetUnits())
      for (const xCrownConnector* connector : unit.second) units[unit.first].push_back(connector->LeftId - 10);
    // Left ids start at 10, so subtracting 10 gave back the connector's index in the row.
    EXPECT_EQ(units, c.units);
    std::vector<int> singles;
    for (const xMeshLabel* crown : plan.GetSingleCrowns()) singles.push_back(crown->GetId());
    EXPECT_EQ(singles, c.singles);
  }
}
