#include "vtkBucketList2.h"

#include "vlBucketBoxWalk.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace vl {

namespace {

constexpr double kFar = 1e299;
// Buckets of up to this many points group their equal points by a scan instead of a sort.
constexpr std::size_t kGroupScanLimit = 16;

struct BucketIndex {
  int i, j, k;
};

// The buckets a query visits: room for 10000 in the call's own storage, a heap block of twice the
// size once a query needs more.
class BucketBuffer {
 public:
  BucketBuffer() = default;
  BucketBuffer(const BucketBuffer&) = delete;
  BucketBuffer& operator=(const BucketBuffer&) = delete;

  void Clear() { count = 0; }
  void Push(int i, int j, int k) {
    if (count == capacity) Grow();
    data[count++] = {i, j, k};
  }
  int Size() const { return count; }
  const BucketIndex& operator[](int n) const { return data[n]; }

 private:
  void Grow() {
    std::vector<BucketIndex> bigger(data, data + count);
    bigger.resize(2 * static_cast<std::size_t>(capacity));
    heap.swap(bigger);
    data = heap.data();
    capacity *= 2;
  }

  static constexpr int kInline = 10000;
  BucketIndex inlineRoom[kInline];
  std::vector<BucketIndex> heap;
  BucketIndex* data = inlineRoom;
  int count = 0;
  int capacity = kInline;
};

struct DistanceEntry {
  vtkIdType id;
  double dist2;
};

double SquaredDistanceToBox(const double p[3], const double box[6]) {
  double d2 = 0.0;
  for (int a = 0; a < 3; ++a) {
    double d = 0.0;
    if (p[a] < box[2 * a]) {
      d = box[2 * a] - p[a];
    } else if (p[a] > box[2 * a + 1]) {
      d = p[a] - box[2 * a + 1];
    }
    d2 += d * d;
  }
  return d2;
}

template <typename T>
class BucketList final : public vtkBucketList2 {
 public:
  struct LocatorTuple {
    T PtId;
    T Bucket;
  };

  BucketList(vtkDataSet* dataSet, vtkIdType numberOfPoints, const int divisions[3], const double bounds[6],
             const double spacing[3])
      : vtkBucketList2(dataSet, numberOfPoints, divisions, bounds, spacing),
        Map(new LocatorTuple[static_cast<std::size_t>(numberOfPoints) + 1]),
        Offsets(new T[static_cast<std::size_t>(NumberOfBuckets) + 1]) {
    Map[NumberOfPoints].PtId = 0;
    Map[NumberOfPoints].Bucket = static_cast<T>(NumberOfBuckets);
    Offsets[NumberOfBuckets] = static_cast<T>(NumberOfPoints);
  }

  void BuildLocator() override {
    LocatorTuple* map = Map.get();
    // Map: each point's bucket.
    vtkSMPTools::For(0, NumberOfPoints, [this, map](vtkIdType begin, vtkIdType end) {
      double p[3];
      int ijk[3];
      for (vtkIdType i = begin; i < end; ++i) {
        PointAt(i, p);
        ComputeBucketIndices(p, ijk);
        map[i].PtId = static_cast<T>(i);
        map[i].Bucket = static_cast<T>(BucketId(ijk));
      }
    });
    // Sort by bucket alone; the order inside a bucket is whatever the sort leaves.
    vtkSMPTools::Sort(map, map + NumberOfPoints,
                      [](const LocatorTuple& a, const LocatorTuple& b) { return a.Bucket < b.Bucket; });
    // Offsets: each batch writes the entries between the bucket ids its tuples change between, so
    // no two batches write the same entry; the sentinel tuple fills the empty trailing buckets.
    T* offsets = Offsets.get();
    const vtkIdType batches = (NumberOfPoints + BatchSize - 1) / BatchSize;
    vtkSMPTools::For(0, batches, [this, map, offsets](vtkIdType begin, vtkIdType end) {
      for (vtkIdType batch = begin; batch < end; ++batch) {
        const vtkIdType lo = batch * BatchSize;
        const vtkIdType hi = std::min(lo + BatchSize, NumberOfPoints);
        if (lo == 0) {
          for (vtkIdType b = 0; b <= map[0].Bucket; ++b) offsets[b] = 0;
        }
        for (vtkIdType t = lo + 1; t <= hi; ++t) {
          if (map[t].Bucket == map[t - 1].Bucket) continue;
          for (vtkIdType b = map[t - 1].Bucket + 1; b <= map[t].Bucket; ++b) offsets[b] = static_cast<T>(t);
        }
      }
    });
  }

