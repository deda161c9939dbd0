#include "xDistanceMap.h"

#include "vtkCellLocator2.h"
#include "xInsideFlags.h"
#include "xMeshGeometry.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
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
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTriangle.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <limits>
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
  // Rows (y, z) handed out one after another to the threads, so each works on neighbouring
  // samples whose locator searches touch the same buckets.
  std::atomic<vtkIdType> nextRow{0};
  // Blocks of kBlock^3 samples that lie within the reach of some triangle; samples of the other
  // blocks keep the cap without a search.
  std::vector<std::uint8_t> nearBlocks;
  int blocks[3] = {0, 0, 0};
  // The weights of the "Weights" array, when it has its trailing parameters.
  const float* weights = nullptr;
  // The point normals that sign the distances instead of the parity flags, or null.
  vtkDataArray* normals = nullptr;
  float amplitude = 0.0f;
  float shape = -0.28f;
  // Triangle corners (9 doubles), boxes (6 doubles) and point ids (3), and the triangles met by
  // each block's box, for the block-wise search of a mesh made of triangles only.
  std::vector<double> corners;
  std::vector<double> boxes;
  std::vector<vtkIdType> pointIds;
  std::vector<vtkIdType> binStart;
  std::vector<int> binTriangles;
  std::atomic<vtkIdType> nextBlock{0};
  std::atomic<vtkIdType> doneBlocks{0};
};

namespace {

constexpr int kBlock = 4;

// Marks the blocks that hold a corner box of a triangle, then grows the marks by the reach in
// blocks along every axis: a sample within the reach of a triangle lies within the reach of its
// bounding box, whose blocks are marked.
void MarkNearBlocks(vtkPolyData* mesh, const double origin[3], const double spacing[3], double reach,
                    const int blocks[3], std::vector<std::uint8_t>& marks) {
  const vtkIdType bx = blocks[0], by = blocks[1], bz = blocks[2];
  marks.assign(static_cast<size_t>(bx * by * bz), 0);
  const vtkIdType cells = mesh->GetNumberOfCells();
  std::uint8_t* m = marks.data();
  // The cell links are built lazily, which concurrent bound queries must not race for.
  if (mesh->NeedToBuildCells()) mesh->BuildCells();
  vtkSMPTools::For(0, cells, [&](vtkIdType b, vtkIdType e) {
    double bounds[6];
    for (vtkIdType c = b; c < e; ++c) {
      mesh->GetCellBounds(c, bounds);
      // Boxes beside the grid are clamped onto its border blocks, which the growth below
      // carries inwards as far as the reach goes.
      vtkIdType lo[3], hi[3];
      bool finite = true;
      for (int a = 0; a < 3; ++a) {
        const double l = std::floor((bounds[2 * a] - origin[a]) / spacing[a] / kBlock);
        const double h = std::floor((bounds[2 * a + 1] - origin[a]) / spacing[a] / kBlock);
        if (!(l <= h) || !std::isfinite(l) || !std::isfinite(h)) finite = false;
        const double top = static_cast<double>(blocks[a] - 1);
        lo[a] = static_cast<vtkIdType>(std::clamp(l, 0.0, top));
        hi[a] = static_cast<vtkIdType>(std::clamp(h, 0.0, top));
      }
      if (!finite) continue;
      for (vtkIdType z = lo[2]; z <= hi[2]; ++z)
        for (vtkIdType y = lo[1]; y <= hi[1]; ++y)
          for (vtkIdType x = lo[0]; x <= hi[0]; ++x) __atomic_store_n(&m[(z * by + y) * bx + x], std::uint8_t{1}, __ATOMIC_RELAXED);
    }
  });
  // Grow by the reach, one axis after the other (a box dilation).
  const double minSpacing = std::min({spacing[0], spacing[1], spacing[2]});
  const vtkIdType grow = static_cast<vtkIdType>(std::ceil(reach / (minSpacing * kBlock))) + 1;
  const vtkIdType stride[3] = {1, bx, bx * by};
  for (int a = 0; a < 3; ++a) {
    std::vector<std::uint8_t> before(marks);
    const vtkIdType n = blocks[a];
    vtkSMPTools::For(0, bx * by * bz, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        if (before[static_cast<size_t>(i)]) continue;
        const vtkIdType at = (i / stride[a]) % n;
        for (vtkIdType k = std::max<vtkIdType>(0, at - grow); k <= std::min<vtkIdType>(n - 1, at + grow); ++k) {
          if (before[static_cast<size_t>(i + (k - at) * stride[a])]) {
            m[i] = 1;
            break;
          }
        }
      }
    });
  }
}

