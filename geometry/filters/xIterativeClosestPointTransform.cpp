/*
 * Computes the matrix that brings a source point set onto a target by repeated closest-point
 * pairing. Setting the inputs gives both float normals and builds a kd-tree over a copy of the
 * target's points, and an update refuses to run without them. Each pass pairs landmarks taken from
 * the source with target points, weighs the pairs, has the landmark transform fit them and adds
 * that fit to an accumulated motion. Passes end at the iteration limit or once the landmarks
 * hardly move; the finished matrix is then scored on its own sample of the source.
 */
#include "xIterativeClosestPointTransform.h"

#include <nanoflann.hpp>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// The target's points as nanoflann reads them: a copy taken when the target is set.
struct TargetCloud {
  std::vector<float> xyz;
  std::size_t kdtree_get_point_count() const { return xyz.size() / 3; }
  float kdtree_get_pt(std::size_t i, std::size_t d) const { return xyz[3 * i + d]; }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    // Answering false makes nanoflann compute the bounding box from the points itself.
    return false;
  }
};

using TargetTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, TargetCloud, float, std::size_t>,
                                                       TargetCloud, 3, std::size_t>;

// Every per-pair loop: grain size 1, automatic partitioning; each body writes only entry i.
template <class Body>
void ForEachPair(std::size_t n, const Body& body) {
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, n, 1),
      [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) body(i);
      },
      tbb::auto_partitioner());
}

std::uint32_t ClockSeed() {
  return std::uint32_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// A target point drawn for a landmark the search could not pair (non-finite coordinates).  Each
// landmark has its own generator derived from the run's seed, so no generator is shared between
// the worker threads.
std::size_t DrawTargetPoint(std::uint32_t runSeed, std::size_t landmark, std::size_t targetCount) {
  // The multiplier is odd, so landmark numbers below 2^32 give distinct seeds within a run even
  // after the cut to 32 bits.
  std::mt19937 generator(runSeed ^ std::uint32_t(landmark * 2654435761u));
  return std::uniform_int_distribution<std::size_t>(0, targetCount - 1)(generator);
}

// Points and normals of `count` landmarks mapped by `m`: points affinely, normals by the inverse
// transpose, normalised (a zero normal stays).
void TransformLandmarks(vtkMatrix4x4* m, std::size_t count, float* xyz, float* normals) {
  double e[16], inverse[16];
  vtkMatrix4x4::DeepCopy(e, m);
  vtkMatrix4x4::Invert(e, inverse);
  ForEachPair(count, [&](std::size_t i) {
    float* p = xyz + 3 * i;
    // The point is overwritten in place, so its old coordinates are copied before the first row is
    // stored.
    const double x = p[0], y = p[1], z = p[2];
    for (int r = 0; r < 3; ++r) p[r] = float(e[4 * r] * x + e[4 * r + 1] * y + e[4 * r + 2] * z + e[4 * r + 3]);
    if (!normals) return;
    float* n = normals + 3 * i;
    // The inverse transpose keeps a normal perpendicular to its surface under uneven scaling: with
    // x doubled, the direction (1, 1, 0) becomes (0.5, 1, 0), then (0.447, 0.894, 0) after
    // normalising.
    const double a = n[0], b = n[1], c = n[2];
    double t[3];
    // (M^-1)^T n: column r of the inverse dotted with n.
    for (int r = 0; r < 3; ++r) t[r] = inverse[r] * a + inverse[4 + r] * b + inverse[8 + r] * c;
    const double length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (length == 0) return;
    for (int r = 0; r < 3; ++r) n[r] = float(t[r] / length);
  });
}

// Rounding can push the dot product of two unit normals slightly past 1, where acos gives NaN; the
// clamp keeps the argument just inside -1 to 1.
float ClampedDot(const float* a, const float* b) {
  const float c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::max(-0.9999999f, std::min(0.9999999f, c));
}

// Indices of the `count` pairs with the largest keys (ties: the lower index first).
std::vector<std::size_t> LargestKeys(const std::vector<float>& keys, std::size_t count) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  count = std::min(count, order.size());
  // The index breaks ties, so equal keys have a definite order and the chosen set does not depend
  // on how nth_element partitions: keys {3, 1, 3} with a count of 1 give index 0.
  const auto before = [&](std::size_t a, std::size_t b) { return keys[a] > keys[b] || (keys[a] == keys[b] && a < b); };
  // Only membership among the first count entries matters, so a partition replaces a full sort and
  // the result is unordered. A count of 0 must skip it, because count - 1 would wrap.
  if (count > 0 && count < order.size())
    std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(count - 1), order.end(), before);
  order.resize(count);
  return order;
}

