#pragma once
// The cement gap of a crown bottom's top region: the region's surface is offset outwards by the
// gap through a distance volume in a frame whose rows run against the insertion direction, so
// that the rise of the distance along a row can be limited (undercuts blocked out, or allowed up
// to a tolerance), optionally compensated for the milling tool (CompensateMillingTool), and
// extracted again as the zero level.  The new surface is cut by the top clipping strip (the
// boolean "Cut Top Crown", the surface minus the strip) and keeps the piece at the far end of its
// bounds along the insertion direction (the stump's top, however the model lies); without a
// strip, or when the boolean fails or leaves nothing, it is trimmed back instead to the part over
// the die beyond the top clipping distance from the margin, kept the same way.  A trimmed top with
// more than one rim (on a nearly flat site that distance barely changes along the offset's side
// wall, and its level line cuts holes there) is trimmed at the top loop's height above the top
// region's rim instead, and refused when that is not one patch with one rim either.  A whole top
// trimmed by distance whose rim, seen along the insertion direction, doubles back (two rim edges
// of at least half the resample distance turning by more than a right angle: the level line ran
// across a steep wall) is trimmed above the rim so too when that gives a whole top whose rim does
// not double back, since the band stitched up to such a rim crosses itself.  No point of
// it stays beneath the die, and putting points back onto the die neither folds it nor makes it
// cross itself.
//
// Threads: works on its arguments only (the milling job aside, which runs in a modal dialog when
// a dialog is installed), so it belongs to the caller's thread; different bottoms may be
// finished one after the other.

class vtkPolyData;
struct xCrownBottomParameters;

struct xCementGapInput {
  vtkPolyData* topRegion = nullptr;  // the die beyond the top loop, its frame's coordinates
  vtkPolyData* die = nullptr;        // the whole initial bottom with the point array "Weights"
  vtkPolyData* millingPath = nullptr;
  vtkPolyData* topStrip = nullptr;   // the top clipping strip (its triangles cut), or none
  double direction[3] = {0, 0, 1};   // insertion direction, unit, same frame
  float topDistance = 0.0f;          // geodesic distance from the margin of the top loop
  float tightSpacing = 0.25f;
  int volumeSamples = 150;
  bool decimateBeforeMilling = true;
};

// The points of mesh lying beneath die (on the side its area-weighted normal leans away from, seen
// along direction) within reach put onto it, at their nearest die point, or along direction when
// that folds the surface; where the lifted points would still turn a triangle over or make the
// surface cross itself, they are put back.  A lift that does neither is kept as it is.
void LiftOntoDie(vtkPolyData* mesh, vtkPolyData* die, const double direction[3], double reach);

// out := the offset top region (consistently oriented, facing away from the die).  False, out
// as it was, when the region has no triangles or no level surface comes out.
bool ApplyCementGap(const xCementGapInput& input, const xCrownBottomParameters& parameters, vtkPolyData* out);
