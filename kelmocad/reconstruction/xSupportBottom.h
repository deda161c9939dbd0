#pragma once
// xSupportBottom: the bottom part of a scan-abutment restoration over one tooth's support,
// described by a curve (the bottom's margin, "SupportBottomCurve") and a border mesh (the band
// that runs from the curve outward and down at the border angle, "SupportBottomBorderMesh"), both
// in the support's frame: the transform of the support object ("SupportId").
//
// The shape comes from the support's margin ring (a closed row of points around
// "SupportBottomOrigin", the support's axis being its local z) and the six values of the parameter
// record: the curve lies HorizontalOffset outward and VerticalOffset down from the ring; with the
// support border on, the border leaves the curve at Angle degrees below the horizontal for
// AngledLength; without it the border mesh is empty.  Applying a record keeps the same two
// data objects, so whatever draws them follows.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkPolyData;
class vtkTransform;
class xToothInfo;

struct xSupportBottomParameters {
  bool EnableSupportBorder = true;
  float HorizontalOffset = 0.05f;
  float Angle = 60.0f;
  float AngledLength = 0.3f;
  float VerticalOffset = 0.1f;
  float MinimalThickness = 0.2f;
};

class xSupportBottom {
 public:
  // The tooth record (not owned), the support object's id, the origin and the margin ring (local).
  xSupportBottom(xToothInfo* tooth, int supportId, const double origin[3], std::vector<std::array<double, 3>> ring);
  virtual ~xSupportBottom();
  xSupportBottom(const xSupportBottom&) = delete;
  xSupportBottom& operator=(const xSupportBottom&) = delete;

  xToothInfo* GetToothInfo() const { return tooth; }
  int GetSupportId() const { return supportId; }
  // The support object's transform; null when the object does not resolve.
  vtkTransform* GetSupportTransform() const;
  const double* GetOrigin() const { return origin; }
  vtkPolyData* GetCurve() const { return curve; }
  vtkPolyData* GetBorderMesh() const { return borderMesh; }
  const xSupportBottomParameters& GetParameters() const { return parameters; }
  // Stores the record and rebuilds the curve and the border mesh in place.
  virtual void Apply(const xSupportBottomParameters& record);

 private:
  void Rebuild();

  xToothInfo* tooth;
  int supportId;
  double origin[3];
  std::vector<std::array<double, 3>> ring;
  xSupportBottomParameters parameters;
  vtkSmartPointer<vtkPolyData> curve;
  vtkSmartPointer<vtkPolyData> borderMesh;
};