// The number of pairs a share covers: the product in single precision, rounded up, at most all.
std::size_t Share(std::size_t pairs, float ratio) {
  // Ten pairs with a ratio of 0.25 give 2.5 and so 3 pairs; a ratio of 0 gives none.
  const float product = float(pairs) * ratio;
  return std::min(pairs, std::size_t(std::ceil(product)));
}

// The data set's points as float triples.
std::vector<float> FloatPoints(vtkPoints* points) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  std::vector<float> xyz(3 * std::size_t(n));
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    for (int c = 0; c < 3; ++c) xyz[3 * i + c] = float(p[c]);
  }
  return xyz;
}

}  // namespace

// The tree refers to the cloud instead of copying it, so both live in one heap object whose
// address stays fixed. The cloud is declared first and therefore outlives the tree on destruction.
struct xIterativeClosestPointTransform::SearchIndex {
  TargetCloud cloud;
  std::unique_ptr<TargetTree> tree;
};

vtkStandardNewMacro(xIterativeClosestPointTransform);

xIterativeClosestPointTransform::xIterativeClosestPointTransform()
    : SourceNormals(vtkSmartPointer<vtkFloatArray>::New()),
      TargetNormals(vtkSmartPointer<vtkFloatArray>::New()),
      LandmarkTransform(vtkSmartPointer<xLandmarkTransform>::New()) {}

xIterativeClosestPointTransform::~xIterativeClosestPointTransform() = default;

vtkAbstractTransform* xIterativeClosestPointTransform::MakeTransform() { return xIterativeClosestPointTransform::New(); }

// Leaves data with active float point normals and hands them out through normals. Existing float
// normals are kept; otherwise the caller's own data set is changed, and created reports that. Null
// or empty data ends in an error and false, with normals untouched.
bool xIterativeClosestPointTransform::PrepareNormals(vtkPointSet* data, const char* which,
                                                     vtkSmartPointer<vtkFloatArray>& normals, bool& created) {
  created = false;
  const auto floatNormals = [](vtkDataSetAttributes* attributes) {
    auto* array = vtkFloatArray::SafeDownCast(attributes->GetNormals());
    return array && array->GetNumberOfTuples() > 0 ? array : nullptr;
  };
  if (data && !floatNormals(data->GetPointData())) {
    auto* mesh = vtkPolyData::SafeDownCast(data);
    vtkFloatArray* computed = nullptr;
    vtkNew<vtkPolyDataNormals> filter;
    if (mesh && mesh->GetNumberOfPolys() > 0) {
      filter->SetInputData(mesh);
      filter->ComputePointNormalsOn();
      filter->ComputeCellNormalsOff();
      // Splitting would duplicate points along sharp edges, and the point numbering would no
      // longer match the search index or the per-point weights.
      filter->SplittingOff();
      filter->Update();
      computed = floatNormals(filter->GetOutput()->GetPointData());
    }
    if (computed) {
      vtkPolyData* out = filter->GetOutput();
      // The filter may re-orient triangles: the mesh takes its points and triangles.
      vtkNew<vtkPoints> points;
      points->SetDataTypeToFloat();
      points->SetNumberOfPoints(out->GetNumberOfPoints());
      for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) points->SetPoint(i, out->GetPoint(i));
      vtkNew<vtkCellArray> polys;
      polys->DeepCopy(out->GetPolys());
      mesh->SetPoints(points);
      mesh->SetPolys(polys);
      // Vertices, lines, strips and all cell data are dropped, since they belong to the old cells;
      // the mesh keeps only the filter's polygons.
      mesh->SetVerts(vtkNew<vtkCellArray>());
      mesh->SetLines(vtkNew<vtkCellArray>());
      mesh->SetStrips(vtkNew<vtkCellArray>());
      mesh->GetPointData()->Initialize();
      mesh->GetCellData()->Initialize();
      for (int a = 0; a < out->GetPointData()->GetNumberOfArrays(); ++a) {
        vtkAbstractArray* array = out->GetPointData()->GetAbstractArray(a);
        if (array->GetName()) data->GetPointData()->RemoveArray(array->GetName());
        data->GetPointData()->AddArray(array);
      }
      // AddArray alone does not make an array the active normals, which is what GetNormals looks
      // up below.
      data->GetPointData()->SetNormals(computed);
    } else {
      // A point cloud, or a data set the normals filter cannot take: every point faces +z.
      vtkNew<vtkFloatArray> up;
      up->SetName("Normals");
      up->SetNumberOfComponents(3);
      up->SetNumberOfTuples(data->GetNumberOfPoints());
      for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i) up->SetTuple3(i, 0, 0, 1);
      data->GetPointData()->SetNormals(up);
    }
    created = true;
  }
  vtkDataArray* found = data ? data->GetPointData()->GetNormals() : nullptr;
  if (!found || found->GetNumberOfTuples() < 1) {
    vtkErrorMacro(<< "Can't execute with NULL or empty " << which << " normals");
    return false;
  }
  // The cast succeeds here: the active normals are either the float array found at the start or
  // one stored above.
  normals = vtkFloatArray::SafeDownCast(found);
  return true;
}

