#pragma once
// Whether a crown covers the top of the support it will be merged with, and how far to lift it
// until it does.  A library crown set too low lets the support's top come out through its
// occlusal surface; the merged crown then crosses itself, and its screw channel and minimal
// thickness cannot be made.  The test runs along the support's own axis (its local z, from the
// implant towards the crown), from every point of the support's top: the first crown surface
// above the point must face away from the support (the point is inside the crown) and lie at
// least `clearance` above it.  A point with a crown bottom above it (a crown floating over the
// support) is not a failure here.

#include <optional>

class xMeshLabel;

bool CrownCoversSupportTop(const xMeshLabel& crown, const xMeshLabel& support, double clearance);

// The least distance (0 when it covers it already) the crown moves along the support's axis to
// cover the support's top by `clearance`, by the test above; none when no lift along the axis
// does (a crown beside the support, or without faces).
std::optional<double> SupportCoverLift(const xMeshLabel& crown, const xMeshLabel& support, double clearance);

// The support's axis in world coordinates, of unit length; (0, 0, 0) when its transform has none.
void SupportAxisInWorld(const xMeshLabel& support, double axis[3]);
