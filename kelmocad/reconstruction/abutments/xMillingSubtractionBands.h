#pragma once
// The pieces of the milling subtraction body between its curves: the band builder that joins two
// sampled curves of different point counts with rows of connection curves, and the outer curve
// that the floor reaches, at a fixed distance across the milling direction from the tool curve.
//
// Band builder: every point Y_j (j >= 1) of the second curve is matched to the nearest point of
// the first curve X among the 50 from the previous match on (the matches never go back); the
// walk then lays a segment band between the connections Y_j -> X_k(j) and Y_j-1 -> X_k(j), and
// fan bands from Y_j-1 over the X points up to X_k(j); fans from the last Y point cover the rest
// of X.  Each band has 2 rows - 1 triangles, each triangle its own three points, so a band
// builder's mesh has (m - 1 + n - 1)(2 rows - 1) triangles.  Two neighbouring bands evaluate
// their shared connection identically, so the points along it coincide exactly.
//
// Connections run from Y_j to X_k: straight (the floor), or the milling tool's rounded corner, a
// quarter ellipse start + sin(pi t / 2) V1 + (1 - cos(pi t / 2)) V2 whose V1 is the part of
// (end - start) along the milling direction and V2 the rest, so that it leaves the depth curve
// along the direction and meets the tool curve across it.
//
// Outer curve: in the frame where the direction is +z (centred on the curve), the projected
// curve's open offset by the distance (Clipper, round joins and ends, coordinates scaled to
// integers) is a closed outline around it; the arc of the outline between the points nearest
// the side points beside the curve's ends (start and end moved across by the distance) is
// kept, matched to the curve point by point (each at its curve point's height), smoothed and
// resampled at the given spacing.  Empty when the side points are farther than half the
// distance from the outline (measured across the direction), hit one outline point, or when two
// points or fewer are left.

#include <vtkSmartPointer.h>

#include <array>
#include <utility>
#include <vector>

class vtkPolyData;

namespace xMillingSubtractionBands {

using Curve = std::vector<std::array<double, 3>>;

enum class Connection { Flat, MillingTool };

constexpr int kMatchWindow = 50;
constexpr int kOuterMatchWindow = 25;

// X and Y need at least one point each; direction is of unit length.
vtkSmartPointer<vtkPolyData> BuildBand(const Curve& X, const Curve& Y, int rows, const double direction[3],
                                       Connection connection);
inline vtkSmartPointer<vtkPolyData> BuildToolBand(const Curve& X, const Curve& Y, int rows,
                                                  const double direction[3]) {
  return BuildBand(X, Y, rows, direction, Connection::MillingTool);
}
inline vtkSmartPointer<vtkPolyData> BuildFlatBand(const Curve& X, const Curve& Y, int rows,
                                                  const double direction[3]) {
  return BuildBand(X, Y, rows, direction, Connection::Flat);
}

// The point at t in [0, 1] of the connection from start to end.
std::array<double, 3> ConnectionPoint(const std::array<double, 3>& start, const std::array<double, 3>& end,
                                      double t, const double direction[3], Connection connection);

// X of at least two points, direction of unit length, distance > 0.
Curve BuildOuterCurve(const Curve& X, const double direction[3], double distance, double scale, double spacing);

// The connections BuildBand(X, Y, ...) lays, as (index in Y, index in X) in the order of its walk.
std::vector<std::pair<size_t, size_t>> BandConnections(const Curve& X, const Curve& Y);

// Whether two of the straight rows that BuildFlatBand(O, R, ...) lays from R to O cross, seen
// along the direction.  They do where the outer curve's side is the inside of a bend tighter than
// the distance: past the bend's centre the rows from its two ends swap sides.
bool FlatRowsCross(const Curve& O, const Curve& R, const double direction[3]);

// The outer curve for such a bend: one point per point of the tool curve R, straight out from
// it across the direction (away from the depth curve Q, at R's height) at most `distance`.  A
// row that runs into something, seen along the direction, ends four fifths of the way there
// until none does; checked are its floor from R and its lid from the path C (R, Q and C of one
// count) against the curves beside it, the curve of the rows' ends and the other rows (of two
// crossing rows the one that came farther gives way).  The rows then all take the shortest
// length and are checked again.  So they fan towards the bend's centre and never cross.  Empty
// when a row would be left shorter than `minimum` or the ends' curve crosses itself.
Curve BuildShortenedOuterCurve(const Curve& R, const Curve& Q, const Curve& C, const double direction[3],
                               double distance, double minimum);

// The band of straight rows from Y_k to X_k (point by point, the shorter curve's count), each
// row split into `rows` pieces.
vtkSmartPointer<vtkPolyData> BuildRowBand(const Curve& X, const Curve& Y, int rows);

}  // namespace xMillingSubtractionBands
