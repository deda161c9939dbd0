#include "xDistanceMap.h"

#include "vtkCellLocator2.h"
#include "xInsideFlags.h"
#include "xMeshGeometry.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTriangle.h>

#include <atomic>
#include <cmath>
#include <mutex>

vtkStandardNewMacro(xDistanceMap);

struct xDistanceMap::SampleRun {
  xDistanceMap* filter;
  vtkPolyData* mesh;
  vtkCellLocator2* locator;
  vtkDataArray* target;
  double* targetDoubles;  // the target's values when they are doubles, else null
  const unsigned char* mask;
  int dims[3];
  double origin[3];
  double spacing[3];
  double reach;
  std::mutex progressMutex;
};

namespace {

float TriangleArea(const float a[3], const float b[3], const float c[3]) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]};
  return 0.5f * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

}  // namespace

void xDistanceMap::SetFallbackFlag(int flag) {
  if (FallbackFlag == flag) return;
  FallbackFlag = flag;
  Modified();
}

void xDistanceMap::SetSignedDistance(int flag) {
  if (SignedDistance == flag) return;
  SignedDistance = flag;
  Modified();
}

void xDistanceMap::SetOutputImage(vtkImageData* image) {
  if (OutputImage == image) return;
  OutputImage = image;
  Modified();
}

int xDistanceMap::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                              vtkInformationVector* outputVector) {
  vtkDataSet* input = vtkDataSet::GetData(inputVector[0]);
  if (!input) return 0;
  vtkPolyData* mesh = vtkPolyData::SafeDownCast(input);
  if (!mesh) {
    vtkErrorMacro("The input must be a triangle mesh.");
    return 0;
  }
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  vtkImageData* own = vtkImageData::GetData(outInfo);

  // The grid and its reach, as the modeller computes them.
  const double reach = ComputeModelBounds(input);
  vtkImageData* target = OutputImage;
  if (!target) {
    int extent[6];
    outInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent);
    own->SetExtent(extent);
    double spacing[3];
    for (int a = 0; a < 3; ++a)
      spacing[a] = SampleDimensions[a] > 1
                       ? (ModelBounds[2 * a + 1] - ModelBounds[2 * a]) / (SampleDimensions[a] - 1)
                       : 1.0;
    own->SetOrigin(ModelBounds[0], ModelBounds[2], ModelBounds[4]);
    own->SetSpacing(spacing);
    own->AllocateScalars(OutputScalarType, 1);
    target = own;
  }
  vtkDataArray* scalars = target->GetPointData()->GetScalars();
  const vtkIdType n = target->GetNumberOfPoints();
  if (!scalars || scalars->GetNumberOfTuples() != n || n == 0) {
    vtkErrorMacro("The target image has no scalars for its samples.");
    return 0;
  }
  const unsigned char* mask = nullptr;
  if (MaskImage) {
    vtkDataArray* bytes = MaskImage->GetPointData()->GetScalars();
    if (!bytes || bytes->GetDataType() != VTK_UNSIGNED_CHAR || bytes->GetNumberOfTuples() != n) {
      vtkErrorMacro("The mask image does not match the samples.");
      return 0;
    }
    mask = static_cast<const unsigned char*>(bytes->GetVoidPointer(0));
  }

  UpdateProgress(0.0);
  DataAppended = 1;
  for (vtkIdType u = 0; u < n; ++u) scalars->SetComponent(u, 0, CapValue);

  SampleRun run;
  run.filter = this;
  run.mesh = mesh;
  run.target = scalars;
  run.targetDoubles = scalars->GetDataType() == VTK_DOUBLE && scalars->GetNumberOfComponents() == 1
                          ? static_cast<double*>(scalars->GetVoidPointer(0))
                          : nullptr;
  run.mask = mask;
  target->GetDimensions(run.dims);
  target->GetOrigin(run.origin);
  target->GetSpacing(run.spacing);
  run.reach = reach;

  InsideFlags.clear();
  ComputeInsideFlags(target, mesh, InsideFlags);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();
  run.locator = locator;
  if (mesh->GetNumberOfPolys() > 0) {
    vtkNew<vtkMultiThreader> threader;
    threader->SetSingleMethod(&xDistanceMap::SampleThread, &run);
    threader->SingleMethodExecute();
  }

  if (!OutputImage) {
    EndAppend();
  } else {
    UpdateProgress(1.0);
  }
  return 1;
}

