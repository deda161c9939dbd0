/*
 * Finds compact blobs of a given size range on a volume's iso-surface and returns the centres of
 * their boxes. The contour covers the whole image, a connectivity filter numbers its pieces, and
 * the boxes are gathered per number before any size is tested. Without a surface or piece numbers
 * the list comes back empty.
 */
#include "MarkerBallSearch.h"

#include "ResampledIsoSurface.h"

#include <vtkConnectivityFilter.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <limits>

namespace vl::registration {

std::vector<std::array<double, 3>> FindMarkerBalls(vtkImageData* image, double isoValue, double minExtent,
                                                   double maxExtent) {
  std::vector<std::array<double, 3>> centres;
  vtkSmartPointer<vtkPolyData> surface = ResampledIsoSurface(image, isoValue, nullptr, nullptr);
  if (!surface || surface->GetNumberOfPoints() == 0) return centres;

  vtkNew<vtkConnectivityFilter> pieces;
  pieces->SetInputData(surface);
  pieces->SetExtractionModeToAllRegions();
  // Colouring is what writes the "RegionId" point array read below.
  pieces->ColorRegionsOn();
  pieces->Update();
  auto* output = vtkPointSet::SafeDownCast(pieces->GetOutput());
  const int regions = pieces->GetNumberOfExtractedRegions();
  vtkDataArray* ids = output ? output->GetPointData()->GetArray("RegionId") : nullptr;
  if (!ids || regions <= 0) return centres;

  // One pass: every point widens the box of its piece.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The boxes start inside out, so a piece's first point sets both sides. A box that got no point
  // has size minus infinity and fails the size test.
  std::vector<std::array<double, 6>> boxes(static_cast<size_t>(regions), {kInf, -kInf, kInf, -kInf, kInf, -kInf});
  const vtkIdType count = output->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i) {
    const auto region = static_cast<long>(ids->GetTuple1(i));
    if (region < 0 || region >= regions) continue;
    double p[3];
    output->GetPoint(i, p);
    std::array<double, 6>& box = boxes[static_cast<size_t>(region)];
    for (int axis = 0; axis < 3; ++axis) {
      box[2 * axis] = std::min(box[2 * axis], p[axis]);
      box[2 * axis + 1] = std::max(box[2 * axis + 1], p[axis]);
    }
  }
  for (const std::array<double, 6>& box : boxes) {
    bool ball = true;
    for (int axis = 0; axis < 3 && ball; ++axis) {
      const double size = box[2 * axis + 1] - box[2 * axis];
      // With limits 3 and 6, a 4 x 4 x 5 piece passes and a 4 x 4 x 20 rod fails on its third
      // axis.
      ball = size > minExtent && size < maxExtent;
    }
    if (ball)
      centres.push_back({(box[0] + box[1]) / 2.0, (box[2] + box[3]) / 2.0, (box[4] + box[5]) / 2.0});
  }
  return centres;
}

}  // namespace vl::registration
