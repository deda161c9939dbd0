#pragma once
// Keeps a clipped bone graft one body.  Where the bone the graft is kept out of comes within a
// voxel or so of the bone under it (the opposing teeth resting on the crest), the material left
// between the two is thinner than the grid, and its surface breaks into loose closed crumbs of a
// few voxels beside the graft.  Those crumbs are no part of the graft the user outlined.
//
// @warning GUI thread (one serial pass over the voxels).

#include <vtkType.h>

class xVolumeLabel;

// Takes out of the graft's material (values above 0, none exactly 0) every piece of voxels
// joined through their faces whose voxel count is under `share` of the largest piece's.  The
// values of a dropped voxel change sign, so the surface extracted afterwards has no shell there;
// the largest piece and every piece of at least that share stay as they are.  Returns the number
// of voxels dropped (0 for an empty graft or a single piece).
vtkIdType DropGraftCrumbs(xVolumeLabel& graft, double share);
