#pragma once
// TImplantCollisionZoneVTK: the safety zone around an implant: a cone of height `margin` whose
// apex lies `margin` beyond the implant's apex, widening to `radius`, continued by a cylinder of
// that radius over the implant's `length`, where it stays open.  Both are 128-sided and have no
// caps; the owner passes the implant radius plus the zone size as `radius` (model units).
//
// Built by an xImplantSource (body: the cone, tip: the cylinder) turned by -90 degrees about x,
// like the other part meshes: the apex lies at z = -margin / 2, the cone reaches its radius at
// z = margin / 2 and the cylinder runs on to the open end at z = margin / 2 + length.  The implant
// aligns the zone's z axis with its own (apex -> platform) and places the zone's origin
// margin / 2 + length / 2 (plus the connection height) below the centre of the implant body, so
// that the cylinder covers the body and the cone reaches past its apex.

#include "TPolyObjectVTK.h"

#include <vtkSmartPointer.h>

class vtkTransform;
class vtkTransformPolyDataFilter;
class xImplantSource;

class TImplantCollisionZoneVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  TImplantCollisionZoneVTK(vtkRenderer* renderer, double length, double margin, double radius);
  ~TImplantCollisionZoneVTK() override;

  // Rebuilds the zone with new dimensions (model units); negative values count as 0.
  void SetDimensions(double length, double margin, double radius);
  double GetZoneLength() const { return length; }
  double GetMargin() const { return margin; }
  double GetZoneRadius() const { return radius; }

 private:
  void ClearPipeline();

  double length = 0;
  double margin = 0;
  double radius = 0;
  vtkSmartPointer<xImplantSource> source;
  vtkSmartPointer<vtkTransformPolyDataFilter> placementFilter, finalFilter;
  vtkSmartPointer<vtkTransform> placementTransform, finalTransform;
};
