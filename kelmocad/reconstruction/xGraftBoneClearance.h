#pragma once
// Keeps a bone graft out of the bone it is built on.  The graft's shell is grown from the part
// of the bone inside the outline only, so wherever the same bone comes near that part elsewhere
// (the opposing teeth of a segmentation that joins both jaws, a neighbouring flank that curves
// up), the shell would run into it.  The graft's field is limited there by the signed distance
// to the bone's surface (the shape the views show and the export writes), so the graft keeps the
// given gap from all of its bone.  Near the outlined part the bone's nearest surface is that part
// itself, where the shell already stands the gap off, and nothing changes.
//
// @warning GUI thread (the voxel pass runs its own parallel loop and waits for it).

#include <vtkType.h>

class xVolumeLabel;

// Lowers graft values v to d - gap wherever that is lower, with d the signed distance (positive
// outside) from the voxel's world point to the bone's surface.  The bone's own field (its value
// over its gradient) first picks the voxels near enough to matter; voxels well outside the graft
// are left alone.  Returns the number of voxels lowered (0 for an empty graft or bone, which
// leaves the graft as it was).
vtkIdType KeepGraftOutOfBone(xVolumeLabel& graft, const xVolumeLabel& bone, double gap);
