#pragma once
// xLoopProjector: a closed 3D loop offset sideways, as the outline offset of its shadow on the
// plane normal to a direction, with every new point given back the height along the direction
// that the input loop has at that place.  Positive offsets widen the loop, negative ones shrink
// it; the result is never moved along the direction, only across it.
//
// The in-plane offset is Clipper's integer polygon offset with round joins (coordinates scaled
// by 1,000,000, points closer than 0.001 merged first, arc tolerance 0.25, miter limit 2).  The
// result has the sample count of points (no repeated closing point), runs in the same sense as
// the input and starts at the point nearest the +X side of the working frame (the frame that
// turns the direction onto +Z about the loop's centroid).
//
// A record is built for one loop and may be run more than once, but by one thread at a time
// (its height search runs in parallel inside Run).  Different records may run at once, even on
// the same loop: the loop is only read.

#include <vtkType.h>

class vtkPoints;

class xLoopProjector {
 public:
  // loop is not owned and must outlive the record; the direction is normalised here.
  xLoopProjector(vtkPoints* loop, float offset, const float direction[3], int sampleCount);

  // Replaces output by the offset loop.  An offset of exactly 0 gives the loop resampled to the
  // sample count, no flattening and no lift.  Returns false, output emptied, when there is no
  // result: fewer than two distinct loop points, a sample count below 3, a zero or non-finite
  // direction, or an offset that makes the outline vanish.  When the outline splits, only
  // Clipper's first piece is kept.
  bool Run(vtkPoints* output) const;

  // By default the offset's j-th sample takes the height of the loop's j-th, which keeps a loop
  // that turns back on itself (seen along the direction) on its own part.  Set, each offset point
  // takes the height of the loop where it passes nearest in the plane instead: on a long or
  // squared outline the samples drift apart along the loop, and on a steeply climbing loop the
  // drifted heights tilt the ring against it.
  void SetHeightsFromNearestPlace(bool nearest) { heightsFromNearestPlace = nearest; }

 private:
  vtkPoints* loop;
  float offset;
  float direction[3];
  // The working frame: after the transform the direction is +Z, the loop is flattened onto
  // z = 0 through the origin, and +X picks the start point.
  const float planeNormal[3] = {0.0f, 0.0f, 1.0f};
  const float planeOrigin[3] = {0.0f, 0.0f, 0.0f};
  int sampleCount;
  bool heightsFromNearestPlace = false;
  // Half length of the line cast along the direction through each sample to find its height.
  const float castHalfLength = 1000.0f;
  // Scale of the coordinates handed to Clipper's integer offset.
  const double integerScale = 1000000.0;
};