  vtkIdType FindClosestPoint(const double x[3]) const override {
    if (FloatPoints) {
      // The most used query: float coordinates, single-precision distances.
      const float* pts = FloatPoints;
      const float xf[3] = {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
      return Closest(x, [pts, xf](vtkIdType id) {
        const float* p = pts + 3 * id;
        const float dx = p[0] - xf[0], dy = p[1] - xf[1], dz = p[2] - xf[2];
        return static_cast<double>(dx * dx + dy * dy + dz * dz);
      });
    }
    return Closest(x, [this, x](vtkIdType id) { return Distance2(id, x); });
  }

  void FindClosestNPoints(int n, const double x[3], vtkIdList* result) const override {
    result->Reset();
    if (n <= 0) return;
    int h[3];
    ComputeBucketIndices(x, h);
    std::vector<DistanceEntry> entries(static_cast<std::size_t>(n));
    int count = 0;
    double worst = 0.0;
    // Entries stay sorted once full: a nearer point replaces the last and moves into place.
    auto offer = [&](vtkIdType id) {
      const double s = Distance2(id, x);
      if (count < n) {
        entries[count++] = {id, s};
        worst = std::max(worst, s);
        if (count == n) {
          std::sort(entries.begin(), entries.end(),
                    [](const DistanceEntry& a, const DistanceEntry& b) { return a.dist2 < b.dist2; });
          worst = entries[n - 1].dist2;
        }
      } else if (s < worst) {
        int k = n - 1;
        while (k > 0 && entries[k - 1].dist2 > s) {
          entries[k] = entries[k - 1];
          --k;
        }
        entries[k] = {id, s};
        worst = entries[n - 1].dist2;
      }
    };
    BucketBuffer buffer;
    int level = 0;
    for (;; ++level) {
      CollectRingBuckets(h, level, buffer);
      if (buffer.Size() == 0) break;
      ForEachPoint(buffer, offer);
      if (count >= n) {
        ++level;
        break;
      }
    }
    std::sort(entries.begin(), entries.begin() + count,
              [](const DistanceEntry& a, const DistanceEntry& b) { return a.dist2 < b.dist2; });
    if (count == n) {
      // Beyond the rings tested, only buckets nearer than the worst kept point can still matter.
      CollectBoxBuckets(x, std::sqrt(worst), h, level - 1, buffer);
      ForEachPoint(buffer, offer, x, &worst);
    }
    result->SetNumberOfIds(count);
    for (int k = 0; k < count; ++k) result->SetId(k, entries[k].id);
  }

  void FindPointsWithinRadius(double radius, const double x[3], vtkIdList* result) const override {
    result->Reset();
    ForEachWithinRadius(radius, x, [result](vtkIdType id) { result->InsertNextId(id); });
  }

  // Every point at most radius from x, bucket by bucket (k, then j, then i innermost).
  template <typename Visit>
  void ForEachWithinRadius(double radius, const double x[3], Visit&& visit) const {
    const double r2 = radius * radius;
    ForEachBucketOfBox(x, radius, [&](vtkIdType bucket) {
      if (FloatPoints) {
        for (T t = Offsets[bucket]; t < Offsets[bucket + 1]; ++t) {
          const vtkIdType id = Map[t].PtId;
          const float* p = FloatPoints + 3 * id;
          const double dx = p[0] - x[0], dy = p[1] - x[1], dz = p[2] - x[2];
          if (dx * dx + dy * dy + dz * dz <= r2) visit(id);
        }
        return;
      }
      for (T t = Offsets[bucket]; t < Offsets[bucket + 1]; ++t) {
        const vtkIdType id = Map[t].PtId;
        if (Distance2(id, x) <= r2) visit(id);
      }
    });
  }

  // The bucket index ranges [a, b] of the box x +- width, clamped to the grid.
  void BoxBucketRange(const double x[3], double width, int a[3], int b[3]) const {
    const double lo[3] = {x[0] - width, x[1] - width, x[2] - width};
    const double hi[3] = {x[0] + width, x[1] + width, x[2] + width};
    ComputeBucketIndices(lo, a);
    ComputeBucketIndices(hi, b);
  }

  // Every bucket of the box x +- width, k, then j, then i innermost (memory order).
  template <typename Visit>
  void ForEachBucketOfBox(const double x[3], double width, Visit&& visit) const {
    int a[3], b[3];
    BoxBucketRange(x, width, a, b);
    for (int k = a[2]; k <= b[2]; ++k) {
      for (int j = a[1]; j <= b[1]; ++j) {
        for (int i = a[0]; i <= b[0]; ++i) {
          const int ijk[3] = {i, j, k};
          visit(BucketId(ijk));
        }
      }
    }
  }

  vtkIdType FindClosestPointWithinRadius(double radius, const double x[3], double dataLength,
                                         double& dist2) const override {
    dist2 = -1.0;
    const double r2 = radius * radius;
    double best2 = 1.01 * r2;
    vtkIdType best = -1;
    int h[3];
    ComputeBucketIndices(x, h);
    auto offer = [&](vtkIdType id) {
      const double s = Distance2(id, x);
      if (s < best2) {
        best2 = s;
        best = id;
      }
    };
    const vtkIdType home = BucketId(h);
    for (T t = Offsets[home]; t < Offsets[home + 1]; ++t) offer(Map[t].PtId);

    double reach = best2 < r2 ? std::sqrt(best2) : radius;
    double reach2 = best2 < r2 ? best2 : r2;
    if (dataLength != 0.0) {
      const double d = std::sqrt(SquaredDistanceToBox(x, Bounds)) + dataLength;
      if (reach > d) {
        reach = d;
        reach2 = d * d;
      }
    }
    // Boxes that grow in steps towards the search radius, which shrinks as nearer points are met.
    int steps = 0;
    for (int a = 0; a < 3; ++a) {
      const double along = std::min(std::trunc(reach * InverseSpacing[a]), static_cast<double>(Divisions[a] / 2));
      steps = std::max(steps, static_cast<int>(along));
    }
    if (steps == 0) steps = 1;
    int previous[6] = {h[0], h[0], h[1], h[1], h[2], h[2]};
    BucketBuffer buffer;
    while (steps >= 1) {
      const double current = reach;
      CollectNewBoxBuckets(x, reach / steps, previous, buffer);
      for (int n = 0; n < buffer.Size(); ++n) {
        const BucketIndex& b = buffer[n];
        // A point at exactly the radius counts, so a bucket at exactly that distance is searched.
        if (SquaredDistanceToBucket(x, b) > reach2) continue;
        const int ijk[3] = {b.i, b.j, b.k};
        const vtkIdType bucket = BucketId(ijk);
        for (T t = Offsets[bucket]; t < Offsets[bucket + 1]; ++t) {
          const vtkIdType id = Map[t].PtId;
          const double s = Distance2(id, x);
          if (s < best2) {
            best2 = s;
            best = id;
            reach2 = s;
          }
        }
      }
      reach = std::sqrt(reach2);
      if (reach < current && steps > 2) {
        steps = std::max(2, static_cast<int>(steps * reach / current) + 1);
      }
      --steps;
    }
    if (best != -1 && best2 <= r2) {
      dist2 = best2;
      return best;
    }
    return -1;
  }

  void GenerateRepresentation(vtkPolyData* output) const override;
  void BuildMergeMap(double tolerance, vtkIdType* mergeMap) const override;

 private:
  void PointAt(vtkIdType id, double p[3]) const {
    if (FloatPoints) {
      const float* f = FloatPoints + 3 * id;
      p[0] = f[0];
      p[1] = f[1];
      p[2] = f[2];
    } else if (DoublePoints) {
      const double* d = DoublePoints + 3 * id;
      p[0] = d[0];
      p[1] = d[1];
      p[2] = d[2];
    } else {
      DataSet->GetPoint(id, p);
    }
  }

  double Distance2(vtkIdType id, const double x[3]) const {
    double p[3];
    PointAt(id, p);
    return (p[0] - x[0]) * (p[0] - x[0]) + (p[1] - x[1]) * (p[1] - x[1]) + (p[2] - x[2]) * (p[2] - x[2]);
  }

  bool Empty(const BucketIndex& b) const {
    const int ijk[3] = {b.i, b.j, b.k};
    const vtkIdType bucket = BucketId(ijk);
    return Offsets[bucket] == Offsets[bucket + 1];
  }

  double SquaredDistanceToBucket(const double x[3], const BucketIndex& b) const {
    const int ijk[3] = {b.i, b.j, b.k};
    double box[6];
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = Origin[a] + ijk[a] * Spacing[a];
      box[2 * a + 1] = Origin[a] + (ijk[a] + 1) * Spacing[a];
    }
    return SquaredDistanceToBox(x, box);
  }

