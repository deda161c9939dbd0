#pragma once
// Keeps a bone graft out of a bone: the one it is built on, and each other bone beside it.  The
// graft's shell is grown from the part of its bone inside the outline only, so wherever the same
// bone comes near that part elsewhere (the opposing teeth of a segmentation that joins both jaws,
// a neighbouring flank that curves up), or another bone does (the opposing jaw segmented apart, a
// sinus wall), the shell would run into it.  The graft's field is limited there by the signed
// distance to that bone's surface (the shape the views show and the export writes), so the graft
// keeps the given gap from all of it.  Near the outlined part its own bone's nearest surface is
// that part itself, where the shell already stands the gap off, and nothing changes.
//
// @warning GUI thread.

#include <vtkType.h>

class xVolumeLabel;

// Lowers graft values v to d - gap wherever that is lower, with d the signed distance (positive
// outside) from the voxel's world point to the bone's surface; then moves each crossing of the
// shell's surface through a grid edge that still comes nearer the bone than the gap back along
// its edge.  Blocks of voxels whose distance bound leaves the gap are skipped, and so is a bone
// whose box stays out of the graft's reach; voxels well outside the graft are left alone.
// Returns the number of voxels lowered (0 for an empty graft or bone, which leaves the graft as
// it was).
vtkIdType KeepGraftOutOfBone(xVolumeLabel& graft, const xVolumeLabel& bone, double gap);