float TriangleArea(const float a[3], const float b[3], const float c[3]) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]};
  return 0.5f * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

}  // namespace

namespace {

// Fills the run's triangle table and bins every triangle into the blocks its box meets (boxes
// beside the grid into the border blocks).  False, with nothing filled, when the mesh holds
// anything but triangles: the locator then answers sample by sample.
bool TabulateTriangles(vtkPolyData* mesh, xDistanceMap::SampleRun& run) {
  const vtkIdType cells = mesh->GetNumberOfCells();
  if (mesh->GetNumberOfPolys() != cells || cells > std::numeric_limits<int>::max()) return false;
  vtkCellArray* polys = mesh->GetPolys();
  run.corners.resize(static_cast<size_t>(9 * cells));
  run.boxes.resize(static_cast<size_t>(6 * cells));
  run.pointIds.resize(static_cast<size_t>(3 * cells));
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < cells; ++c) {
    polys->GetCellAtId(c, ids);
    if (ids->GetNumberOfIds() != 3) return false;
    double* corner = &run.corners[static_cast<size_t>(9 * c)];
    double* box = &run.boxes[static_cast<size_t>(6 * c)];
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::numeric_limits<double>::max();
      box[2 * a + 1] = -std::numeric_limits<double>::max();
    }
    for (int k = 0; k < 3; ++k) {
      run.pointIds[static_cast<size_t>(3 * c + k)] = ids->GetId(k);
      mesh->GetPoint(ids->GetId(k), corner + 3 * k);
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], corner[3 * k + a]);
        box[2 * a + 1] = std::max(box[2 * a + 1], corner[3 * k + a]);
      }
    }
  }
  const vtkIdType bx = run.blocks[0], by = run.blocks[1], bz = run.blocks[2];
  auto binRange = [&](const double* box, vtkIdType lo[3], vtkIdType hi[3]) {
    bool finite = true;
    for (int a = 0; a < 3; ++a) {
      const double l = std::floor((box[2 * a] - run.origin[a]) / run.spacing[a] / kBlock);
      const double h = std::floor((box[2 * a + 1] - run.origin[a]) / run.spacing[a] / kBlock);
      if (!std::isfinite(l) || !std::isfinite(h)) finite = false;
      const double top = static_cast<double>(run.blocks[a] - 1);
      lo[a] = finite ? static_cast<vtkIdType>(std::clamp(l, 0.0, top)) : 0;
      hi[a] = finite ? static_cast<vtkIdType>(std::clamp(h, 0.0, top)) : -1;
    }
    return finite;
  };
  run.binStart.assign(static_cast<size_t>(bx * by * bz + 1), 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<vtkIdType> fill;
    if (pass == 1) {
      for (size_t b = 1; b < run.binStart.size(); ++b) run.binStart[b] += run.binStart[b - 1];
      run.binTriangles.resize(static_cast<size_t>(run.binStart.back()));
      fill.assign(run.binStart.begin(), run.binStart.end() - 1);
    }
    for (vtkIdType c = 0; c < cells; ++c) {
      vtkIdType lo[3], hi[3];
      if (!binRange(&run.boxes[static_cast<size_t>(6 * c)], lo, hi)) continue;
      for (vtkIdType z = lo[2]; z <= hi[2]; ++z)
        for (vtkIdType y = lo[1]; y <= hi[1]; ++y)
          for (vtkIdType x = lo[0]; x <= hi[0]; ++x) {
            const size_t bin = static_cast<size_t>((z * by + y) * bx + x);
            if (pass == 0)
              ++run.binStart[bin + 1];
            else
              run.binTriangles[static_cast<size_t>(fill[bin]++)] = static_cast<int>(c);
          }
    }
  }
  return true;
}