void xIterativeClosestPointTransform::BuildSearchIndex() {
  // The old index goes first, so any failure below leaves none and InternalUpdate reports an error
  // instead of searching a previous target.
  Index.reset();
  if (!Target) return;
  if (Target->GetNumberOfPoints() == 0) {
    vtkErrorMacro("Can't build the target search index: the target has no points");
    return;
  }
  auto index = std::make_unique<SearchIndex>();
  index->cloud.xyz = FloatPoints(Target->GetPoints());
  try {
    index->tree = std::make_unique<TargetTree>(3, index->cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
  } catch (const std::exception& e) {
    // An empty target: no index, and runs refuse it.
    vtkErrorMacro(<< "Can't build the target search index: " << e.what());
    return;
  }
  Index = std::move(index);
}

void xIterativeClosestPointTransform::SetSource(vtkPointSet* source) {
  const bool changed = Source != source;
  Source = source;
  bool created = false;
  // Normals are checked even when the same object is set again, because they may have been removed
  // from it since.
  if (!PrepareNormals(source, "source", SourceNormals, created)) return;
  if (changed || created) Modified();
}

void xIterativeClosestPointTransform::SetTarget(vtkPointSet* target) {
  const bool changed = Target != target;
  Target = target;
  // The index is rebuilt only when a different object is set; moving points inside the same target
  // keeps the earlier copy in the tree.
  if (changed) BuildSearchIndex();
  bool created = false;
  if (!PrepareNormals(target, "target", TargetNormals, created)) return;
  if (changed || created) Modified();
}

// Edits made inside the source, the target or the landmark transform count as changes of this
// transform, so the next update runs the fit again.
vtkMTimeType xIterativeClosestPointTransform::GetMTime() {
  vtkMTimeType t = vtkLinearTransform::GetMTime();
  if (Source) t = std::max(t, Source->GetMTime());
  if (Target) t = std::max(t, Target->GetMTime());
  if (LandmarkTransform) t = std::max(t, LandmarkTransform->GetMTime());
  return t;
}

// Swaps the roles of the two point sets instead of inverting the matrix, so the next update fits
// afresh and need not give the exact inverse of the earlier result. The local copies are needed
// because SetSource overwrites Source before SetTarget reads it.
void xIterativeClosestPointTransform::Inverse() {
  vtkSmartPointer<vtkPointSet> source = Source, target = Target;
  SetSource(target);
  SetTarget(source);
  Modified();
}

void xIterativeClosestPointTransform::InternalDeepCopy(vtkAbstractTransform* transform) {
  auto* other = static_cast<xIterativeClosestPointTransform*>(transform);
  // Going through the setters gives this object its own search index and normals for the copied
  // inputs.
  SetSource(other->Source);
  SetTarget(other->Target);
  SetMaximumNumberOfIterations(other->MaximumNumberOfIterations);
  SetCheckMeanDistance(other->CheckMeanDistance);
  SetMeanDistanceMode(other->MeanDistanceMode);
  SetErrorMetric(other->ErrorMetric);
  SetMaximumMeanDistance(other->MaximumMeanDistance);
  SetMaximumNumberOfLandmarks(other->MaximumNumberOfLandmarks);
  Modified();
}

void xIterativeClosestPointTransform::PrintSelf(ostream& os, vtkIndent indent) {
  vtkLinearTransform::PrintSelf(os, indent);
  if (Source)
    os << indent << "Source: " << Source.Get() << "\n";
  else
    os << indent << "Source: (none)\n";
  if (Target)
    os << indent << "Target: " << Target.Get() << "\n";
  else
    os << indent << "Target: (none)\n";
  os << indent << "MaximumNumberOfIterations: " << MaximumNumberOfIterations << "\n";
  os << indent << "CheckMeanDistance: " << CheckMeanDistance << "\n";
  os << indent << "MeanDistanceMode: " << (MeanDistanceMode == 0 ? "RMS" : "AbsoluteValue") << "\n";
  os << indent << "MaximumMeanDistance: " << MaximumMeanDistance << "\n";
  os << indent << "MaximumNumberOfLandmarks: " << MaximumNumberOfLandmarks << "\n";
  os << indent << "StartByMatchingCentroids: " << StartByMatchingCentroids << "\n";
  os << indent << "NumberOfIterations: " << NumberOfIterations << "\n";
  os << indent << "MeanDistance: " << MeanDistance << "\n";
  if (LandmarkTransform) {
    os << indent << "LandmarkTransform:\n";
    LandmarkTransform->PrintSelf(os, indent.GetNextIndent());
  }
}

// Checks the inputs, picks the landmarks, iterates, then stores the matrix and scores it. Every
// failed check returns before Matrix is touched, so the previous result stays.
void xIterativeClosestPointTransform::InternalUpdate() {
  if (!Source || Source->GetNumberOfPoints() == 0) {
    vtkErrorMacro("Can't execute with NULL or empty input");
    return;
  }
  if (!Target || Target->GetNumberOfPoints() == 0) {
    vtkErrorMacro("Can't execute with NULL or empty target");
    return;
  }
  const std::size_t nS = std::size_t(Source->GetNumberOfPoints());
  const std::size_t nT = std::size_t(Target->GetNumberOfPoints());
  // The index holds the target's points as they were set; the pairs are read from the current
  // points, so they must still exist.
  if (!Index || Index->cloud.kdtree_get_point_count() > nT) {
    vtkErrorMacro("Can't execute: the target search index is missing or the target lost points since it was set");
    return;
  }
  // The normals are read below through raw pointers, three floats per point, so a short array or
  // another component count must be refused here.
  if (!SourceNormals || std::size_t(SourceNormals->GetNumberOfTuples()) < nS ||
      SourceNormals->GetNumberOfComponents() != 3) {
    vtkErrorMacro("Can't execute with NULL or empty source normals");
    return;
  }
  if (!TargetNormals || std::size_t(TargetNormals->GetNumberOfTuples()) < nT ||
      TargetNormals->GetNumberOfComponents() != 3) {
    vtkErrorMacro("Can't execute with NULL or empty target normals");
    return;
  }
  // Weights are used as they are when their count matches the points; any other count is replaced
  // by ones.
  if (SourceWeights.size() != nS) SourceWeights.assign(nS, 1.0f);
  if (TargetWeights.size() != nT) TargetWeights.assign(nT, 1.0f);

  const std::vector<float> sourceXyz = FloatPoints(Source->GetPoints());
  const std::vector<float> targetXyz = FloatPoints(Target->GetPoints());
  const float* sourceNormals = SourceNormals->GetPointer(0);
  const float* targetNormals = TargetNormals->GetPointer(0);

  const std::size_t maxLandmarks = std::size_t(std::max(1, MaximumNumberOfLandmarks));
  // Integer steps make the limit approximate: 1000 points with a limit of 300 give a step of 3 and
  // 333 landmarks. At least one landmark always results.
  const std::size_t step = nS > maxLandmarks ? nS / maxLandmarks : 1;
  const std::size_t n = nS / step;
  vtkNew<vtkPoints> P, Q, P0;
  for (vtkPoints* points : {P.Get(), Q.Get(), P0.Get()}) {
    // The float type must be set before the storage is allocated, because the raw pointers below
    // are cast to float.
    points->SetDataTypeToFloat();
    points->SetNumberOfPoints(vtkIdType(n));
  }
  float* p = static_cast<float*>(P->GetVoidPointer(0));
  float* q = static_cast<float*>(Q->GetVoidPointer(0));
  float* p0 = static_cast<float*>(P0->GetVoidPointer(0));
  // Per landmark: N is its normal, QN its partner's normal, w its source weight, d the pair
  // distance, r the distance relative to the largest, and s the key by which pairs are trimmed.
  std::vector<float> N(3 * n), QN(3 * n), w(n), d(n), r(n), s(n);
  std::vector<std::size_t> paired(n);
  // One char per entry lets worker threads mark neighbouring pairs at the same time; the packed
  // bits of a bool vector would share bytes.
  std::vector<char> marked(n);
  vtkNew<vtkFloatArray> W;
  W->SetNumberOfTuples(vtkIdType(n));
  float* weights = W->GetPointer(0);
  const auto takeLandmark = [&](std::size_t j, std::size_t index) {
    for (int c = 0; c < 3; ++c) {
      p[3 * j + c] = sourceXyz[3 * index + c];
      N[3 * j + c] = sourceNormals[3 * index + c];
    }
    w[j] = SourceWeights[index];
  };
  for (std::size_t j = 0; j < n; ++j) takeLandmark(j, j * step);

  vtkNew<vtkTransform> accumulated;
  // With post-multiplication each later fit is applied after the motion gathered so far.
  accumulated->PostMultiply();
  if (StartByMatchingCentroids) {
    const auto centroid = [](const std::vector<float>& xyz, float c[3]) {
      c[0] = c[1] = c[2] = 0;
      for (std::size_t i = 0; i < xyz.size(); i += 3)
        for (int k = 0; k < 3; ++k) c[k] += xyz[i + k];
      for (int k = 0; k < 3; ++k) c[k] /= float(xyz.size() / 3);
    };
    float cs[3], ct[3];
    centroid(sourceXyz, cs);
    centroid(targetXyz, ct);
    accumulated->Translate(ct[0] - cs[0], ct[1] - cs[1], ct[2] - cs[2]);
    // The centroids come from all points, but only the landmarks need moving. A translation leaves
    // normals alone, so none are passed.
    TransformLandmarks(accumulated->GetMatrix(), n, p, nullptr);
  }

  const std::uint32_t runSeed = ClockSeed();
  std::mt19937 generator(runSeed);
  std::vector<std::size_t> shuffled;
  if (RandomLandmarks) {
    shuffled.resize(nS);
    for (std::size_t i = 0; i < nS; ++i) shuffled[i] = i;
  }

  const TargetTree& tree = *Index->tree;
  // At least one neighbour is searched and never more than the target has points.
  const std::size_t neighbours = std::size_t(std::min<std::int64_t>(std::max<std::int64_t>(NumberOfNeighbors, 1), std::int64_t(nT)));
  const int maxIterations = MaximumNumberOfIterations;
  vtkNew<vtkMatrix4x4> fit;
  NumberOfIterations = 0;
  for (;;) {
    if (RandomLandmarks) {
      // A partial shuffle: the first n entries become a random sample without repeats. The order
      // is not reset between passes, which is harmless because it stays a permutation; the last
      // position has nothing left to swap with.
      for (std::size_t j = 0; j < std::min(nS - 1, n); ++j)
        std::swap(shuffled[j], shuffled[std::uniform_int_distribution<std::size_t>(j, nS - 1)(generator)]);
      for (std::size_t j = 0; j < n; ++j) takeLandmark(j, shuffled[j]);
      // Freshly drawn landmarks are in the source's original coordinates, so the whole motion so
      // far is applied, not just the last fit.
      TransformLandmarks(accumulated->GetMatrix(), n, p, N.data());
    }

    ForEachPair(n, [&](std::size_t i) {
      std::size_t oneId = 0;
      float oneDistance = 0;
      std::vector<std::size_t> manyIds(neighbours > 1 ? neighbours : 0);
      std::vector<float> manyDistances(manyIds.size());
      std::size_t* ids = neighbours > 1 ? manyIds.data() : &oneId;
      float* distances = neighbours > 1 ? manyDistances.data() : &oneDistance;
      const std::size_t found = tree.knnSearch(p + 3 * i, neighbours, ids, distances);
      if (found == 0) {
        paired[i] = DrawTargetPoint(runSeed, i, nT);
        // A distance of 0 keeps the drawn pair from affecting the largest distance.
        d[i] = 0;
        return;
      }
      // Neighbours come nearest first. With several, the one whose normal agrees best with the
      // landmark's wins, and the strict comparison leaves ties to the nearer one.
      std::size_t best = 0;
      if (found > 1) {
        float bestDot = -FLT_MAX;
        for (std::size_t k = 0; k < found; ++k) {
          const float* tn = targetNormals + 3 * ids[k];
          const float dot = N[3 * i] * tn[0] + N[3 * i + 1] * tn[1] + N[3 * i + 2] * tn[2];
          if (dot > bestDot) {
            bestDot = dot;
            best = k;
          }
        }
      }
      paired[i] = ids[best];
      // The search reports squared distances, while the limits below are plain lengths.
      d[i] = std::sqrt(distances[best]);
    });
    ForEachPair(n, [&](std::size_t i) {
      for (int c = 0; c < 3; ++c) {
        q[3 * i + c] = targetXyz[3 * paired[i] + c];
        QN[3 * i + c] = targetNormals[3 * paired[i] + c];
      }
    });

    float dmax = 0;
    std::size_t below[5] = {0, 0, 0, 0, 0};
    const float limits[5] = {0.5f, 1.0f, 2.0f, 3.0f, MaximumCorrespondenceDistance};
    for (std::size_t i = 0; i < n; ++i) {
      dmax = std::max(dmax, d[i]);
      for (int k = 0; k < 5; ++k) below[k] += d[i] < limits[k];
    }
    // True when more than half of the pairs lie below limit k: 6 of 10 pass, 5 of 10 do not.
    const auto share = [&](int k) { return float(below[k]) / float(n) > 0.5f; };
    for (std::size_t i = 0; i < n; ++i) {
      r[i] = d[i] / dmax;
      // Mode 2 favours close pairs: a distance of 1 with a largest distance of 4 gives 0.75
      // instead of 0.25.
      if (WeightingMode == 2) r[i] = 1 - r[i];
      marked[i] = 0;
    }

    if (WeightingMode != 3) {
      for (std::size_t i = 0; i < n; ++i) {
        weights[i] = r[i] * w[i] * TargetWeights[paired[i]];
        s[i] = d[i] / dmax;
      }
    } else {
      const float C = MaximumCorrespondenceDistance;
      const bool mostlyNear = share(4);
      const bool early = NumberOfIterations < 10 && NumberOfIterations < 0.2 * maxIterations &&
                         MeanDistance > 2 * MaximumMeanDistance;
      ForEachPair(n, [&](std::size_t i) {
        // Agreement of the normals runs from 1 for parallel through 0.5 for perpendicular to
        // nearly 0 for opposite. The floors of 0.05 here and on r keep either factor from wiping
        // out the weight.
        float a = 1 - std::acos(ClampedDot(&N[3 * i], &QN[3 * i])) / float(vtkMath::Pi());
        a = std::max(a, 0.05f);
        r[i] = std::max(r[i], 0.05f);
        // Pairs beyond the limit are cut to a hundredth once most pairs lie within it. Early in
        // the run, while the landmarks still move a lot, their factor is raised instead, for
        // example from 0.3 to 0.8. Marked pairs are skipped by both later distance cuts.
        if (d[i] > C) {
          if (mostlyNear) {
            a *= 0.01f;
            marked[i] = 1;
          } else if (early) {
            a = std::min(a + 0.5f, 1.0f);
            marked[i] = 1;
          }
        }
        weights[i] = a * r[i] * w[i] * TargetWeights[paired[i]];
        // The key is high for the farthest pairs and for near pairs with opposed normals: r = 1
        // and a = 1 give 1, r = 0.05 and a = 0.05 give 0.9, while r = 0.2 and a = 0.5 give only
        // 0.3.
        s[i] = 1 - std::min(r[i] + a, 1 - r[i]);
      });
    }

    // Later steps only multiply weights, so a trimmed pair stays at 0.
    for (const std::size_t i : LargestKeys(s, Share(n, TrimRatio))) weights[i] = 0;

    // FLT_MAX stands for no limit. Marking a pair here keeps the closing cut below from reducing
    // it a second time.
    if (MaximumCorrespondenceDistance < FLT_MAX)
      for (std::size_t i = 0; i < n; ++i)
        if (!marked[i] && d[i] > MaximumCorrespondenceDistance) {
          weights[i] *= 0.01f;
          marked[i] = 1;
        }

    // Near convergence or in the last tenth of the iterations, g becomes the smallest of the first
    // four limits that more than half of the pairs fall below. If 3 of 10 distances are under 0.5
    // and 7 under 1, g is 1 and unmarked pairs beyond it drop to a hundredth.
    if (MeanDistance <= 2 * MaximumMeanDistance || NumberOfIterations > 0.9 * maxIterations) {
      float g = -1;
      for (int k = 0; k < 4 && g < 0; ++k)
        if (share(k)) g = limits[k];
      if (g >= 0)
        for (std::size_t i = 0; i < n; ++i)
          if (!marked[i] && d[i] > g) weights[i] *= 0.01f;
    }

    // Nothing to fit when every landmark sits on its pair (the distance ratios are 0/0) or every
    // pair was trimmed: the fit is the identity.
    if (dmax > 0 && std::any_of(weights, weights + n, [](float x) { return x > 0; })) {
      // The arrays were filled through raw pointers, which VTK does not notice, so they are marked
      // modified by hand before the fit is updated.
      P->Modified();
      Q->Modified();
      W->Modified();
      LandmarkTransform->SetSourceLandmarks(P);
      LandmarkTransform->SetTargetLandmarks(Q);
      LandmarkTransform->SetWeights(W);
      LandmarkTransform->Modified();
      LandmarkTransform->Update();
      fit->DeepCopy(LandmarkTransform->GetMatrix());
      // A NaN fit would spread into the accumulated motion and every later pass, so it counts as
      // no motion.
      if (std::isnan(fit->GetElement(0, 0))) fit->Identity();
    } else {
      fit->Identity();
    }
    accumulated->Concatenate(fit);

    ++NumberOfIterations;
    // The limit is tested after a fit, so at least one pass runs. The last fit is already in the
    // accumulated matrix, and the landmarks need not be moved again.
    if (NumberOfIterations >= maxIterations) break;
    if (CheckMeanDistance) std::copy(p, p + 3 * n, p0);
    TransformLandmarks(fit, n, p, N.data());
    if (CheckMeanDistance) {
      // This measures how far the landmarks moved in this pass, not how far they are from the
      // target. Moves of 3 and 4 give 3.54 in mode 0 (root mean square) and 3.5 otherwise.
      float sum = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const float dx = p[3 * i] - p0[3 * i], dy = p[3 * i + 1] - p0[3 * i + 1], dz = p[3 * i + 2] - p0[3 * i + 2];
        const float squared = dx * dx + dy * dy + dz * dz;
        sum += MeanDistanceMode == 0 ? squared : std::sqrt(squared);
      }
      MeanDistance = MeanDistanceMode == 0 ? std::sqrt(sum / float(n)) : sum / float(n);
      if (MeanDistance <= MaximumMeanDistance) break;
    }
  }

  Matrix->DeepCopy(accumulated->GetMatrix());
  if (std::isnan(Matrix->GetElement(0, 0))) Matrix->Identity();
  Evaluate(targetXyz.data(), targetNormals);
}

