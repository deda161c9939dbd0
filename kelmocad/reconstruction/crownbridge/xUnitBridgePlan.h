#pragma once
// xUnitBridgePlan: the unit bridges a list of connectors makes, for one run of the unit-bridge
// step.  The connectors are visited in list order with a unit number that starts at -1: an
// enabled connector joins unit u (u becoming 0 when it is still -1), a disabled one moves u on,
// so a unit is a maximal run of consecutive enabled connectors and unit numbers may skip values.
// A crown that no enabled connector touches is a single crown.  The plan refers to the
// connectors and crowns without owning them.
//
// CreateUnitBridge makes one unit's closed mesh, in the world, from copies: every crown is cut
// open along the contour of each of its connectors (the contact patch inside goes; xCrownOpening
// cuts only near the contour, the crowns in parallel), and a band
// of triangles joins each opening to its own open end (left or right) of the connector's reduced
// connection surface; the tubes, crowns and bands are then merged into one surface, less the
// flaps a crown may bring, and oriented across its two-triangle edges only.  Crowns may
// overlap: their connector's contacts then cross, and each end is still found by its side.
//
// @warning GUI thread only (the crowns are looked up in the document).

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

  // out := the unit bridge in world coordinates, built in the job of the progress dialog
  // "Create unit bridge"; returns the unit's name (first left crown's name, "-", last right
  // crown's name).  The connectors must be shaped (Build).  A missing crown, an unshaped
  // connector, a crown its contour does not open or a result that is not closed leave out empty
  // and `error` saying why (empty on success).  Connectors and crowns are not changed.
  static QString CreateUnitBridge(const Unit& unit, vtkPolyData* out, QString& error);

 private:
  std::vector<xCrownConnector*> connectors;
  std::map<int, Unit> units;
};
