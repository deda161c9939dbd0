#pragma once
// xVolumeAreaCut: the area cut's volume step.  A volume label's level set (positive inside) is
// clamped by the polygon's signed in-plane distance, so whatever lies inside the polygon's prism
// (with invert, outside it) drops below zero; the removed piece's level set, if asked for, is
// clamped the other way.  The distance comes from the polygon's 2D distance image, built once for
// the voxel size; voxels beyond the image take the polygon's exact distance, but only where that
// distance can still change a value (it is known to lie between the image margin and the distance
// to the polygon's first vertex), so a large volume around a small polygon costs little more than
// its lookups.  Runs in parallel over the voxel rows.

class vtkImageData;
class vtkMatrix4x4;
class xPolygonOnPlaneFunction;

// volume gives the grid (origin, spacing, dimensions) of values; toWorld (may be null) takes its
// voxel positions into the world the polygon was drawn in; factor scales the distance into the
// level set's units.  removed (may be null) holds a copy of values and receives the cut-off
// piece's level set.
void CutVolumeValuesByArea(xPolygonOnPlaneFunction* polygon, vtkImageData* volume, vtkMatrix4x4* toWorld,
                           double factor, bool invert, double* values, double* removed);