  // Every point of the listed buckets, in list order and bucket order; with a bound, buckets
  // farther than it are skipped (it may shrink while the points are offered).
  template <typename Offer>
  void ForEachPoint(const BucketBuffer& buffer, Offer&& offer, const double* x = nullptr,
                    const double* bound = nullptr) const {
    for (int n = 0; n < buffer.Size(); ++n) {
      if (bound && SquaredDistanceToBucket(x, buffer[n]) > *bound) continue;
      const int ijk[3] = {buffer[n].i, buffer[n].j, buffer[n].k};
      const vtkIdType bucket = BucketId(ijk);
      for (T t = Offsets[bucket]; t < Offsets[bucket + 1]; ++t) offer(static_cast<vtkIdType>(Map[t].PtId));
    }
  }

  template <typename Dist>
  vtkIdType Closest(const double x[3], Dist&& distance2) const {
    int h[3];
    ComputeBucketIndices(x, h);
    vtkIdType best = -1;
    double best2 = kFar;
    auto offer = [&](vtkIdType id) {
      const double s = distance2(id);
      if (s < best2) {
        best2 = s;
        best = id;
      }
    };
    BucketBuffer buffer;
    int level = 0;
    for (; best == -1; ++level) {
      if (level >= Divisions[0] && level >= Divisions[1] && level >= Divisions[2]) return -1;
      CollectRingBuckets(h, level, buffer);
      ForEachPoint(buffer, offer);
    }
    if (best2 > 0.0) {
      // A nearer point can only lie in the box of the best distance, outside the rings tested.
      CollectBoxBuckets(x, std::sqrt(best2), h, level - 1, buffer);
      ForEachPoint(buffer, offer, x, &best2);
    }
    return best;
  }