// Doubles per candidate in a block's list: the box distance from the block's centre, the box,
// the three corners.
constexpr size_t kNearStride = 16;

// Candidates a sample tests together in float.
constexpr size_t kChunk = 8;

// The float nearest below / above the double.
inline float Down(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}
inline float Up(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

// gap2[j] := the squared distance from the point to the box of candidate k0 + j, j < kChunk,
// the boxes read from the float columns (xmin, xmax, ymin, ...) of quick[1..6].
inline void BoxGaps2(const std::array<std::vector<float>, 7>& quick, size_t k0, const float x[3],
                     float gap2[kChunk]) {
#if defined(__SSE2__)
  for (size_t j = 0; j < kChunk; j += 4) {
    __m128 d2 = _mm_setzero_ps();
    for (int a = 0; a < 3; ++a) {
      const __m128 p = _mm_set1_ps(x[a]);
      const __m128 below = _mm_sub_ps(_mm_loadu_ps(&quick[1 + 2 * a][k0 + j]), p);
      const __m128 above = _mm_sub_ps(p, _mm_loadu_ps(&quick[2 + 2 * a][k0 + j]));
      const __m128 gap = _mm_max_ps(_mm_max_ps(below, above), _mm_setzero_ps());
      d2 = _mm_add_ps(d2, _mm_mul_ps(gap, gap));
    }
    _mm_storeu_ps(gap2 + j, d2);
  }
#else
  for (size_t j = 0; j < kChunk; ++j) {
    float d2 = 0.0f;
    for (int a = 0; a < 3; ++a) {
      const float gap = std::max(0.0f, std::max(quick[1 + 2 * a][k0 + j] - x[a], x[a] - quick[2 + 2 * a][k0 + j]));
      d2 += gap * gap;
    }
    gap2[j] = d2;
  }
#endif
}

// Whether the point lies within the squared distance limit2 of the box (xmin, xmax, ...), each
// axis's gap added as soon as it is known.
inline bool PointNearBox(const double x[3], const double* box, double limit2) {
  double d2 = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double below = box[2 * a] - x[a], above = x[a] - box[2 * a + 1];
    const double gap = below > 0.0 ? below : above > 0.0 ? above : 0.0;
    d2 += gap * gap;
    if (d2 > limit2) return false;
  }
  return true;
}

