#pragma once
// xUnitBridgePlan: the unit bridges a list of connectors makes, for one run of the unit-bridge
// step.  The connectors are visited in list order with a unit number that starts at -1: an
// enabled connector joins unit u (u becoming 0 when it is still -1), a disabled one moves u on,
// so a unit is a maximal run of consecutive enabled connectors and unit numbers may skip values.
// A crown that no enabled connector touches is a single crown.  The plan refers to the
// connectors and crowns without owning them.
//
// CreateUnitBridge fuses one unit's crowns and connection bars, in the world, into one closed
// mesh by mesh unions.
//
// @warning GUI thread only (the crowns are looked up in the document).

#include "BooleanResult.h"

#include <QString>

#include <map>
#include <vector>

class vtkPolyData;
class xCrownConnector;
class xMeshLabel;

class xUnitBridgePlan {
 public:
  using Unit = std::vector<xCrownConnector*>;

  explicit xUnitBridgePlan(const std::vector<xCrownConnector*>& connectors);

  // Unit number to its connectors in list order.
  const std::map<int, Unit>& GetUnits() const { return units; }
  // The crowns (document objects that resolve) no enabled connector touches, in connector order.
  std::vector<xMeshLabel*> GetSingleCrowns() const;

  // out := the union of the unit's crowns and connection bars in world coordinates, each union
  // a job of the progress dialog "Create unit bridge"; returns the unit's name (first left
  // crown's name, "-", last right crown's name).  On a failed union `outcome` says why and out
  // holds what was fused before it.
  static QString CreateUnitBridge(const Unit& unit, vtkPolyData* out, BooleanResult& outcome);

 private:
  std::vector<xCrownConnector*> connectors;
  std::map<int, Unit> units;
};
