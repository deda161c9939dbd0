#pragma once
// xCrownMarginStitcher: brings the outer surface of a crown down to a margin.  It takes the
// crown and a second mesh whose longest open border is the margin (the created bottom of the
// crown), or that mesh with the margin loop given (an emergence profile, whose emergence line
// need not be its longer border), trims the crown at a band just above that border along the
// insertion axis, bends the crown's new border down onto a ring of 192 points resampled from the
// margin, and either stitches the two meshes into one or hands back the re-shaped crown alone.
//
// The band is the margin loop offset outward by the band value, lifted 0.25 along the axis and
// widened outward by 5 mm; the crown keeps what lies above it along the axis.  When that leaves
// more than one rim (a crown set so low that its top dips below the band), the dips of its top
// inside the margin stay, so that one rim is left to bend.  The border bend moves the crown's rim
// onto the ring (by angle about the ring's centre in the axis frame) and the next rings of the
// crown less and less, k rings in all, k = max(1, round(25 (1 - f))).  With a clearance set, the
// bend moves no point off the rim into the margin surface: each such point goes only as far along
// its move as keeps it outside that surface by the clearance (or by as much as it was outside
// before, when less), so that a crown ending well above the margin is not dragged into the die;
// the moved part is refined first to edges no longer than the clearance (the new points moved as
// the crown's triangle they lie in), so that the edges between points held out follow the die's
// creases instead of cutting them; and the rim goes onto the margin loop's own polyline, not onto
// the ring's chords of it, so that a join onto the loop's points takes it as it lies.
//
// Threads: one record, one thread; the meshes are only read.

#include <vtkSmartPointer.h>

class vtkPoints;
class vtkPolyData;
class xMeshLabel;

class xCrownMarginStitcher {
 public:
  // The labels and the axis are not owned and must outlive the record.
  xCrownMarginStitcher(const xMeshLabel* crown, const xMeshLabel* marginSurface, const float* axis, bool upperJaw);

  // Builds into target.  f: the share of the crown's rings kept as they are; h: the band value;
  // with stitch crown and margin surface are joined into one mesh, else target holds the
  // re-shaped crown with fresh normals.  Nothing without a CAD document, either label, a margin
  // of three points or a zero axis.
  void Build(vtkPolyData* target, float f, float h, bool stitch);
  // The loop Build brings the crown down to, instead of the margin surface's longest open
  // border (not owned; it must outlive Build).  Null, or a loop of fewer than three points,
  // goes back to the longest border.
  void SetMargin(vtkPoints* loop) { givenMargin = loop; }
  // The clearance the bend keeps the crown's points (off its rim) outside the margin surface;
  // 0 (the default) bends without regard to the surface.  The outside is the side the axis
  // points to.
  void SetKeepClear(double clearance) { keepClear = clearance; }

  // The rings of the crown that the border bend moves: max(1, round((rings - 1) (1 - f))).
  static int BlendRings(float f, int ringCount = 26);
  // The last Build's margin ring (ring points, open).
  vtkPoints* GetRing() const { return ring; }
  const float* GetReferenceDirection() const { return reference; }
  int GetRingPoints() const { return ringPoints; }

 private:
  const xMeshLabel* crown;
  const xMeshLabel* marginSurface;
  const float* axis;
  float reference[3];
  const int ringPoints = 192;
  const float bandParameter = 5.0f;
  const int ringCount = 26;
  // The falloff of the border bend: weight x^2 (B - (B - 1) x) at the share x of the way from the
  // last moved ring to the rim (B = 3: smoothstep).
  const float falloff = 3.0f;
  vtkSmartPointer<vtkPoints> ring;
  vtkPoints* givenMargin = nullptr;
  double keepClear = 0.0;
};
