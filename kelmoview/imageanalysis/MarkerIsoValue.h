#pragma once
// MarkerIsoValue: the grey value at which the guide-marker search cuts a CT volume, chosen from
// the volume's histogram.
//
// `counts` are the counts of bins 100 grey values wide: bin 0 holds the background at the
// minimum `low`, bin k >= 1 the values from low + 1 + 100 (k - 1) up to low + 1 + 100 k.  The
// highest bin (the main peak) is paired with its larger neighbouring peak; two peaks of similar
// height (soft tissue and bone) put the value 1.25 peak distances above the brighter one, a
// single dominant peak puts it 44 % of the way from the peak below it to the bin where the
// brightest 0.1 % of the non-background voxels is reached.
//
// Returns false (and leaves `iso`) when there is no voxel or every voxel is background.

#include <vector>

class vtkImageData;

namespace vl::registration {

bool MarkerIsoValue(const std::vector<double>& counts, double low, double voxelCount, double& iso);

// The same for an image (the search's coarse one): its scalar range and the histogram of bins 100
// wide from its minimum.
bool MarkerIsoValue(vtkImageData* image, double& iso);

}  // namespace vl::registration
