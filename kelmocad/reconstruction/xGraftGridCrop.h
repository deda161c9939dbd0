#pragma once
// Trims a new bone graft's grid to the part of it that holds the graft.  The volume generation
// lays its distance volume out with wide margins round the outlined bone (room that a guide's
// voxel editing needs, a graft's none): most of a graft's grid then holds one far value in its
// volume and one in its mask, and a saved project carried those voxels twice at full size, some
// hundreds of megabytes for a graft of a few hundred cubic millimetres.
//
// The trimmed grid keeps every voxel whose volume or mask value differs from the far ones, plus
// `border` layers of far voxels round them (clamped to the grid): the spacing is the same, the
// origin moves by whole voxels, so every kept voxel holds the value it held, and the surface,
// the normals and the samples inside the kept box are those of the full grid.
//
// @warning GUI thread; the caller brings the surface up to date (UpdatePipeline) afterwards.

#include <vtkType.h>

class xVolumeLabel;

// The far values are the values of the grid's first voxel (a corner, farthest from the bone).
// Returns the number of voxels taken off; 0, the label unchanged, when the box is the whole grid,
// when no voxel differs from the far values, or when the mask does not match the volume's grid.
vtkIdType CropGraftGrid(xVolumeLabel& graft, int border);
