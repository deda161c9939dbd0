#pragma once
// TImplantCollisionZoneVTK: the safety zone around an implant: a cone of height `margin` whose
// apex lies `margin` beyond the implant's apex, widening to `radius`, continued by a cylinder of
// that radius over the implant's `length`, where it stays open.  Both are 128-sided and have no
// caps; the owner passes the implant radius plus the zone size as `radius` (model units).
//
// Built by an xImplantSource (body: the cone, tip: the cylinder) turned by -90 degrees about x,
// like the other part meshes.  Two frames:
//  - ZoneFrame::Source, the parts' own frame: apex at z = -margin / 2, cone up to z = margin / 2,
//    cylinder on to the open end at z = margin / 2 + length;
//  - ZoneFrame::Platform, the implant mesh frame the implant places it in today (see
//    TImplantVTK.h): the same surface moved so that the apex lies at z = -(length + margin) and
//    the open end at z = 0, the platform.  Placed with the same SetPosition / AlignAxis as the
//    implant, it wraps the implant.  In this frame a radius that is not positive leaves no mesh.

#include "TPolyObjectVTK.h"

#include <vtkSmartPointer.h>

class vtkTransform;
class vtkTransformPolyDataFilter;
class xImplantSource;

class TImplantCollisionZoneVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  enum class ZoneFrame { Platform, Source };

  TImplantCollisionZoneVTK(vtkRenderer* renderer, double length, double margin, double radius,
                           ZoneFrame frame = ZoneFrame::Platform);
  ~TImplantCollisionZoneVTK() override;

  // Rebuilds the zone with new dimensions (model units); negative values count as 0.
  void SetDimensions(double length, double margin, double radius);
  double GetZoneLength() const { return length; }
  double GetMargin() const { return margin; }
  double GetZoneRadius() const { return radius; }

 private:
  void ClearPipeline();

  ZoneFrame frame;
  double length = 0;
  double margin = 0;
  double radius = 0;
  vtkSmartPointer<xImplantSource> source;
  vtkSmartPointer<vtkTransformPolyDataFilter> placementFilter, finalFilter;
  vtkSmartPointer<vtkTransform> placementTransform, finalTransform;
};