  void CollectRingBuckets(const int h[3], int level, BucketBuffer& buffer) const {
    buffer.Clear();
    if (level == 0) {
      buffer.Push(h[0], h[1], h[2]);
      return;
    }
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::max(0, h[a] - level);
      hi[a] = std::min(h[a] + level, Divisions[a] - 1);
    }
    for (int i = lo[0]; i <= hi[0]; ++i) {
      const bool iShell = i == h[0] - level || i == h[0] + level;
      for (int j = lo[1]; j <= hi[1]; ++j) {
        if (iShell || j == h[1] - level || j == h[1] + level) {
          for (int k = lo[2]; k <= hi[2]; ++k) buffer.Push(i, j, k);
        } else {
          if (h[2] - level >= 0) buffer.Push(i, j, h[2] - level);
          if (h[2] + level < Divisions[2]) buffer.Push(i, j, h[2] + level);
        }
      }
    }
  }

  void CollectBoxBuckets(const double x[3], double width, const int h[3], int level, BucketBuffer& buffer) const {
    buffer.Clear();
    int a[3], b[3];
    BoxBucketRange(x, width, a, b);
    for (int i = a[0]; i <= b[0]; ++i) {
      for (int j = a[1]; j <= b[1]; ++j) {
        for (int k = a[2]; k <= b[2]; ++k) {
          if (std::abs(i - h[0]) <= level && std::abs(j - h[1]) <= level && std::abs(k - h[2]) <= level) continue;
          buffer.Push(i, j, k);
        }
      }
    }
  }

  // The non-empty buckets of the box x +- width outside the previous box, which becomes the box.
  void CollectNewBoxBuckets(const double x[3], double width, int previous[6], BucketBuffer& buffer) const {
    buffer.Clear();
    int a[3], b[3];
    BoxBucketRange(x, width, a, b);
    vlVisitNewBoxBuckets(a, b, previous, [&](int i, int j, int k) {
      const BucketIndex candidate{i, j, k};
      if (!Empty(candidate)) buffer.Push(i, j, k);
    });
  }

