#pragma once
// Whether a crown covers the top of the support it will be merged with.  A library crown set too
// low lets the support's top come out through its occlusal surface; the merged crown then
// crosses itself, and its screw channel and minimal thickness cannot be made.  The test runs
// along the support's own axis (its local z, from the implant towards the crown), from every
// point of the support's top: the first crown surface above the point must face away from the
// support (the point is inside the crown) and lie at least `clearance` above it.  A point with a
// crown bottom above it (a crown floating over the support) is not a failure here.

class xMeshLabel;

bool CrownCoversSupportTop(const xMeshLabel& crown, const xMeshLabel& support, double clearance);
