#pragma once
// xPolyLineInterpolationRecord: the project record of a polyline interpolation.  The element
// `PolyLineInterpolation` holds five one-value elements: `Lenghts` (int64 offset of the positions
// record, the tag spelled as stored projects have it), `Length` (float32 total), `Render` (one
// byte), `NumOfPoints` (int64 n) and `Points` (int64 offset of a points record).  The positions
// record is a byte record of the n - 1 float32 positions; the points record is xSaveProject's.
//
// Reading refuses a record whose positions record does not hold exactly n - 1 values, whose
// points record does not hold n points, or whose records lie outside the data: the
// interpolation is then left as it was and the load fails.

#include "xSerialize.h"

#include <memory>

class xPolyLineInterpolation;

class xPolyLineInterpolationRecord : public xSerialize {
 public:
  explicit xPolyLineInterpolationRecord(std::shared_ptr<xPolyLineInterpolation> line = {});

  const std::shared_ptr<xPolyLineInterpolation>& GetInterpolation() const { return line; }

  // `element` is the `PolyLineInterpolation` element; its descendants are searched depth first
  // and unknown tags are passed over.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

 private:
  std::shared_ptr<xPolyLineInterpolation> line;
};