double Distance2BetweenBoxes(const double* a, const double* b) {
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double gap = std::max({0.0, a[2 * k] - b[2 * k + 1], b[2 * k] - a[2 * k + 1]});
    d2 += gap * gap;
  }
  return d2;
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
  for (int a = 0; a < 3; ++a) run.blocks[a] = (run.dims[a] + kBlock - 1) / kBlock;
  MarkNearBlocks(mesh, run.origin, run.spacing, reach, run.blocks, run.nearBlocks);

  InsideFlags.clear();
  vtkDataArray* normals = SignByNormals ? mesh->GetPointData()->GetNormals() : nullptr;
  if (normals && normals->GetNumberOfTuples() == mesh->GetNumberOfPoints() && normals->GetNumberOfComponents() == 3)
    run.normals = normals;
  else
    ComputeInsideFlags(target, mesh, InsideFlags);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();
  run.locator = locator;
  const vtkIdType points = mesh->GetNumberOfPoints();
  auto* weights = vtkFloatArray::SafeDownCast(mesh->GetPointData()->GetArray("Weights"));
  if (weights && weights->GetNumberOfValues() >= points + 1) {
    run.weights = weights->GetPointer(0);
    run.amplitude = run.weights[points];
    if (weights->GetNumberOfValues() >= points + 2) run.shape = run.weights[points + 1];
  }
  if (mesh->GetNumberOfPolys() > 0) {
    const bool blockWise = TabulateTriangles(mesh, run);
    vtkNew<vtkMultiThreader> threader;
    threader->SetSingleMethod(blockWise ? &xDistanceMap::BlockThread : &xDistanceMap::SampleThread, &run);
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
  const vtkIdType nx = run->dims[0], ny = run->dims[1];
  const vtkIdType n = nx * ny * run->dims[2];
  const vtkIdType progressStep = n < 25 ? 1 : n / 25;

  vtkNew<vtkTriangle> triangle;
  triangle->GetPoints()->SetDataTypeToFloat();
  triangle->GetPoints()->SetNumberOfPoints(3);

  const vtkIdType nz = run->dims[2];
  const vtkIdType bx = run->blocks[0], by = run->blocks[1];
  bool aborted = false;
  for (vtkIdType row = run->nextRow++; row < ny * nz && !aborted; row = run->nextRow++) {
    const vtkIdType y = row % ny, z = row / ny;
    const std::uint8_t* nearRow = &run->nearBlocks[static_cast<size_t>(((z / kBlock) * by + y / kBlock) * bx)];
    // The previous sample's closest triangle, still held by `triangle`, bounds the search: its
    // distance from this sample is at least the closest distance, and usually equals it, so the
    // search ball barely reaches past the surface.  Any triangle found within a ball is the
    // closest of all, so a bound that comes out a rounding too small costs one wider search and
    // never a wrong answer.
    double previous = -1.0;
    double pcoords[3], barycentric[3];
    for (vtkIdType xi = 0; xi < nx; ++xi) {
      const vtkIdType u = row * nx + xi;
      // A sample far from every triangle, or masked off, keeps the cap and bounds nothing.
      if (!nearRow[xi / kBlock] || (run->mask && run->mask[u] < 129)) {
        previous = -1.0;
        continue;
      }
      const double x[3] = {run->origin[0] + static_cast<double>(u % nx) * run->spacing[0],
                           run->origin[1] + static_cast<double>((u / nx) % ny) * run->spacing[1],
                           run->origin[2] + static_cast<double>(u / (nx * ny)) * run->spacing[2]};
      double closest[3], dist2;
      vtkIdType cellId;
      int subId, inside;
      double bound = run->reach;
      if (previous >= 0.0) {
        double onPrevious[3], previous2 = 0.0;
        int previousSub = 0;
        bound = previous + run->spacing[0] * (1.0 + 1e-9) + 1e-12;
        if (triangle->EvaluatePosition(x, onPrevious, previousSub, pcoords, previous2, barycentric) != -1)
          bound = std::min(bound, std::sqrt(previous2) * (1.0 + 1e-6) + 1e-9);
      }
      bool found = false;
      if (bound < run->reach)
        found = run->locator->FindClosestPointWithinRadius(x, bound, closest, triangle, cellId, subId, dist2, inside, t);
      if (!found)
        found = run->locator->FindClosestPointWithinRadius(x, run->reach, closest, triangle, cellId, subId, dist2,
                                                           inside, t);
      previous = -1.0;
      if (found) {
        previous = std::sqrt(dist2);
        self->StoreSample(*run, u, triangle, closest, previous);
      }
    }
    if (self->GetAbortExecute()) aborted = true;
    if ((row * nx) / progressStep != ((row + 1) * nx) / progressStep && n > 1) {
      const double progress = static_cast<double>(row * nx) / static_cast<double>(n - 1);
      std::lock_guard<std::mutex> lock(run->progressMutex);
      if (progress > self->GetProgress()) self->UpdateProgress(progress);
    }
  }
  return nullptr;
}

