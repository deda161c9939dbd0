/*
 * Scans the volume in index order and flood-fills from each nonzero voxel that has no label yet,
 * using an explicit stack instead of recursion so that large components cannot exhaust the call
 * stack.
 */
#include "FaceComponents.h"

#include <limits>
#include <stdexcept>

template <typename Label, typename Pixel>
FaceComponents<Label> LabelFaceComponents(const std::vector<Pixel>& image, int nx, int ny, int nz) {
  FaceComponents<Label> out;
  const std::size_t n = std::size_t(nx) * std::size_t(ny) * std::size_t(nz);
  out.labels.assign(n, 0);
  // An image that is too short yields all-zero labels and a count of 0, not an error.
  if (image.size() < n) return out;
  const std::size_t sy = std::size_t(nx), sz = std::size_t(nx) * std::size_t(ny);
  std::vector<std::size_t> stack;
  for (std::size_t seed = 0; seed < n; ++seed) {
    if (image[seed] == 0 || out.labels[seed] != 0) continue;
    // Tested before the increment: with 16-bit labels component 65535 is still accepted and the
    // next one throws.
    if (out.count >= std::size_t(std::numeric_limits<Label>::max()))
      throw std::length_error("more connected components than the label type holds");
    const Label label = Label(++out.count);
    // Labelling at push time, here and in visit, puts each voxel on the stack at most once.
    out.labels[seed] = label;
    stack.push_back(seed);
    while (!stack.empty()) {
      const std::size_t p = stack.back();
      stack.pop_back();
      const std::size_t x = p % sy, y = (p / sy) % std::size_t(ny), z = p / sz;
      const auto visit = [&](std::size_t q) {
        if (image[q] != 0 && out.labels[q] == 0) {
          out.labels[q] = label;
          stack.push_back(q);
        }
      };
      if (x >= 1) visit(p - 1);
      if (x + 1 < std::size_t(nx)) visit(p + 1);
      if (y >= 1) visit(p - sy);
      if (y + 1 < std::size_t(ny)) visit(p + sy);
      if (z >= 1) visit(p - sz);
      if (z + 1 < std::size_t(nz)) visit(p + sz);
    }
  }
  return out;
}

// The template body lives in this source file, so another label and pixel pairing needs its own
// instantiation here to link.
template FaceComponents<std::uint32_t> LabelFaceComponents<std::uint32_t, std::int16_t>(const std::vector<std::int16_t>&, int, int, int);
template FaceComponents<std::uint16_t> LabelFaceComponents<std::uint16_t, std::uint8_t>(const std::vector<std::uint8_t>&, int, int, int);
