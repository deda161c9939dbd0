#pragma once
// xMarginLine: the preparation margin of a tooth (or its emergence-profile line): the drawn curve,
// the points of its margin mesh, an optional annotation origin and the insertion direction.  The
// margin tools fill it; the tooth record only asks whether it is drawn and where it lies.
// Element "MarginLine" with "CurvePoints" and "MarginMeshPoints" (Vec3 lists), "Direction" and,
// when set, "AnnotationOrigin".

#include "xProjectElements.h"
#include "xSerialize.h"

#include <optional>
#include <vector>

class xMarginLine : public xSerialize {
 public:
  std::vector<Vec3f> CurvePoints;
  std::vector<Vec3f> MarginMeshPoints;
  std::optional<Vec3f> AnnotationOrigin;
  Vec3f Direction{0.f, 0.f, 1.f};

  bool IsDrawn() const { return !CurvePoints.empty() || AnnotationOrigin.has_value(); }
  bool HasMarginMesh() const { return !MarginMeshPoints.empty() || AnnotationOrigin.has_value(); }
  // The mean of the curve points; the annotation origin for a line without a curve; else 0.
  Vec3f GetCenter() const;
  const Vec3f& GetDirection() const { return Direction; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
};
