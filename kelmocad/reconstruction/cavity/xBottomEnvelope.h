#pragma once
// xBottomEnvelope: how high a cavity bottom stands near a place, seen along its insertion
// direction (+Z of the frame it is given in).  The bottom's triangles are sampled finer than the
// reach and binned by (x, y); a query takes the highest sample within the reach.  A crown laid
// onto the bottom must stay above this height everywhere inside its rim: near the margin the
// bottom often rises to a ridge just inside its lower outer rim, and a crown edge spanning the
// ridge's width would cut through it even when both its ends lie outside.
//
// @sa xCavityBottom::PrepareCrownMerge

#include <cstdint>
#include <unordered_map>
#include <vector>

class vtkPoints;
class vtkPolyData;

class xBottomEnvelope {
 public:
  // reach > 0 (mm).
  xBottomEnvelope(vtkPolyData* bottom, double reach);

  // z := the highest bottom height within the reach of (x, y); false where no bottom is near.
  bool HighestNear(double x, double y, double& z) const;

  // The mesh points, those marked in `kept` left out, that lie less than `clearance` above the
  // envelope: their ids and the same points raised along +Z to the envelope plus the clearance.
  void PointsBelow(vtkPolyData* mesh, const std::vector<std::uint8_t>& kept, double clearance,
                   std::vector<std::int32_t>& ids, vtkPoints* raised) const;

 private:
  std::int64_t Key(std::int64_t i, std::int64_t j) const { return i * 1000003 + j; }

  double Reach;
  // Per bin of Reach x Reach: the samples as (x, y, z) triples.
  std::unordered_map<std::int64_t, std::vector<double>> Bins;
};
