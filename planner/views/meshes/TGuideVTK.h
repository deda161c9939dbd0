#pragma once
// TGuideVTK: the guide part of an implant, the support cylinder a surgical guide grows around the
// implant's sleeve.  Its mesh is a tube along object-space z, centred on the origin; the implant
// places it along its axis like its other part meshes.
//
// The guide generation reads where the support stands in the world and, once it has written the
// support into a shell volume, leaves the outer end point in that shell's space here, so later
// work on the same shell can find each implant's opening again.

#include "TImplantVTK.h"

class TGuideVTK : public TImplantVTK {
  Q_OBJECT

 public:
  explicit TGuideVTK(vtkRenderer* renderer);
  ~TGuideVTK() override;

  // The support in world coordinates: its outer end (the cylinder's centre less half its height
  // along the axis), its unit axis (object z turned by the placement), its height and radius
  // (model units; the radius the larger half extent across the axis).  False for an empty mesh
  // or a placement that collapses the axis.
  bool GetSupport(double end[3], double axis[3], double& height, double& radius);

  // The outer end point in the space of the shell the support was last written into.
  void SetShellEndPoint(const double point[3]);
  // False until a shell end point was set.
  bool GetShellEndPoint(double point[3]) const;

 private:
  double shellEndPoint[3] = {0, 0, 0};
  bool hasShellEndPoint = false;
};