  std::unique_ptr<LocatorTuple[]> Map;
  std::unique_ptr<T[]> Offsets;
};

template <typename T>
void BucketList<T>::GenerateRepresentation(vtkPolyData* output) const {
  vtkNew<vtkPoints> points;
  points->Allocate(5000, 1000);
  vtkNew<vtkCellArray> faces;
  faces->AllocateEstimate(10000 / 5, 4);
  const double hx = Spacing[0], hy = Spacing[1], hz = Spacing[2];
  auto face = [&](int axis, int i, int j, int k) {
    const double X = Origin[0] + i * hx, Y = Origin[1] + j * hy, Z = Origin[2] + k * hz;
    vtkIdType ids[4];
    double corners[4][3];
    if (axis == 0) {
      const double c[4][3] = {{X, Y, Z}, {X, Y + hy, Z}, {X, Y + hy, Z + hz}, {X, Y, Z + hz}};
      std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
    } else if (axis == 1) {
      const double c[4][3] = {{X, Y, Z}, {X + hx, Y, Z}, {X + hx, Y, Z + hz}, {X, Y, Z + hz}};
      std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
    } else {
      const double c[4][3] = {{X, Y, Z}, {X + hx, Y, Z}, {X + hx, Y + hy, Z}, {X, Y + hy, Z}};
      std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
    }
    for (int n = 0; n < 4; ++n) ids[n] = points->InsertNextPoint(corners[n]);
    faces->InsertNextCell(4, ids);
  };
  auto emptyAt = [&](int i, int j, int k) { return Empty(BucketIndex{i, j, k}); };
  for (int k = 0; k < Divisions[2]; ++k) {
    for (int j = 0; j < Divisions[1]; ++j) {
      for (int i = 0; i < Divisions[0]; ++i) {
        const bool empty = emptyAt(i, j, k);
        // Lower face along x, then the upper boundary faces, then the lower faces along y and z.
        if (i == 0 ? empty : !emptyAt(i - 1, j, k)) face(0, i, j, k);
        if (i == Divisions[0] - 1 && empty) face(0, i + 1, j, k);
        if (j == Divisions[1] - 1 && empty) face(1, i, j + 1, k);
        if (k == Divisions[2] - 1 && empty) face(2, i, j, k + 1);
        if (j == 0 ? empty : !emptyAt(i, j - 1, k)) face(1, i, j, k);
        if (k == 0 ? empty : !emptyAt(i, j, k - 1)) face(2, i, j, k);
      }
    }
  }
  output->SetPoints(points);
  output->SetPolys(faces);
  output->Squeeze();
}

