#pragma once
// SamplePanoramicVolume: a voxel volume sampled on the panoramic view's grid, the values whose
// iso-line at 0 is the volume's outline in that view (x2DRepresentation).
//
// `samples` is an image of (columns, 1, rows) double scalars, filled in place: column c lies at
// sample min(c, n - 1) of the record's reference curve (n: the samples the record counts and its
// curve holds), row r at (r - height / 2) voxels of the curve volume along the up direction, on
// the depth layer of the slice centre.  Each point is taken into the volume's frame by `inverse`
// (world to volume, a row-major 4x4 matrix) and read trilinearly from the volume's first
// component; a point outside the volume takes the volume's minimum.  The image's origin follows
// the panoramic image and the slice centre's depth.
//
// The columns are sampled in parallel.  Each worker reads the voxels straight from the array's
// values (VTK's GetTuple keeps one tuple buffer per array, which parallel readers would share);
// an array of another memory layout is read through GetComponent.
//
// Returns false, leaving `samples` as it was, when the record has no curve or no samples, the
// volume no scalars, or `samples` no double scalars.

class vtkImageData;
class xResliceData;

bool SamplePanoramicVolume(vtkImageData* volume, const xResliceData& reslice, const double inverse[16],
                           vtkImageData* samples);
