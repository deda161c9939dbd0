#include "xGraftCrumbs.h"

#include "xVolumeLabel.h"

#include <vtkImageData.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Pieces are taken through voxel faces: two material voxels sharing a face share the edge
// between them, which the iso-surface never cuts, so they always lie in one closed shell.  Voxels
// touching only along an edge or a corner may or may not be joined by the surface; counting them
// apart means a crumb hanging on the graft by a corner is dropped too, a change of at most a few
// voxels at the graft's edge.
vtkIdType DropGraftCrumbs(xVolumeLabel& graft, double share) {
  double* values = graft.GetVolumeValues();
  const vtkIdType count = graft.GetVoxelCount();
  if (!values || count <= 0) return 0;
  int dims[3];
  graft.GetDimensions(dims);
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2], nxy = nx * ny;

  // Each material voxel gets its piece's number (from 1); sizes[n] counts piece n's voxels.
  std::vector<std::int32_t> piece(std::size_t(count), 0);
  std::vector<vtkIdType> sizes(1, 0);
  std::vector<vtkIdType> open;
  for (vtkIdType seed = 0; seed < count; ++seed) {
    if (!(values[seed] > 0) || piece[std::size_t(seed)] != 0) continue;
    const auto number = std::int32_t(sizes.size());
    vtkIdType size = 0;
    piece[std::size_t(seed)] = number;
    open.assign(1, seed);
    while (!open.empty()) {
      const vtkIdType at = open.back();
      open.pop_back();
      ++size;
      const vtkIdType i = at % nx, j = (at / nx) % ny, k = at / nxy;
      const vtkIdType neighbours[6] = {i > 0 ? at - 1 : -1,    i + 1 < nx ? at + 1 : -1,
                                       j > 0 ? at - nx : -1,   j + 1 < ny ? at + nx : -1,
                                       k > 0 ? at - nxy : -1,  k + 1 < nz ? at + nxy : -1};
      for (const vtkIdType next : neighbours) {
        if (next < 0 || !(values[next] > 0) || piece[std::size_t(next)] != 0) continue;
        piece[std::size_t(next)] = number;
        open.push_back(next);
      }
    }
    sizes.push_back(size);
  }
  if (sizes.size() <= 2) return 0;

  const double least = share * double(*std::max_element(sizes.begin(), sizes.end()));
  vtkIdType dropped = 0;
  for (vtkIdType i = 0; i < count; ++i) {
    const std::int32_t number = piece[std::size_t(i)];
    if (number == 0 || double(sizes[std::size_t(number)]) >= least) continue;
    values[i] = -values[i];
    ++dropped;
  }
  if (dropped > 0) graft.GetVolume()->Modified();
  return dropped;
}
