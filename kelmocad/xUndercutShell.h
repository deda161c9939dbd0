#pragma once
// MakeUndercutShell: the undercut volume the guide tools work on when the planner's block-out
// hands over a model as it is (no block-out volume of its own): a thin shell of voxels around the
// model's surface, its outer zero level lying `thickness` off the surface on either side.

#include <memory>

class vtkPolyData;
class xVolumeLabel;

namespace vl::cad {

// The label (named "Surgical Guide", of `kind`, with `id`) on a grid over the mesh's bounds
// padded by a few voxels; the spacing is `spacing` unless the grid would pass `maxVoxels`, then
// coarser; the thickness is at least one voxel.  Null for an empty mesh or a thickness or spacing that is not positive.
std::shared_ptr<xVolumeLabel> MakeUndercutShell(vtkPolyData* mesh, int kind, int id, double spacing,
                                                double thickness, double maxVoxels = 8.0e6);

}  // namespace vl::cad
