#pragma once
// Keeps a bone graft out of the bone it is built on.  The graft's shell is grown from the part
// of the bone inside the outline only, so wherever the same bone comes near that part elsewhere
// (the opposing teeth of a segmentation that joins both jaws, a neighbouring flank that curves
// up), the shell would run into it.  The graft's field is limited there by the bone's own field,
// read as an approximate distance (the bone's value over its gradient), so the graft keeps the
// given gap from all of its bone.  Near the outlined part the bone's nearest surface is that part
// itself, where the shell already stands the gap off, and nothing changes.
//
// @warning GUI thread (the voxel pass runs its own parallel loop and waits for it).

#include <vtkType.h>

class xVolumeLabel;

// Lowers graft values v to d - gap wherever the bone lies closer than the graft's material,
// with d the bone's approximate signed distance (positive outside) at the voxel's world point.
// Voxels well outside the graft are left alone.  Returns the number of voxels lowered (0 for an
// empty graft or bone, which leaves the graft as it was).
vtkIdType KeepGraftOutOfBone(xVolumeLabel& graft, const xVolumeLabel& bone, double gap);
