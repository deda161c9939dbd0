#pragma once
// xPolyLine2DLabel: an open 2D overlay polyline through its control points in order (see
// xVisual2DObject).  Saved as "PolyLine2DLabel" with its "PolyLine" record.

#include "xVisual2DObject.h"

#include <array>
#include <vector>

class xPolyLine2DLabel : public xVisual2DObject {
 public:
  xPolyLine2DLabel() = default;
  xPolyLine2DLabel(const xPolyLine2DLabel& other) = default;
  // A polyline through these points in order.
  explicit xPolyLine2DLabel(const std::vector<std::array<float, 3>>& points);

  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
  // A polyline is never finished: points can always be added.
  bool IsComplete() const override { return false; }
  // One polyline through all points when there are more than one, else no lines.
  void UpdateGeometry() override;
  void RebuildPolyline() { UpdateGeometry(); }
};