// Scores the finished matrix on an evenly spaced source sample with its own size limit. It relies
// on InternalUpdate having checked the index and normals, sized the weights and stored Matrix, so
// it must run last.
void xIterativeClosestPointTransform::Evaluate(const float* targetXyz, const float* targetNormals) {
  const std::size_t nS = std::size_t(Source->GetNumberOfPoints());
  const std::size_t nT = std::size_t(Target->GetNumberOfPoints());
  const std::size_t maxLandmarks = std::size_t(std::max(1, MaximumNumberOfEvaluationLandmarks));
  const std::size_t step = nS > maxLandmarks ? nS / maxLandmarks : 1;
  const std::size_t m = nS / step;
  const std::vector<float> sourceXyz = FloatPoints(Source->GetPoints());
  const float* sourceNormals = SourceNormals->GetPointer(0);
  std::vector<float> xyz(3 * m), normals(3 * m), weights(m);
  for (std::size_t j = 0; j < m; ++j) {
    for (int c = 0; c < 3; ++c) {
      xyz[3 * j + c] = sourceXyz[3 * j * step + c];
      normals[3 * j + c] = sourceNormals[3 * j * step + c];
    }
    weights[j] = SourceWeights[j * step];
  }
  TransformLandmarks(Matrix, m, xyz.data(), normals.data());

  const std::uint32_t seed = ClockSeed();
  const TargetTree& tree = *Index->tree;
  std::vector<float> e(m), v(m), u(m);
  ForEachPair(m, [&](std::size_t i) {
    std::size_t id = 0;
    float squared = 0;
    // Pairing here uses the single nearest point, whatever neighbour count the fit used.
    if (tree.knnSearch(&xyz[3 * i], 1, &id, &squared) == 0) id = DrawTargetPoint(seed, i, nT);
    const float* t = targetXyz + 3 * id;
    const float dx = xyz[3 * i] - t[0], dy = xyz[3 * i + 1] - t[1], dz = xyz[3 * i + 2] - t[2];
    e[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Metric 0 takes the squared distance, 1 the distance, and any other value the mean of the
    // distance and the normals' angle as a fraction of pi: perpendicular normals at distance 0.3
    // give (0.5 + 0.3) / 2 = 0.4.
    if (ErrorMetric == 0)
      v[i] = e[i] * e[i];
    else if (ErrorMetric == 1)
      v[i] = e[i];
    else
      v[i] = (std::acos(ClampedDot(&normals[3 * i], targetNormals + 3 * id)) / float(vtkMath::Pi()) + e[i]) * 0.5f;
    u[i] = ErrorMetric == 2 ? weights[i] * TargetWeights[id] : 1.0f;
  });

  // One more than the trimmed share is left out: the single farthest pair always.
  std::vector<char> left(m, 0);
  // With 10 pairs and a ratio of 0.25, the share is 3, so 4 pairs are left out and 6 are averaged.
  for (const std::size_t i : LargestKeys(e, std::min(m, Share(m, EvaluationTrimRatio) + 1))) left[i] = 1;
  float sumUV = 0, sumU = 0, sumE = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (left[i]) continue;
    sumUV += u[i] * v[i];
    sumU += u[i];
    sumE += e[i];
    ++kept;
  }
  const float K = float(kept);
  // Weights are 1 except in metric 2, so metric 0 yields a plain mean of squares, with no root
  // taken.
  RegistrationError = ErrorMetric == 1 ? sumUV / K : sumUV / sumU;
  TrimmedMeanDistance = sumE / K;
}
