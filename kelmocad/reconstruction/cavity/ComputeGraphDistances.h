#pragma once
// Shortest-path distances along the edges of a Mesh from a set of source vertices.
//
// Sources are at 0, their non-source neighbours start at the edge length to the nearest adjacent
// source, and every such first-ring vertex is relaxed first in, first out (a vertex may be queued
// several times).  With a positive limit, a distance above it is still stored but not passed on;
// a negative limit means unlimited.  The answer holds (vertex index, distance) for every vertex
// whose distance is above 0, both as floats, in ascending distance; a vertex never reached
// carries the largest finite float.  Edge lengths are Euclidean distances of the float positions.
//
// GraphDistancesOver is the same walk over caller-given neighbour lists, with the first ring
// taken from a subset of the sources and, optionally, distances beyond the limit dropped: the
// teeth extraction runs it over its own neighbour lists and from its new seeds.
// @sa Mesh, TeethExtractor

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Mesh;

using GraphDistanceList = std::vector<std::pair<float, float>>;

// The value of a vertex no source reaches.
constexpr float UnreachedGraphDistance = 3.4028235e38f;

// sources: one flag per vertex (shorter lists count the missing vertices as non-sources).
GraphDistanceList ComputeGraphDistances(std::shared_ptr<Mesh> mesh, const std::vector<bool>& sources, float limit);

struct GraphDistanceInput {
  const std::vector<std::vector<std::int32_t>>* Neighbours = nullptr;
  // Three floats per vertex.
  const float* Positions = nullptr;
  // One byte per vertex: nonzero for a source (distance 0, never relaxed).
  const std::vector<std::uint8_t>* Sources = nullptr;
  // The sources whose neighbours form the first ring; null: all sources.
  const std::vector<std::uint8_t>* RingSources = nullptr;
  // Negative: unlimited.
  float Limit = -1.0f;
  // When set, a relaxation that would exceed a positive limit stores nothing.
  bool DropBeyondLimit = false;
};

GraphDistanceList GraphDistancesOver(const GraphDistanceInput& input);
