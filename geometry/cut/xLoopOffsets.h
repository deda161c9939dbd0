#pragma once
// xLoopOffsets: a loop's parallel loop at a fixed distance, measured in the plane normal to a
// direction, on Clipper's polygon offset with round joins.  The planner's guide border offsets
// its outline here too, at a scale of 100.
//
// Loops are float point sequences (xPointSequences.h), open or closed (last point repeating the
// first).  The offset loop lies in the plane normal to the direction through the source loop's
// lowest point along it, whatever the heights of the source points.

class vtkPoints;

namespace xLoopOffsets {

// Replaces loop by its offset by d (positive grows, negative shrinks, whatever the winding) in
// the plane normal to direction, coordinates scaled by scale to Clipper's integers (truncated
// toward zero).  Corners of a grown loop become arcs of radius |d|.  Only the first path of the
// offset is kept; the result has no repeated closing point.  A loop that vanishes (a shrink past
// its inner radius) is emptied; a loop of fewer than 3 points, a zero direction or a scale or
// offset that is not finite leaves loop unchanged and returns false.
bool OffsetLoopInPlane(vtkPoints* loop, const float direction[3], float d, float scale);

// target := the offset of source by d (scale 10,000: resolution 0.0001 model units), oriented,
// started and open or closed like source.  With keepOwnSpacing the offset keeps source's mean
// point spacing; without, it has source's point count, point i at source point i's relative arc
// length.  source is working storage (oriented and its start rotated; callers pass a copy).
// False, target unchanged, when the source has fewer than 3 distinct points, no perimeter, or
// the offset vanishes.  The smoothing arguments are accepted for callers and do not change the
// (flat) result.
bool OffsetLoop(vtkPoints* source, vtkPoints* target, float d, const float direction[3],
                bool keepOwnSpacing, int smoothingHalfWidth, int smoothingIterations);

}  // namespace xLoopOffsets