void* xDistanceMap::SampleThread(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  auto* run = static_cast<SampleRun*>(info->UserData);
  xDistanceMap* self = run->filter;
  const int t = info->ThreadID;
  const int threads = info->NumberOfThreads;
  const vtkIdType nx = run->dims[0], ny = run->dims[1];
  const vtkIdType n = nx * ny * run->dims[2];
  const vtkIdType progressStep = n < 25 ? 1 : n / 25;

  vtkNew<vtkTriangle> triangle;
  triangle->GetPoints()->SetDataTypeToFloat();
  triangle->GetPoints()->SetNumberOfPoints(3);

  const vtkIdType points = run->mesh->GetNumberOfPoints();
  auto* weights = vtkFloatArray::SafeDownCast(run->mesh->GetPointData()->GetArray("Weights"));
  const float* w = nullptr;
  float amplitude = 0.0f, shape = -0.28f;
  if (weights && weights->GetNumberOfValues() >= points + 1) {
    w = weights->GetPointer(0);
    amplitude = w[points];
    if (weights->GetNumberOfValues() >= points + 2) shape = w[points + 1];
  }

  for (vtkIdType u = t; u < n; u += threads) {
    if (!run->mask || run->mask[u] >= 129) {
      const double x[3] = {run->origin[0] + static_cast<double>(u % nx) * run->spacing[0],
                           run->origin[1] + static_cast<double>((u / nx) % ny) * run->spacing[1],
                           run->origin[2] + static_cast<double>(u / (nx * ny)) * run->spacing[2]};
      double closest[3], dist2;
      vtkIdType cellId;
      int subId, inside;
      if (run->locator->FindClosestPointWithinRadius(x, run->reach, closest, triangle, cellId,
                                                     subId, dist2, inside, t)) {
        double d = std::sqrt(dist2);
        if (self->SignedDistance && self->InsideFlags[static_cast<size_t>(u)] == 1) d = -d;
        if (self->DistanceFunction) {
          d = self->DistanceFunction(triangle, closest, d);
        } else if (self->SignedDistance) {
          if (w) {
            float p[3][3];
            for (int k = 0; k < 3; ++k) {
              double q[3];
              triangle->GetPoints()->GetPoint(k, q);
              for (int c = 0; c < 3; ++c) p[k][c] = static_cast<float>(q[c]);
            }
            const float c[3] = {static_cast<float>(closest[0]), static_cast<float>(closest[1]),
                                static_cast<float>(closest[2])};
            const float area = TriangleArea(p[0], p[1], p[2]);
            if (area > 0.0f) {
              const float a0 = TriangleArea(p[1], p[2], c), a1 = TriangleArea(p[0], p[2], c),
                          a2 = TriangleArea(p[0], p[1], c);
              const float wi = (a0 * w[triangle->GetPointId(0)] + a1 * w[triangle->GetPointId(1)] +
                                a2 * w[triangle->GetPointId(2)]) /
                               area;
              if (amplitude != 0.0f)
                d += (0.5 + 0.5 * TunableSigmoid(2.0f * wi - 1.0f, shape)) * amplitude;
              else
                d *= wi;
            }
          }
        }
        if (run->targetDoubles)
          run->targetDoubles[u] = d;
        else
          run->target->SetComponent(u, 0, d);
      }
      if (self->GetAbortExecute()) break;
    }
    if (u % progressStep == 0 && n > 1) {
      const double progress = static_cast<double>(u) / static_cast<double>(n - 1);
      std::lock_guard<std::mutex> lock(run->progressMutex);
      if (progress > self->GetProgress()) self->UpdateProgress(progress);
    }
  }
  return nullptr;
}
