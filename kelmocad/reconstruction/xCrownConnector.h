#pragma once
// xCrownConnector: the connector between two neighbouring crowns of a bridge: the crowns' object
// ids (-1 for none), whether it joins them into one unit, the bridge's insertion direction
// (InsDir, the left crown's undercut direction) with a perpendicular of it (InsDirPer), and its
// three connection points (on the left crown, the middle, on the right crown) with the
// direction across the gap (CenterNormal).  Its connection mesh is a closed elliptical bar
// (semi-axes MajorAxis along the insertion direction, MinorAxis across it) from the left crown
// to the right one, reaching a little into both so that a union fuses the three.
//
// Element "CrownConnector": "LeftId", "RightId", "Enabled", "InsDir", "InsDirPer",
// "CenterNormal", "LeftNormal", "RightNormal", "MajorAxis", "MinorAxis" and, once placed, "ConnectionPoints" (9 float32).
//
// @warning GUI thread only (the crowns are looked up in the document).

#include "xProjectElements.h"
#include "xSerialize.h"

#include <QString>

#include <cstdint>
#include <vector>

class vtkPolyData;
class xMeshLabel;

class xCrownConnector : public xSerialize {
 public:
  xCrownConnector() = default;
  xCrownConnector(int leftId, int rightId) : LeftId(leftId), RightId(rightId) {}
  // Between the two crowns (either may be null: id -1); InsDir from the left crown.
  xCrownConnector(const xMeshLabel* left, const xMeshLabel* right);

  std::int32_t LeftId = -1;
  std::int32_t RightId = -1;
  Vec3f InsDir{{0, 0, 1}};
  Vec3f InsDirPer{{1, 0, 0}};
  Vec3f CenterNormal{{0, 0, 0}};
  // Where the connection surface leaves the left and right crowns; (0, 0, 0) until shaped.
  Vec3f LeftNormal{{0, 0, 0}};
  Vec3f RightNormal{{0, 0, 0}};
  float MajorAxis = 1.2f;
  float MinorAxis = 1.2f;
  // Empty until placed; then P0 on the left crown, P1 the midpoint, P2 on the right crown.
  std::vector<Vec3f> ConnectionPoints;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool on) { enabled = on; }

  // The crowns in the document; null when the id resolves to no mesh object.
  xMeshLabel* GetLeftCrown() const;
  xMeshLabel* GetRightCrown() const;
  // "<left crown name>-<right crown name>" (an empty part for a missing crown).
  QString GetName() const;

  // Takes curve points 2i + 1 and 2i + 2 (the right side of the left crown, the left side of the
  // right crown) onto the closest surface points of the two crowns, the midpoint between, and
  // CenterNormal (see CenterNormalOf).  A missing crown keeps its point as
  // given; lists too short for index i change nothing.
  void InitializeConnectionPoints(int i, const std::vector<Vec3f>& surfacePoints, const std::vector<Vec3f>& curvePoints);

  // The normal of the middle cross-section between p0 and p2: the chord direction, or, once the
  // two end normals are set and not parallel, the normal of the plane through the midpoint and
  // the line where the planes through p0 (normal left) and p2 (normal right) meet.  Zero for
  // p0 = p2.
  static Vec3f CenterNormalOf(const Vec3f& p0, const Vec3f& p2, const Vec3f& left, const Vec3f& right);

  // The closed bar from P0 to P2 (world coordinates), each end `reach` beyond its point into the
  // crown; empty without connection points or when P0 and P2 coincide.
  void BuildConnectionMesh(vtkPolyData* out, double reach = 0.6, int segments = 32) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool enabled = true;
};
