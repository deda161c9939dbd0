#pragma once
// xBridgeGroups: the bridges a list of connectors makes.  A run of consecutive enabled
// connectors is one bridge (a disabled connector ends the run); a crown that occurs only at
// disabled connectors stands on its own.  BuildBridge fuses one bridge's crowns and connection
// bars, in the world, into one closed mesh by mesh unions.
//
// @warning GUI thread only (the crowns are looked up in the document).

#include "BooleanResult.h"

#include <QString>

#include <vector>

class vtkPolyData;
class xCrownConnector;
class xMeshLabel;

class xBridgeGroups {
 public:
  using Bridge = std::vector<xCrownConnector*>;

  explicit xBridgeGroups(const std::vector<xCrownConnector*>& connectors);

  const std::vector<Bridge>& GetBridges() const { return bridges; }
  // The crowns (document objects that resolve) that belong to no bridge, in connector order.
  std::vector<xMeshLabel*> GetSingleCrowns() const;

  // out := the union of the bridge's crowns and connection bars in world coordinates, each union
  // a job of the progress dialog "Create unit bridge"; returns the bridge's name (first left
  // crown's name, "-", last right crown's name).  On a failed union `outcome` says why and out
  // holds what was fused before it.
  static QString BuildBridge(const Bridge& bridge, vtkPolyData* out, BooleanResult& outcome);

 private:
  std::vector<Bridge> bridges;
  std::vector<xCrownConnector*> connectors;
};
