#pragma once
// TImplantCollisionZoneVTK: the safety zone around an implant, in the implant mesh's object-space
// convention (see TImplantVTK.h): a cone of height `margin` whose apex lies `margin` beyond the
// implant's apex (z = -(length + margin)), widening to `radius` at the apex level (z = -length),
// continued by a cylinder of that radius up to the platform (z = 0), where it stays open.
// Placed with the same SetPosition / AlignAxis as the implant, it wraps the implant.  The owner
// passes the implant radius plus the zone size as `radius`.

#include "TPolyObjectVTK.h"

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
  double length = 0;
  double margin = 0;
  double radius = 0;
};
