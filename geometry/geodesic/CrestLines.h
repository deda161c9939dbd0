#pragma once
// CrestLines: one kind of crest lines of a mesh, as handed to the CAD code: the crest points,
// the line each point belongs to, three measures per line and the crest edges joining the points.

#include <cstdint>
#include <vector>

class CrestLines {
 public:
  CrestLines() = default;
  virtual ~CrestLines() = default;

  std::int64_t NumberOfPoints = 0;
  std::int64_t NumberOfEdges = 0;
  std::int64_t NumberOfLines = 0;
  // x, y, z per point.
  std::vector<float> Points;
  // Line of each point, 0 .. NumberOfLines - 1.
  std::vector<std::int64_t> LineIds;
  // Per line: strength (length-weighted sum of |k|), mean cylindricity, extremality measure.
  std::vector<float> LineMeasures;
  // Per edge: first point, second point, face (-1 for an edge that closes a gap between line ends).
  std::vector<std::int64_t> Edges;
};