template <typename T>
void BucketList<T>::BuildMergeMap(double tolerance, vtkIdType* mergeMap) const {
  // Filled in parallel: the map is often fresh memory, whose first touch costs more than the write.
  vtkSMPTools::For(0, NumberOfPoints, [mergeMap](vtkIdType begin, vtkIdType end) {
    std::fill(mergeMap + begin, mergeMap + end, vtkIdType(-1));
  });
  if (tolerance <= 0.0) {
    // Equal coordinates always share a bucket, so each bucket is merged on its own and every
    // entry is written by the one thread that owns its bucket.  A group of equal points maps onto
    // its smallest id, not onto the one the bucket's sort happened to put first: that order
    // changes from run to run, and the cleaners number their points by the representatives, so
    // the same mesh came out numbered differently and every later step that visits points in
    // order (a boolean's mend, a smoothing) gave a slightly different result each time.
    const auto mergeBucket = [this, mergeMap](vtkIdType bucket, const auto& equal) {
      const T first = Offsets[bucket], last = Offsets[bucket + 1];
      for (T a = first; a < last; ++a) {
        const vtkIdType id = Map[a].PtId;
        if (mergeMap[id] != -1) continue;
        vtkIdType lead = id;
        for (T b = a + 1; b < last; ++b) {
          const vtkIdType other = Map[b].PtId;
          if (mergeMap[other] == -1 && other < lead && equal(id, other)) lead = other;
        }
        mergeMap[id] = lead;
        for (T b = a + 1; b < last; ++b) {
          const vtkIdType other = Map[b].PtId;
          if (mergeMap[other] == -1 && equal(id, other)) mergeMap[other] = lead;
        }
      }
    };
    if (FloatPoints) {
      // Float coordinates compared as they are stored (equal floats are equal doubles).
      const float* xyz = FloatPoints;
      const auto equal = [xyz](vtkIdType i, vtkIdType j) {
        const float* p = xyz + 3 * i;
        const float* q = xyz + 3 * j;
        return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
      };
      vtkSMPTools::For(0, NumberOfBuckets, [&mergeBucket, &equal](vtkIdType begin, vtkIdType end) {
        for (vtkIdType bucket = begin; bucket < end; ++bucket) mergeBucket(bucket, equal);
      });
      return;
    }
    vtkSMPTools::For(0, NumberOfBuckets, [this, &mergeBucket](vtkIdType begin, vtkIdType end) {
      const auto equal = [this](vtkIdType i, vtkIdType j) {
        double p[3], q[3];
        PointAt(i, p);
        PointAt(j, q);
        return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
      };
      for (vtkIdType bucket = begin; bucket < end; ++bucket) mergeBucket(bucket, equal);
    });
    return;
  }
  // Within a tolerance.  Points at equal coordinates always end with the same entry, so each
  // group of equal points is first reduced to its smallest id, its leader.  The neighbour searches
  // of the leaders, the costly part, run in parallel into a list of each leader's neighbouring
  // leaders of larger id; the claims then run in one pass over those leaders in ascending id
  // order.  The map is thus the one a single thread visiting every point in id order gives,
  // whatever the thread timing: every merged point names a representative of smaller id.
  auto merge = [&](auto zero) {
    using C = decltype(zero);  // the points' own type: equal coordinates compare as stored
    const std::size_t entries = static_cast<std::size_t>(NumberOfPoints);
    // Per bucket its leaders, packed at the start of its own entry range with their coordinates,
    // so the searches read them in sequence.  Left uninitialised (only the packed slots are read)
    // so that their pages are first touched by the threads that fill them.  A point that is not
    // its group's leader keeps its leader's id in the map until the end; a leader keeps -1 there
    // until it is claimed or names itself.
    std::unique_ptr<vtkIdType[]> leaderId(new vtkIdType[entries]);
    std::unique_ptr<C[]> leaderXyz(new C[3 * entries]);
    std::vector<vtkIdType> leaderCount(static_cast<std::size_t>(NumberOfBuckets), 0);
    vtkSMPTools::For(0, NumberOfBuckets, [&](vtkIdType begin, vtkIdType end) {
      struct Entry {
        C xyz[3];
        vtkIdType id;
      };
      std::vector<Entry> local;
      double p[3];
      for (vtkIdType bucket = begin; bucket < end; ++bucket) {
        const T first = Offsets[bucket], last = Offsets[bucket + 1];
        if (first == last) continue;
        local.resize(static_cast<std::size_t>(last - first));
        for (T t = first; t < last; ++t) {
          Entry& e = local[static_cast<std::size_t>(t - first)];
          const vtkIdType id = Map[t].PtId;
          e.id = id;
          if (FloatPoints) {
            for (int c = 0; c < 3; ++c) e.xyz[c] = static_cast<C>(FloatPoints[3 * id + c]);
          } else if (DoublePoints) {
            for (int c = 0; c < 3; ++c) e.xyz[c] = static_cast<C>(DoublePoints[3 * id + c]);
          } else {
            PointAt(id, p);
            for (int c = 0; c < 3; ++c) e.xyz[c] = static_cast<C>(p[c]);
          }
        }
        const std::size_t slot0 = static_cast<std::size_t>(first);
        vtkIdType count = 0;
        auto same = [](const C* f, const C* g) { return f[0] == g[0] && f[1] == g[1] && f[2] == g[2]; };
        if (local.size() <= kGroupScanLimit) {
          // A bucket holds a few points at a few positions: each point is matched against the
          // groups found so far, the group keeping its smallest id as leader.
          for (const Entry& e : local) {
            vtkIdType g = 0;
            while (g < count && !same(leaderXyz.get() + 3 * (slot0 + static_cast<std::size_t>(g)), e.xyz)) ++g;
            const std::size_t slot = slot0 + static_cast<std::size_t>(g);
            if (g == count) {
              leaderId[slot] = e.id;
              std::copy(e.xyz, e.xyz + 3, leaderXyz.get() + 3 * slot);
              ++count;
            } else if (e.id < leaderId[slot]) {
              leaderId[slot] = e.id;
            }
          }
          for (const Entry& e : local) {
            vtkIdType g = 0;
            while (!same(leaderXyz.get() + 3 * (slot0 + static_cast<std::size_t>(g)), e.xyz)) ++g;
            const vtkIdType l = leaderId[slot0 + static_cast<std::size_t>(g)];
            if (l != e.id) mergeMap[e.id] = l;
          }
        } else {
          // Sorted by position, equal points stand side by side: each run is a group.
          std::sort(local.begin(), local.end(), [](const Entry& u, const Entry& v) {
            if (u.xyz[0] != v.xyz[0]) return u.xyz[0] < v.xyz[0];
            if (u.xyz[1] != v.xyz[1]) return u.xyz[1] < v.xyz[1];
            return u.xyz[2] < v.xyz[2];
          });
          for (std::size_t r = 0; r < local.size();) {
            const C* f = local[r].xyz;
            std::size_t runEnd = r + 1;
            vtkIdType smallest = local[r].id;
            for (; runEnd < local.size() && same(f, local[runEnd].xyz); ++runEnd) {
              smallest = std::min(smallest, local[runEnd].id);
            }
            for (std::size_t m = r; m < runEnd; ++m) {
              if (local[m].id != smallest) mergeMap[local[m].id] = smallest;
            }
            const std::size_t slot = slot0 + static_cast<std::size_t>(count);
            leaderId[slot] = smallest;
            std::copy(f, f + 3, leaderXyz.get() + 3 * slot);
            ++count;
            r = runEnd;
          }
        }
        leaderCount[static_cast<std::size_t>(bucket)] = count;
      }
    });
    // One search per leader; each thread keeps the (leader, neighbour) pairs it found.
    const double tolerance2 = tolerance * tolerance;
    vtkSMPThreadLocal<std::vector<std::pair<vtkIdType, vtkIdType>>> found;
    vtkSMPTools::For(0, NumberOfBuckets, [&](vtkIdType begin, vtkIdType end) {
      auto& pairs = found.Local();
      for (vtkIdType home = begin; home < end; ++home) {
        const std::size_t from = static_cast<std::size_t>(Offsets[home]);
        const std::size_t to = from + static_cast<std::size_t>(leaderCount[static_cast<std::size_t>(home)]);
        for (std::size_t n = from; n < to; ++n) {
          const vtkIdType id = leaderId[n];
          const C* c = leaderXyz.get() + 3 * n;
          const double p[3] = {double(c[0]), double(c[1]), double(c[2])};
          ForEachBucketOfBox(p, tolerance, [&](vtkIdType bucket) {
            const std::size_t start = static_cast<std::size_t>(Offsets[bucket]);
            const std::size_t stop = start + static_cast<std::size_t>(leaderCount[static_cast<std::size_t>(bucket)]);
            for (std::size_t m = start; m < stop; ++m) {
              const vtkIdType other = leaderId[m];
              if (other <= id) continue;
              const C* q = leaderXyz.get() + 3 * m;
              const double dx = p[0] - double(q[0]), dy = p[1] - double(q[1]), dz = p[2] - double(q[2]);
              if (dx * dx + dy * dy + dz * dz <= tolerance2) pairs.emplace_back(id, other);
            }
          });
        }
      }
    });
    leaderXyz.reset();
    leaderId.reset();
    // The claims.  A leader in no pair claims nothing and is claimed by nobody: it stays its own
    // representative.  The leaders in pairs are visited in ascending id order, as a single thread
    // visiting every point would visit them.
    std::vector<std::pair<vtkIdType, vtkIdType>> near;
    for (const auto& pairs : found) near.insert(near.end(), pairs.begin(), pairs.end());
    std::sort(near.begin(), near.end());
    std::vector<vtkIdType> involved;
    involved.reserve(2 * near.size());
    for (const auto& pair : near) {
      involved.push_back(pair.first);
      involved.push_back(pair.second);
    }
    std::sort(involved.begin(), involved.end());
    involved.erase(std::unique(involved.begin(), involved.end()), involved.end());
    std::size_t cursor = 0;
    for (const vtkIdType id : involved) {
      while (cursor < near.size() && near[cursor].first < id) ++cursor;
      if (mergeMap[id] != -1) continue;
      mergeMap[id] = id;
      for (; cursor < near.size() && near[cursor].first == id; ++cursor) {
        const vtkIdType other = near[cursor].second;
        if (mergeMap[other] == -1 || mergeMap[other] > id) mergeMap[other] = id;
      }
    }
    // The remaining leaders (the only entries still -1) name themselves; then every other point
    // follows its leader, whose entry is final and names a representative.  A claimed leader
    // already names its representative, which names itself, so only the points that are not
    // leaders change in that pass, and each is read and written by one thread only.
    vtkSMPTools::For(0, NumberOfPoints, [mergeMap](vtkIdType begin, vtkIdType end) {
      for (vtkIdType id = begin; id < end; ++id) {
        if (mergeMap[id] == -1) mergeMap[id] = id;
      }
    });
    vtkSMPTools::For(0, NumberOfPoints, [mergeMap](vtkIdType begin, vtkIdType end) {
      for (vtkIdType id = begin; id < end; ++id) {
        const vtkIdType l = mergeMap[id];
        const vtkIdType r = mergeMap[l];
        if (r != l) mergeMap[id] = r;
      }
    });
  };
  if (FloatPoints) {
    merge(0.0f);
  } else {
    merge(0.0);
  }
}

}  // namespace

