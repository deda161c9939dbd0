#pragma once
// xSupportBottom: the bottom of a crown that sits on a support object (the support mesh a
// scan-abutment restoration keeps for a tooth, "SupportId") instead of on a prepared tooth.  Its
// margin is the support's rim ("SupportBottomCurve": the boundary loop of the support mesh that
// holds the lowest point, as one closed polyline) and around it, when the support border is on,
// the border band of the rim ("SupportBottomBorderMesh", built by its xMarginLineBorder along the
// support's axis: from the rim HorizontalOffset outward, then AngledLength at Angle degrees
// rising, then VerticalOffset up); without the border the band is empty.  Both lie in the
// support's local frame, whose z axis is the support's axis, "SupportBottomOrigin" the rim's
// centroid.  Applying a record keeps the same two data objects, so whatever draws them follows.
//
// From these it makes the emergence profile (from the band's upper rim, or the rim itself, to the
// tooth's first margin line) and a default pillar standing on the top of the support.  Missing
// support, margin line or rim: the operation gives none or does nothing.
//
// Element "SupportBottom": the base keys (xReconstructionBottom: ids, "StitchingOffset",
// "DecimateBeforeMilling", the two merge meshes, the emergence profile when there is one), the
// six parameters, "SupportBottomOrigin", "SupportId" (-1 when the support does not resolve),
// "SupportBottomCurve" and "SupportBottomBorderMesh" (data-file records, written also when empty),
// then the border's own "MarginLineBorder".  A record without a border keeps its stored band until
// a record of parameters is applied, which builds a border on the stored rim.  Records written
// before the base keys reached every bottom kind lack the offset, the flag, the merge meshes and
// the profile: the defaults stay (empty meshes, no profile).
//
// @warning GUI thread only.

#include "xReconstructionBottom.h"

#include <vtkSmartPointer.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xMarginLineBorder;
class xMeshLabel;
class xPillar;
class xToothInfo;

struct xSupportBottomParameters {
  bool EnableSupportBorder = true;
  float HorizontalOffset = 0.05f;
  float Angle = 60.0f;
  float AngledLength = 0.3f;
  float VerticalOffset = 0.1f;
  float MinimalThickness = 0.2f;
};

class xSupportBottom : public xReconstructionBottom {
 public:
  // The reading form: defaults, no support, empty meshes.
  explicit xSupportBottom(xToothInfo* tooth);
  // From the support object in the document (its rim, origin and id); the support's mesh
  // without an open boundary gives an empty rim.
  xSupportBottom(const xMeshLabel* support, xToothInfo* tooth, bool enableBorder);
  // The tooth record (not owned), the support object's id, the origin and the rim (local).
  xSupportBottom(xToothInfo* tooth, int supportId, const double origin[3], std::vector<std::array<double, 3>> ring);
  ~xSupportBottom() override;
  xSupportBottom(const xSupportBottom&) = delete;
  xSupportBottom& operator=(const xSupportBottom&) = delete;

  xToothInfo* GetToothInfo() const { return tooth; }
  int GetSupportId() const { return supportId; }
  // The support object in the document; null when it does not resolve.
  xMeshLabel* GetSupport() const;
  // The support object's transform; null when the object does not resolve.
  vtkTransform* GetSupportTransform() const;
  const double* GetOrigin() const { return origin; }
  vtkPolyData* GetCurve() const { return curve; }
  vtkPolyData* GetBorderMesh() const { return borderMesh; }
  // The builder of the band; null without a rim, or read from a record without one.
  const xMarginLineBorder* GetBorder() const { return border.get(); }
  const xSupportBottomParameters& GetParameters() const { return parameters; }
  xSupportBottomParameters GetParams() const { return parameters; }
  // Stores the record and rebuilds the border mesh in place.
  virtual void Apply(const xSupportBottomParameters& record);
  void SetParams(const xSupportBottomParameters& record) { Apply(record); }
  bool IsUpperJaw() const;

  // The emergence profile from the band's upper rim (without the border: the rim) in the world
  // to the tooth's first margin line, along the support's insertion direction; it replaces the
  // bottom's profile.  Nothing without the support, the margin line or a rim.
  void CreateEmergencyProfile();
  // The bottom object (kind 3: the support mesh with its upper opening closed by a fan, plus the
  // band when the border is on; of a support open only at its top, the fan and the band alone) and, with minimalThickness, the minimal-thickness object (kind
  // 4, a shell of MinimalThickness over the support and its cap, without the band), both in the
  // world and then in the crown object's frame, not yet in the document.  (null, null) without
  // a document, the support, its upper opening or the crown object.
  std::pair<std::shared_ptr<xMeshLabel>, std::shared_ptr<xMeshLabel>> CreateBottomLabels(bool minimalThickness) const;
  // An object of the emergence profile's surface (kind 62, its rim protected), not yet in the
  // document; null without a document, a profile or a surface.
  std::shared_ptr<xMeshLabel> CreateEmergencyProfileLabel() const;
  // A pillar on the top of the support, along its local z axis, its slot and top radii the mean
  // radius of the support's upper opening; null without a support.
  std::shared_ptr<xPillar> CreatePillar() const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  // The rim as a closed polyline, then the band.
  void Rebuild();
  // A new border on the rim (none without a rim).
  void ResetBorder();
  // The band rebuilt from the parameters (empty with the border off), normals computed.
  void UpdateBorder();
  // The boundary loop of the support mesh holding its lowest (highest with upper) point, as a
  // closed polyline in the support's frame; empty without a support or an open boundary.
  bool SupportLoop(bool upper, vtkPolyData* loop) const;

  xToothInfo* tooth;
  std::int32_t supportId = -1;
  double origin[3] = {0, 0, 0};
  std::vector<std::array<double, 3>> ring;
  xSupportBottomParameters parameters;
  vtkSmartPointer<vtkPolyData> curve;
  vtkSmartPointer<vtkPolyData> borderMesh;
  std::unique_ptr<xMarginLineBorder> border;
};
