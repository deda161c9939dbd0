#pragma once
// Takes out what a tray's region passes added apart from its shell.
//
// A region pad fills the gap between the model and the shell over a painted region; where the
// shell does not cover the region (under its rim, say) the pad stands on its own, a loose piece
// that would come off the printed tray.  Every voxel that is material after the passes (value
// above 0) and not joined to the shell as it was before them, face to face through material, is
// given back its value and mask from before the passes.

#include <vtkType.h>

#include <vector>

namespace traymaterial {

// dims: the grid (x fastest); values and mask: the body's voxels now; valuesBefore and
// maskBefore: the same before the passes.  Answers the number of voxels taken out.
vtkIdType DropLooseMaterial(const int dims[3], double* values, double* mask, const std::vector<double>& valuesBefore,
                            const std::vector<double>& maskBefore);

}  // namespace traymaterial
