// xReconstructionBottom's milling-tool compensation of a distance volume.
// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xReconstructionBottom.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottomParameters.h"
#include "xMillingKernels.h"
#include "xMillingSimulation.h"

#include <vtkDataArray.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kPadVoxels = 3;

// The image grown by kPadVoxels on every side, filled with value; its extent starts at 0 again
// (the origin moved), so that the volume keeps its place in the world.
void Pad(vtkImageData* image, double value) {
  int extent[6];
  image->GetExtent(extent);
  vtkNew<vtkImageConstantPad> pad;
  pad->SetInputData(image);
  pad->SetConstant(value);
  pad->SetOutputWholeExtent(extent[0] - kPadVoxels, extent[1] + kPadVoxels, extent[2] - kPadVoxels,
                            extent[3] + kPadVoxels, extent[4] - kPadVoxels, extent[5] + kPadVoxels);
  pad->Update();
  vtkImageData* padded = pad->GetOutput();
  double origin[3];
  double spacing[3];
  padded->GetOrigin(origin);
  padded->GetSpacing(spacing);
  int grown[6];
  padded->GetExtent(grown);
  for (int a = 0; a < 3; ++a) origin[a] += grown[2 * a] * spacing[a];
  image->DeepCopy(padded);
  image->SetExtent(0, grown[1] - grown[0], 0, grown[3] - grown[2], 0, grown[5] - grown[4]);
  image->SetOrigin(origin);
}

}  // namespace

bool xReconstructionBottom::CompensateMillingTool(vtkImageData* volume, vtkLinearTransform* frame, vtkPolyData* mesh,
                                                  vtkPolyData* path, const xCrownBottomParameters& parameters,
                                                  double padValue, float tightSpacing, int* positions) {
  if (positions) *positions = -1;
  vtkDataArray* scalars = volume ? volume->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetDataType() != VTK_DOUBLE || !mesh) return false;
  // Without a usable device the processor kernels do the same work: the milling is never skipped.
  const char* where = CUDA::DeviceUsable() ? "GPU" : "CPU";
  if (xCADLog* log = GetCADLog()) log->Write(std::string("CompensateMillingTool: milling on the ") + where);

  const vtkIdType count = scalars->GetNumberOfTuples();
  auto* values = static_cast<double*>(scalars->GetVoidPointer(0));
  std::vector<double> before(static_cast<size_t>(count));
  tbb::parallel_for(vtkIdType(0), count, [&](vtkIdType i) { before[size_t(i)] = values[i]; });

  if (path && path->GetNumberOfPoints() == 0) path = nullptr;
  xMillingToolPath used;
  if (!SimulateMilling(parameters.ToolDiameter, parameters.ToolRoundness, parameters.Offset,
                       parameters.FlatTool ? 1 : 0, mesh, volume, frame, padValue, tightSpacing, path, &used))
    return false;
  if (positions) *positions = used.Count();
  // A path without positions (no sharp convex edge away from the rim, no milling path) mills
  // nothing: the volume is handed back as it came (the kernels' pass rounded it to float), not
  // padded, and the caller is told.
  if (used.Count() == 0) {
    tbb::parallel_for(vtkIdType(0), count, [&](vtkIdType i) { values[i] = before[size_t(i)]; });
    scalars->Modified();
    if (xCADLog* log = GetCADLog()) log->Write("CompensateMillingTool: the tool path has no positions; nothing milled");
    return false;
  }

  // The voxels the tool changed, then both volumes padded so that the smoothing has room.
  vtkNew<vtkImageData> mask;
  mask->CopyStructure(volume);
  mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  auto* marks = static_cast<std::uint8_t*>(mask->GetScalarPointer());
  tbb::parallel_for(vtkIdType(0), count, [&](vtkIdType i) {
    marks[i] = std::abs(values[i] - before[size_t(i)]) > 1e-5 ? 1 : 0;
  });
  Pad(volume, padValue);
  Pad(mask, 0.0);

  int dims[3];
  volume->GetDimensions(dims);
  auto* padded = static_cast<double*>(volume->GetPointData()->GetScalars()->GetVoidPointer(0));
  SmoothMilledVolume(static_cast<std::uint8_t*>(mask->GetScalarPointer()), padded, dims, parameters.Smooth,
                     parameters.Smooth);
  volume->GetPointData()->GetScalars()->Modified();
  volume->Modified();
  return true;
}
