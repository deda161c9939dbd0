/*
 * Floods from the old shell through present material, using an explicit stack, and then rolls back
 * the material voxels the flood did not reach.
 */
#include "xTrayLooseMaterial.h"

#include <vector>

namespace traymaterial {

vtkIdType DropLooseMaterial(const int dims[3], double* values, double* mask, const std::vector<double>& valuesBefore,
                            const std::vector<double>& maskBefore) {
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2], nxy = nx * ny, count = nxy * nz;
  // A missing array or a size that does not match the grid gives 0 and leaves the voxels
  // untouched.
  if (!values || !mask || count <= 0 || vtkIdType(valuesBefore.size()) != count ||
      vtkIdType(maskBefore.size()) != count)
    return 0;
  // Flood through material from the shell as it was.
  std::vector<char> joined(static_cast<size_t>(count), 0);
  std::vector<vtkIdType> front;
  // A start voxel must be material both before and now, so shell that the passes removed does not
  // carry the flood.
  for (vtkIdType i = 0; i < count; ++i)
    if (valuesBefore[size_t(i)] > 0 && values[i] > 0) {
      joined[size_t(i)] = 1;
      front.push_back(i);
    }
  while (!front.empty()) {
    const vtkIdType i = front.back();
    front.pop_back();
    // Inverts i = x + y * nx + z * nxy. In a 4 x 3 x 2 grid, i = 17 gives x = 1, y = 1, z = 1.
    const vtkIdType x = i % nx, y = (i / nx) % ny, z = i / nxy;
    // -1 stands for a neighbour outside the grid. Without the x tests, i + 1 at the end of a row
    // would run on into the next row.
    const vtkIdType next[6] = {x > 0 ? i - 1 : -1,        x + 1 < nx ? i + 1 : -1,  y > 0 ? i - nx : -1,
                               y + 1 < ny ? i + nx : -1,  z > 0 ? i - nxy : -1,     z + 1 < nz ? i + nxy : -1};
    for (const vtkIdType j : next)
      if (j >= 0 && !joined[size_t(j)] && values[j] > 0) {
        // Marked when pushed, not when popped, so a voxel enters the stack at most once.
        joined[size_t(j)] = 1;
        front.push_back(j);
      }
  }
  vtkIdType dropped = 0;
  for (vtkIdType i = 0; i < count; ++i)
    if (values[i] > 0 && !joined[size_t(i)]) {
      values[i] = valuesBefore[size_t(i)];
      mask[i] = maskBefore[size_t(i)];
      ++dropped;
    }
  return dropped;
}

}  // namespace traymaterial