vtkBucketList2::vtkBucketList2(vtkDataSet* dataSet, vtkIdType numberOfPoints, const int divisions[3],
                               const double bounds[6], const double spacing[3])
    : NumberOfPoints(numberOfPoints), DataSet(dataSet) {
  for (int a = 0; a < 3; ++a) {
    Divisions[a] = divisions[a];
    Spacing[a] = spacing[a];
    InverseSpacing[a] = 1.0 / spacing[a];
    Origin[a] = bounds[2 * a];
  }
  std::copy(bounds, bounds + 6, Bounds);
  xD = Divisions[0];
  yD = Divisions[1];
  zD = Divisions[2];
  SliceSize = xD * yD;
  NumberOfBuckets = SliceSize * zD;
  if (auto* pointSet = vtkPointSet::SafeDownCast(dataSet)) {
    vtkDataArray* data = pointSet->GetPoints() ? pointSet->GetPoints()->GetData() : nullptr;
    if (auto* f = vtkFloatArray::FastDownCast(data); f && f->GetNumberOfComponents() == 3) {
      FloatPoints = f->GetPointer(0);
    } else if (auto* d = vtkDoubleArray::FastDownCast(data); d && d->GetNumberOfComponents() == 3) {
      DoublePoints = d->GetPointer(0);
    }
  }
}