void xDistanceMap::StoreSample(SampleRun& run, vtkIdType u, vtkTriangle* triangle, const double closest[3],
                               double d) const {
  if (SignedDistance && run.normals) {
    // Behind the surface when the sample lies against the normal interpolated at its closest
    // point (the corner normals weighted by the closest point's barycentric areas).
    double q[3][3];
    for (int k = 0; k < 3; ++k) triangle->GetPoints()->GetPoint(k, q[k]);
    double c0[3], c1[3], c2[3], n0[3], n1[3], n2[3];
    const auto sub = [](const double* a, const double* b, double* out) {
      for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
    };
    const auto area = [](const double* a, const double* b) {
      const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
      return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    };
    sub(q[1], closest, c1);
    sub(q[2], closest, c2);
    sub(q[0], closest, c0);
    const double w0 = area(c1, c2), w1 = area(c0, c2), w2 = area(c0, c1);
    run.normals->GetTuple(triangle->GetPointId(0), n0);
    run.normals->GetTuple(triangle->GetPointId(1), n1);
    run.normals->GetTuple(triangle->GetPointId(2), n2);
    double n[3];
    for (int k = 0; k < 3; ++k) n[k] = w0 * n0[k] + w1 * n1[k] + w2 * n2[k];
    if (w0 + w1 + w2 <= 0) {
      // A degenerate triangle: its corners' mean normal.
      for (int k = 0; k < 3; ++k) n[k] = n0[k] + n1[k] + n2[k];
    }
    const double x[3] = {run.origin[0] + static_cast<double>(u % run.dims[0]) * run.spacing[0],
                         run.origin[1] + static_cast<double>((u / run.dims[0]) % run.dims[1]) * run.spacing[1],
                         run.origin[2] + static_cast<double>(u / (run.dims[0] * run.dims[1])) * run.spacing[2]};
    double toSample[3];
    sub(x, closest, toSample);
    if ((toSample[0] * n[0] + toSample[1] * n[1] + toSample[2] * n[2]) * SignByNormals < 0) d = -d;
  } else if (SignedDistance && InsideFlags[static_cast<size_t>(u)] == 1) {
    d = -d;
  }
  if (DistanceFunction) {
    d = DistanceFunction(triangle, closest, d);
  } else if (SignedDistance && run.weights) {
    const float* w = run.weights;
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
      if (run.amplitude != 0.0f)
        d += (0.5 + 0.5 * TunableSigmoid(2.0f * wi - 1.0f, run.shape)) * run.amplitude;
      else
        d *= wi;
    }
  }
  if (run.targetDoubles)
    run.targetDoubles[u] = d;
  else
    run.target->SetComponent(u, 0, d);
}

