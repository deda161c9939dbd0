#pragma once
// ComputeHandleSize: the size of a transform handle for an object of a given half extent.  The
// ring radius grows with the object but stays clear of it and never falls below 1.5; the scale
// of the handle's cones and spheres shrinks for small objects and never below 0.5, so a handle
// on a small tooth stays usable and one on a whole arch does not swamp it.
//
// radius: in, the object's half extent (or bounding radius); out, the handle's ring radius.

void ComputeHandleSize(double& radius, double& scale);