void vtkBucketList2::ComputeBucketIndices(const double x[3], int ijk[3]) const {
  for (int a = 0; a < 3; ++a) {
    // Clamped in double first: a position far outside (or NaN) lands in a boundary bucket.
    const double c = (x[a] - Origin[a]) * InverseSpacing[a];
    if (!(c > 0.0)) {
      ijk[a] = 0;
    } else if (c >= Divisions[a]) {
      ijk[a] = Divisions[a] - 1;
    } else {
      ijk[a] = static_cast<int>(c);
    }
  }
}

std::unique_ptr<vtkBucketList2> vtkBucketList2::Create(vtkDataSet* dataSet, const int divisions[3],
                                                       const double bounds[6], const double spacing[3],
                                                       bool& largeIds, bool wide) {
  const vtkIdType points = dataSet->GetNumberOfPoints();
  const vtkIdType buckets = static_cast<vtkIdType>(divisions[0]) * divisions[1] * divisions[2];
  constexpr vtkIdType kLimit = std::numeric_limits<std::int32_t>::max();
  largeIds = wide || points >= kLimit || buckets >= kLimit;
  if (largeIds) return std::make_unique<BucketList<vtkTypeInt64>>(dataSet, points, divisions, bounds, spacing);
  return std::make_unique<BucketList<vtkTypeInt32>>(dataSet, points, divisions, bounds, spacing);
}

}  // namespace vl