// Block by block: the closest triangle to the block's centre bounds every sample's distance by
// that distance plus the sample's offset from the centre, so only the triangles whose boxes lie
// within that bound of the block's box can be closest.  They are gathered once per block from
// the bins and tried, nearest first, for each of its samples; every sample still gets the exact
// closest triangle within the reach.
void* xDistanceMap::BlockThread(void* arg) {
  auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(arg);
  auto* run = static_cast<SampleRun*>(info->UserData);
  xDistanceMap* self = run->filter;
  const int t = info->ThreadID;
  const vtkIdType nx = run->dims[0], ny = run->dims[1], nz = run->dims[2];
  const vtkIdType bx = run->blocks[0], by = run->blocks[1], bz = run->blocks[2];
  const vtkIdType blockCount = bx * by * bz;
  const vtkIdType progressStep = blockCount < 25 ? 1 : blockCount / 25;
  const double reach2 = run->reach * run->reach;
  const double step = kBlock * 1.0;

  vtkNew<vtkTriangle> triangle;
  triangle->GetPoints()->SetDataTypeToFloat();
  triangle->GetPoints()->SetNumberOfPoints(3);
  bool held = false;  // whether `triangle` holds a closest triangle of an earlier block
  std::vector<std::uint32_t> stamps(run->corners.size() / 9, 0);
  std::uint32_t stamp = 0;
  std::vector<std::pair<double, int>> candidates;
  std::vector<double> near;
  std::array<std::vector<float>, 7> quick;  // distance from the centre, then xmin, xmax, ...
  std::vector<std::pair<double, int>> sorted;
  std::vector<size_t> bucketStart;
  const double bucketWidth = 0.25 * std::min({run->spacing[0], run->spacing[1], run->spacing[2]});
  vtkIdType filled = -1;  // the triangle whose points `triangle` holds for the samples

  for (vtkIdType block = run->nextBlock++; block < blockCount; block = run->nextBlock++) {
    if (self->GetAbortExecute()) break;
    const vtkIdType ib[3] = {block % bx, (block / bx) % by, block / (bx * by)};
    const vtkIdType done = ++run->doneBlocks;
    if (done % progressStep == 0) {
      const double progress = static_cast<double>(done) / static_cast<double>(blockCount);
      std::lock_guard<std::mutex> lock(run->progressMutex);
      if (progress > self->GetProgress()) self->UpdateProgress(progress);
    }
    if (!run->nearBlocks[static_cast<size_t>(block)]) continue;
    const vtkIdType n[3] = {nx, ny, nz};
    vtkIdType first[3], last[3];
    double box[6], centre[3], half2 = 0.0;
    for (int a = 0; a < 3; ++a) {
      first[a] = ib[a] * kBlock;
      last[a] = std::min(n[a], first[a] + kBlock) - 1;
      box[2 * a] = run->origin[a] + static_cast<double>(first[a]) * run->spacing[a];
      box[2 * a + 1] = run->origin[a] + static_cast<double>(last[a]) * run->spacing[a];
      centre[a] = 0.5 * (box[2 * a] + box[2 * a + 1]);
      half2 += 0.25 * (box[2 * a + 1] - box[2 * a]) * (box[2 * a + 1] - box[2 * a]);
    }
    const double half = std::sqrt(half2);
    // The centre's closest triangle, bounded by the one of the block before.
    double closest[3], dist2 = 0.0, pcoords[3], barycentric[3];
    vtkIdType cellId;
    int subId = 0, inside = 0;
    const double wide = run->reach + half * (1.0 + 1e-9) + 1e-12;
    bool found = false;
    if (held && triangle->EvaluatePosition(centre, closest, subId, pcoords, dist2, barycentric) != -1) {
      const double bound = std::sqrt(dist2) * (1.0 + 1e-6) + 1e-9;
      if (bound < wide)
        found = run->locator->FindClosestPointWithinRadius(centre, bound, closest, triangle, cellId, subId, dist2,
                                                           inside, t) == 1;
    }
    if (!found)
      found = run->locator->FindClosestPointWithinRadius(centre, wide, closest, triangle, cellId, subId, dist2,
                                                         inside, t) == 1;
    // Nothing within the reach of the centre plus the block's half diagonal: no sample of the
    // block has a triangle within the reach.
    if (!found) continue;
    held = true;
    filled = cellId;
    const double centreDistance = std::sqrt(dist2);
    const double radius = std::min(centreDistance + half, run->reach) * (1.0 + 1e-9) + 1e-12;
    const double radius2 = radius * radius;

    // The candidates from the bins within the radius of the block's box.
    if (++stamp == 0) {
      std::fill(stamps.begin(), stamps.end(), 0);
      stamp = 1;
    }
    candidates.clear();
    vtkIdType lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      const double l = std::floor((box[2 * a] - radius - run->origin[a]) / run->spacing[a] / step);
      const double h = std::floor((box[2 * a + 1] + radius - run->origin[a]) / run->spacing[a] / step);
      const double top = static_cast<double>(run->blocks[a] - 1);
      lo[a] = static_cast<vtkIdType>(std::clamp(l, 0.0, top));
      hi[a] = static_cast<vtkIdType>(std::clamp(h, 0.0, top));
    }
    for (vtkIdType z = lo[2]; z <= hi[2]; ++z)
      for (vtkIdType y = lo[1]; y <= hi[1]; ++y)
        for (vtkIdType x = lo[0]; x <= hi[0]; ++x) {
          const size_t bin = static_cast<size_t>((z * by + y) * bx + x);
          if (run->binStart[bin] == run->binStart[bin + 1]) continue;
          // Bins beyond the radius of the block hold no candidate.  A triangle beside the grid,
          // filed into a border bin, lies no nearer than that bin (clamping onto the grid brings
          // it closer to every voxel), so the bound holds there too; border bins are still read
          // every time, which costs little and keeps the rule plain.
          const vtkIdType at[3] = {x, y, z};
          double binBox[6];
          bool border = false;
          for (int a = 0; a < 3; ++a) {
            border = border || at[a] == 0 || at[a] == run->blocks[a] - 1;
            binBox[2 * a] = run->origin[a] + static_cast<double>(at[a]) * step * run->spacing[a];
            binBox[2 * a + 1] = binBox[2 * a] + step * run->spacing[a];
          }
          if (!border && Distance2BetweenBoxes(box, binBox) > radius2) continue;
          for (vtkIdType k = run->binStart[bin]; k < run->binStart[bin + 1]; ++k) {
            const int c = run->binTriangles[static_cast<size_t>(k)];
            if (stamps[static_cast<size_t>(c)] == stamp) continue;
            stamps[static_cast<size_t>(c)] = stamp;
            const double* cbox = &run->boxes[static_cast<size_t>(6 * c)];
            if (Distance2BetweenBoxes(box, cbox) > radius2) continue;
            const double point[6] = {centre[0], centre[0], centre[1], centre[1], centre[2], centre[2]};
            candidates.emplace_back(std::sqrt(Distance2BetweenBoxes(point, cbox)), c);
          }
        }
    // Nearest first, by buckets a quarter of the spacing wide (a counting sort): each keeps its
    // bucket's floor as its distance, which is still a lower bound and rises along the list.
    {
      size_t buckets = 1;
      for (const auto& candidate : candidates)
        buckets = std::max(buckets, static_cast<size_t>(candidate.first / bucketWidth) + 1);
      bucketStart.assign(buckets + 1, 0);
      for (const auto& candidate : candidates) ++bucketStart[static_cast<size_t>(candidate.first / bucketWidth) + 1];
      for (size_t b = 1; b <= buckets; ++b) bucketStart[b] += bucketStart[b - 1];
      sorted.resize(candidates.size());
      for (const auto& candidate : candidates) {
        const size_t b = static_cast<size_t>(candidate.first / bucketWidth);
        sorted[bucketStart[b]++] = {static_cast<double>(b) * bucketWidth, candidate.second};
      }
      candidates.swap(sorted);
    }
    // The candidates side by side, nearest first, for the samples' loops: each one's distance
    // from the centre, its box and its corners, so that a sample's walk reads one stride.
    near.resize(candidates.size() * kNearStride);
    for (size_t k = 0; k < candidates.size(); ++k) {
      const size_t c = static_cast<size_t>(candidates[k].second);
      near[kNearStride * k] = candidates[k].first;
      std::copy_n(&run->boxes[6 * c], 6, &near[kNearStride * k + 1]);
      std::copy_n(&run->corners[9 * c], 9, &near[kNearStride * k + 7]);
    }
    // The same distances and boxes as floats, one array per value and rounded outwards, for the
    // samples' quick tests: eight candidates at a time in one vectorised loop.
    const size_t count = candidates.size();
    const size_t padded = (count + kChunk - 1) / kChunk * kChunk;
    for (auto& column : quick) column.assign(padded, std::numeric_limits<float>::max());
    for (size_t k = 0; k < count; ++k) {
      const double* entry = &near[kNearStride * k];
      quick[0][k] = Down(entry[0]);
      for (int a = 0; a < 3; ++a) {
        quick[1 + 2 * a][k] = Down(entry[1 + 2 * a]);
        quick[2 + 2 * a][k] = Up(entry[2 + 2 * a]);
      }
    }
    // The first try of each sample: the centre's triangle, then the previous sample's.
    int guess = -1;
    for (size_t k = 0; k < candidates.size() && guess < 0; ++k)
      if (candidates[k].second == static_cast<int>(cellId)) guess = static_cast<int>(k);

    for (vtkIdType z = first[2]; z <= last[2]; ++z)
      for (vtkIdType y = first[1]; y <= last[1]; ++y)
        for (vtkIdType xi = first[0]; xi <= last[0]; ++xi) {
          const vtkIdType u = (z * ny + y) * nx + xi;
          if (run->mask && run->mask[u] < 129) continue;
          const double x[3] = {run->origin[0] + static_cast<double>(xi) * run->spacing[0],
                               run->origin[1] + static_cast<double>(y) * run->spacing[1],
                               run->origin[2] + static_cast<double>(z) * run->spacing[2]};
          const double offset = std::sqrt((x[0] - centre[0]) * (x[0] - centre[0]) +
                                          (x[1] - centre[1]) * (x[1] - centre[1]) +
                                          (x[2] - centre[2]) * (x[2] - centre[2]));
          const double bound = std::min(centreDistance + offset, run->reach) * (1.0 + 1e-9) + 1e-12;
          double best2 = bound * bound;
          int best = -1;
          double bestPoint[3] = {0, 0, 0};
          auto tryCandidate = [&](size_t k) {
            const double* corner = &near[kNearStride * k + 7];
            double on[3];
            const double d2 = vtkCellLocator2::TriangleClosestPoint(x, corner, corner + 3, corner + 6, on);
            if (d2 <= best2 && (best < 0 || d2 < best2)) {
              best2 = d2;
              best = static_cast<int>(k);
              std::copy(on, on + 3, bestPoint);
            }
          };
          if (guess >= 0) tryCandidate(static_cast<size_t>(guess));
          const float xf[3] = {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
          for (size_t k0 = 0; k0 < count; k0 += kChunk) {
            // The list is sorted by the distance from the centre: past the bound, none is nearer.
            const double lower = static_cast<double>(quick[0][k0]) - offset;
            if (lower > 0.0 && lower * lower > best2) break;
            // The boxes' gaps in float, kept a little generous so that rounding never drops a
            // candidate; the exact test decides.
            const float limit = static_cast<float>(best2 * (1.0 + 1e-4) + 1e-12);
            float gap2[kChunk];
            BoxGaps2(quick, k0, xf, gap2);
            const size_t end = std::min(count, k0 + kChunk);
            for (size_t k = k0; k < end; ++k) {
              if (!(gap2[k - k0] <= limit) || static_cast<int>(k) == guess) continue;
              if (!PointNearBox(x, &near[kNearStride * k + 1], best2)) continue;
              tryCandidate(k);
            }
          }
          if (best < 0 || best2 > reach2) continue;
          guess = best;
          const vtkIdType cell = candidates[static_cast<size_t>(best)].second;
          if (cell != filled) {
            const double* corner = &run->corners[static_cast<size_t>(9 * cell)];
            for (int k = 0; k < 3; ++k) {
              triangle->GetPointIds()->SetId(k, run->pointIds[static_cast<size_t>(3 * cell + k)]);
              triangle->GetPoints()->SetPoint(k, corner + 3 * k);
            }
            triangle->GetPoints()->Modified();
            filled = cell;
          }
          self->StoreSample(*run, u, triangle, bestPoint, std::sqrt(best2));
        }
  }
  return nullptr;
}
