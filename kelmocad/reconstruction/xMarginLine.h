#pragma once
// xMarginLine: one margin of one tooth: the closed curve along which a prosthetic part meets the
// prepared tooth (or a circle fitted to a scanned cylindrical feature), the seed points the curve
// was detected from, in loop order, and the patch of the tooth surface the curve encloses (for a
// fitted circle a ring-shaped marker).  A plain data holder: it computes its anchor point and its
// axis, nothing else; the margin tools copy into its meshes in place.
//
// Element "MarginLine": "MarginSeeds" and "MarginLine" (inline meshes, left out when empty),
// "MarginMesh" (offset of a mesh record of the data file), "Radii" (one float), "Transform" and,
// when set, "AnnotationOrigin" (three floats).  Only points and triangles are stored, so a read
// line is an ordered point set.  Projects of the earlier form ("CurvePoints", "MarginMeshPoints",
// "Direction", a "Vec3" origin) are read too: the curve becomes the line, the margin points the
// margin mesh's points.
//
// @warning GUI thread only.

#include "xPolyData.h"
#include "xProjectElements.h"
#include "xSerialize.h"

#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <memory>
#include <vector>


class xMarginLine : public xSerialize {
 public:
  xMarginLine();
  ~xMarginLine() override;
  xMarginLine(const xMarginLine&) = delete;
  xMarginLine& operator=(const xMarginLine&) = delete;

  xPolyData* GetSeeds() const { return seeds; }
  xPolyData* GetLine() const { return line; }
  xPolyData* GetMarginMesh() const { return marginMesh; }
  vtkTransform* GetTransform() const { return transform; }
  float GetRadius() const { return radius; }
  void SetRadius(float value) { radius = value; }
  // Brings the transform up to date and copies its matrix.
  void SetTransform(vtkTransform* value);
  void SetAnnotationOrigin(float x, float y, float z);
  void ClearAnnotationOrigin() { annotationOrigin.reset(); }
  // The origin, null until set.
  const float* GetAnnotationOrigin() const { return annotationOrigin ? annotationOrigin->data() : nullptr; }

  // The origin is set or the line has a point.
  bool IsDefined() const;
  // The origin is set or the margin mesh has a point.
  bool HasMarginMesh() const;
  // Adds the anchor (the origin, else the centroid of the line's points) to `sum`; nothing for a
  // line that is not defined.
  void AddAnchorTo(Vec3f& sum) const;
  // The anchor itself, (0, 0, 0) when not defined.
  Vec3f GetAnchor() const;
  // The loop normal of the line (right-handed to the direction the points run); `axis` is left
  // as it is when the line is not defined or has fewer than two points.
  void GetAxis(Vec3f& axis) const;

  // The line's points as a list, and a new point set for it (its cells cleared); the same for
  // the margin mesh's points (a margin marked finished by points alone has no triangles).
  std::vector<Vec3f> GetLinePoints() const;
  void SetLinePoints(const std::vector<Vec3f>& points);
  void AddLinePoint(const Vec3f& point);
  std::vector<Vec3f> GetMarginMeshPoints() const;
  void SetMarginMeshPoints(const std::vector<Vec3f>& points);
  void AddMarginMeshPoint(const Vec3f& point);
  // Going back to seed editing: new empty line and margin mesh; the seeds stay.
  void ResetLineAndMarginMesh();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  vtkSmartPointer<xPolyData> seeds;
  vtkSmartPointer<xPolyData> line;
  vtkSmartPointer<xPolyData> marginMesh;
  float radius = 0.f;
  vtkSmartPointer<vtkTransform> transform;
  std::unique_ptr<Vec3f> annotationOrigin;
};
