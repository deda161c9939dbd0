#include "xTriangleBVH.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <limits>
#include <memory>
#include <thread>

namespace {

constexpr float kBig = 3.4028235e38f;
constexpr float kFloatEpsilon = 1.1920929e-7f;
// Two units in the last place above 1: widens a box's exit so that a ray grazing a face still
// enters it despite rounding.
constexpr float kExitWidening = 1.0f + 2.0f / 8388608.0f;
constexpr unsigned kStackSize = 512;
// Marks a leaf in TraceNode::Info; the rest is its triangle count.
constexpr std::uint32_t kLeafBit = 0x80000000u;
// Bins per axis at most; more are clamped to it.
constexpr unsigned kMaxBins = 256;
// Ranges at least this long get worker threads for their box and binning passes at the top
// levels.  Below it a pass over the staged data takes a few milliseconds, less than starting and
// joining the threads costs.
constexpr std::uint32_t kParallelPassMinimum = 1u << 20;
// The sides of a branch in the top levels, and in the top two levels of every subtree job, are
// built on two threads when each holds at least this many triangles: more threads than jobs keep
// every core busy to the end, and the tree and its layout stay those of one thread.
constexpr std::uint32_t kForkMinimum = 2048;
constexpr unsigned kJobForkLevels = 2;

unsigned WorkerCount() {
  const unsigned reported = std::thread::hardware_concurrency();
  return std::clamp(reported, 1u, 256u);
}

const float* PointAt(const xTriangleSource& source, std::uint32_t v) {
  return reinterpret_cast<const float*>(reinterpret_cast<const char*>(source.Points) +
                                        static_cast<std::size_t>(v) * source.Stride);
}

float SurfaceArea(const float mn[3], const float mx[3]) {
  const float dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
  return 2.0f * (dx * dy + dy * dz + dz * dx);
}

// Runs body(t, first, end) for count shares of [first, end) on plain threads, the last share
// running to the end.
template <typename Body>
void ForShares(unsigned count, std::uint32_t first, std::uint32_t end, Body body) {
  const std::uint32_t length = end - first;
  const std::uint32_t share = length / count;
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (unsigned t = 0; t < count; ++t) {
    const std::uint32_t b = first + t * share;
    const std::uint32_t e = t + 1 == count ? end : b + share;
    threads.emplace_back(body, t, b, e);
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace

xTriangleBVH::Box xTriangleBVH::TriangleBox(std::uint32_t triangle) const {
  if (Options.CacheTriangleBoxes) return TriangleBoxes[triangle];
  Box box;
  const std::uint32_t* t = Source.Triangles + 3 * static_cast<std::size_t>(triangle);
  const float* p0 = PointAt(Source, t[0]);
  const float* p1 = PointAt(Source, t[1]);
  const float* p2 = PointAt(Source, t[2]);
  for (int a = 0; a < 3; ++a) {
    box.Min[a] = std::min({p0[a], p1[a], p2[a]});
    box.Max[a] = std::max({p0[a], p1[a], p2[a]});
  }
  return box;
}

xTriangleBVH::Box xTriangleBVH::RangeBox(std::uint32_t first, std::uint32_t end) const {
  Box box{{kBig, kBig, kBig}, {-kBig, -kBig, -kBig}};
  for (std::uint32_t i = first; i < end; ++i) {
    const Box& t = Work[i].box;
    for (int a = 0; a < 3; ++a) {
      box.Min[a] = std::min(box.Min[a], t.Min[a]);
      box.Max[a] = std::max(box.Max[a], t.Max[a]);
    }
  }
  return box;
}

xTriangleBVH::Box xTriangleBVH::RangeBoxParallel(std::uint32_t first, std::uint32_t end) const {
  const unsigned count = std::max(1u, std::min(end - first, WorkerCount()));
  std::vector<Box> shares(count);
  ForShares(count, first, end, [&](unsigned t, std::uint32_t b, std::uint32_t e) {
    shares[t] = RangeBox(b, e);
  });
  Box box{{kBig, kBig, kBig}, {-kBig, -kBig, -kBig}};
  for (const Box& s : shares) {
    for (int a = 0; a < 3; ++a) {
      box.Min[a] = std::min(box.Min[a], s.Min[a]);
      box.Max[a] = std::max(box.Max[a], s.Max[a]);
    }
  }
  return box;
}

void xTriangleBVH::BestSplits(const Box& box, std::uint32_t first, std::uint32_t end,
                              float positions[3], float costs[3], bool parallel) const {
  const unsigned bins = std::clamp(Options.BinCount, 2u, kMaxBins);
  const std::uint32_t count = end - first;
  float extent[3], scale[3];
  for (int a = 0; a < 3; ++a) {
    extent[a] = box.Max[a] - box.Min[a];
    scale[a] = extent[a] > 0.0f ? static_cast<float>(bins) / extent[a] : 0.0f;
  }
  // Per axis the count of triangle box minima and maxima per bin.
  struct Histograms {
    std::uint32_t min[3][kMaxBins];
    std::uint32_t max[3][kMaxBins];
  };
  const auto fill = [&](Histograms& h, std::uint32_t b, std::uint32_t e) {
    for (int a = 0; a < 3; ++a) {
      std::fill(h.min[a], h.min[a] + bins, 0u);
      std::fill(h.max[a], h.max[a] + bins, 0u);
    }
    for (std::uint32_t i = b; i < e; ++i) {
      const Box& t = Work[i].box;
      for (int a = 0; a < 3; ++a) {
        const int lo = static_cast<int>((t.Min[a] - box.Min[a]) * scale[a]);
        const int hi = static_cast<int>((t.Max[a] - box.Min[a]) * scale[a]);
        ++h.min[a][std::clamp(lo, 0, static_cast<int>(bins) - 1)];
        ++h.max[a][std::clamp(hi, 0, static_cast<int>(bins) - 1)];
      }
    }
  };
  Histograms h;
  const unsigned shares =
      parallel && count >= kParallelPassMinimum ? std::max(1u, std::min(count, WorkerCount())) : 1u;
  if (shares == 1) {
    fill(h, first, end);
  } else {
    // Counts add up exactly, so the shares' sum is the serial histogram.
    std::vector<Histograms> partial(shares);
    ForShares(shares, first, end, [&](unsigned t, std::uint32_t b, std::uint32_t e) {
      fill(partial[t], b, e);
    });
    h = partial[0];  // only the first `bins` entries of each row are read
    for (unsigned t = 1; t < shares; ++t) {
      for (int a = 0; a < 3; ++a) {
        for (unsigned i = 0; i < bins; ++i) {
          h.min[a][i] += partial[t].min[a][i];
          h.max[a][i] += partial[t].max[a][i];
        }
      }
    }
  }
  const float area = SurfaceArea(box.Min, box.Max);
  const float invArea = area > kFloatEpsilon ? 1.0f / area : 0.0f;
  const float tb = Options.BoxCostWeight;
  const float weight = 1.0f - tb;
  const float binsF = static_cast<float>(bins);
  // Candidate costs four at a time.  Every lane repeats the scalar operations in their order
  // (lane-wise IEEE arithmetic, no contraction), so the costs, and with them the chosen splits,
  // are exactly those of one candidate at a time.
  using Lanes = float __attribute__((vector_size(16)));
  const unsigned candidates = bins - 1;
  for (int a = 0; a < 3; ++a) {
    alignas(16) float leftCounts[kMaxBins], rightCounts[kMaxBins], cost[kMaxBins];
    std::uint32_t left = 0, rightGone = 0;
    for (unsigned i = 0; i < candidates; ++i) {
      left += h.min[a][i];
      rightGone += h.max[a][i];
      leftCounts[i] = static_cast<float>(left);
      rightCounts[i] = static_cast<float>(count - rightGone);
    }
    for (unsigned i = candidates; i % 4 != 0; ++i) leftCounts[i] = rightCounts[i] = 0.0f;
    const int b1 = (a + 1) % 3, b2 = (a + 2) % 3;
    const float lo = box.Min[a], hi = box.Max[a], e = extent[a];
    const float o1 = extent[b1], o2 = extent[b2];
    for (unsigned i = 0; i < candidates; i += 4) {
      const Lanes index = {static_cast<float>(i + 1), static_cast<float>(i + 2),
                           static_cast<float>(i + 3), static_cast<float>(i + 4)};
      const Lanes candidate = lo + index * e / binsF;
      const Lanes alongLeft = candidate - lo;
      const Lanes alongRight = hi - candidate;
      Lanes leftN, rightN;
      std::memcpy(&leftN, leftCounts + i, sizeof leftN);
      std::memcpy(&rightN, rightCounts + i, sizeof rightN);
      // S(box) with the extent along a replaced, in SurfaceArea's order of operations
      // (dx*dy + dy*dz + dz*dx).
      const auto area = [&](const Lanes& along) {
        if (a == 0) return 2.0f * (along * o1 + o1 * o2 + o2 * along);
        if (a == 1) return 2.0f * (o2 * along + along * o1 + o1 * o2);
        return 2.0f * (o1 * o2 + o2 * along + along * o1);
      };
      const Lanes c = 2.0f * tb + area(alongLeft) * invArea * leftN * weight +
                      area(alongRight) * invArea * rightN * weight;
      std::memcpy(cost + i, &c, sizeof c);
    }
    // The first candidate of the strictly lowest cost: the lowest cost four lanes at a time
    // (padding lanes cost kBig and never win; a NaN never replaces), then its first position.
    for (unsigned i = candidates; i % 4 != 0; ++i) cost[i] = kBig;
    Lanes lowest = {kBig, kBig, kBig, kBig};
    for (unsigned i = 0; i < candidates; i += 4) {
      Lanes c;
      std::memcpy(&c, cost + i, sizeof c);
      lowest = c < lowest ? c : lowest;
    }
    float bestCost = kBig;
    for (int l = 0; l < 4; ++l) bestCost = lowest[l] < bestCost ? lowest[l] : bestCost;
    float bestPosition = box.Min[a] + extent[a] / binsF;
    if (bestCost < kBig) {
      unsigned i = 0;
      while (!(cost[i] == bestCost)) ++i;
      bestPosition = box.Min[a] + static_cast<float>(i + 1) * extent[a] / binsF;
    }
    positions[a] = bestPosition;
    costs[a] = bestCost;
  }
}

std::uint32_t xTriangleBVH::Partition(std::uint32_t first, std::uint32_t end, int axis,
                                      float position) {
  const float limit = 3.0f * position;
  const auto goesLeft = [&](std::uint32_t i) { return Work[i].sum[axis] < limit; };
  // Two-sided from both ends; the staged data moves with the order.
  std::uint32_t i = first, j = end;
  while (true) {
    while (i < j && goesLeft(i)) ++i;
    while (i < j && !goesLeft(j - 1)) --j;
    if (i >= j) break;
    std::swap(Order[i], Order[j - 1]);
    std::swap(Work[i], Work[j - 1]);
    ++i;
    --j;
  }
  return i;
}

namespace {

// Appends a subtree that was built into an array of its own, root first, to nodes: its child
// and placeholder indices counted from its root move by the index its root gets.
void AppendSubtree(std::vector<xBVHTreeNode>& nodes, std::vector<xTriangleBVH::SubtreeJob>& jobs,
                   const std::vector<xBVHTreeNode>& subtree,
                   const std::vector<xTriangleBVH::SubtreeJob>& subtreeJobs) {
  const auto base = static_cast<std::uint32_t>(nodes.size());
  for (xBVHTreeNode node : subtree) {
    if (node.Kind == 0) {
      node.Data[0] += base;
      node.Data[1] += base;
    }
    nodes.push_back(node);
  }
  for (xTriangleBVH::SubtreeJob job : subtreeJobs) {
    job.Placeholder += base;
    jobs.push_back(job);
  }
}

}  // namespace

std::uint32_t xTriangleBVH::BuildRange(std::vector<xBVHTreeNode>& nodes,
                                       std::vector<SubtreeJob>& jobs, std::uint32_t first,
                                       std::uint32_t end, unsigned depth, bool shallowParallel,
                                       unsigned forkLevels) {
  const auto index = static_cast<std::uint32_t>(nodes.size());
  const Box box = shallowParallel && end - first >= kParallelPassMinimum ? RangeBoxParallel(first, end)
                                                                         : RangeBox(first, end);
  xBVHTreeNode node{};
  std::copy(box.Min, box.Min + 3, node.BoxMin);
  std::copy(box.Max, box.Max + 3, node.BoxMax);
  if (end - first <= Options.LeafSize || depth >= Options.MaxDepth) {
    node.Kind = 1;
    node.Axis = 0;
    node.Data[0] = end - first;
    node.Data[1] = first;
    nodes.push_back(node);
    return index;
  }
  if (shallowParallel && depth >= Options.ParallelSplitDepth) {
    node.Kind = -1;
    node.Axis = -1;
    nodes.push_back(node);
    jobs.push_back({first, end, index});
    return index;
  }

  float positions[3], costs[3];
  BestSplits(box, first, end, positions, costs, shallowParallel);
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (costs[a] < costs[axis]) axis = a;
  }
  std::uint32_t mid = first;
  int triedAxis = axis;
  bool accepted = false;
  for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
    triedAxis = (axis + attempt) % 3;
    mid = Partition(first, end, triedAxis, positions[triedAxis]);
    accepted = mid != first && mid != end;
  }
  if (!accepted) mid = first + (end - first) / 2;

  node.Kind = 0;
  node.Axis = triedAxis;
  nodes.push_back(node);
  if (forkLevels == 0 || mid - first < kForkMinimum || end - mid < kForkMinimum) {
    const std::uint32_t left = BuildRange(nodes, jobs, first, mid, depth + 1, shallowParallel, 0);
    const std::uint32_t right = BuildRange(nodes, jobs, mid, end, depth + 1, shallowParallel, 0);
    nodes[index].Data[0] = left;
    nodes[index].Data[1] = right;
    return index;
  }
  // The two sides own disjoint ranges of the order: the left one is built on a thread of its
  // own, and both are then laid out as the one-thread build lays them out, left after the
  // branch and right after left.
  std::vector<xBVHTreeNode> leftNodes, rightNodes;
  std::vector<SubtreeJob> leftJobs, rightJobs;
  std::thread leftThread([&] {
    BuildRange(leftNodes, leftJobs, first, mid, depth + 1, shallowParallel, forkLevels - 1);
  });
  BuildRange(rightNodes, rightJobs, mid, end, depth + 1, shallowParallel, forkLevels - 1);
  leftThread.join();
  nodes[index].Data[0] = static_cast<std::uint32_t>(nodes.size());
  AppendSubtree(nodes, jobs, leftNodes, leftJobs);
  nodes[index].Data[1] = static_cast<std::uint32_t>(nodes.size());
  AppendSubtree(nodes, jobs, rightNodes, rightJobs);
  return index;
}

bool xTriangleBVH::Build(std::uint32_t triangleCount, const xTriangleSource& source,
                         const xBVHOptions& options) {
  Nodes.clear();
  Jobs.clear();
  TriangleBoxes.clear();
  Order.clear();
  Corners.reset();
  Packed.reset();
  Source = source;
  Options = options;
  Options.LeafSize = std::max(1u, Options.LeafSize);
  if (triangleCount == 0 || !source.Points || !source.Triangles) return false;

  if (Options.CacheTriangleBoxes) {
    TriangleBoxes.resize(triangleCount);
    Options.CacheTriangleBoxes = false;  // TriangleBox computes while the cache fills
    for (std::uint32_t i = 0; i < triangleCount; ++i) TriangleBoxes[i] = TriangleBox(i);
    Options.CacheTriangleBoxes = true;
  }
  // The triangle order 0 .. n-1 and, in the same threads, each position's box and coordinate
  // sums, staged in order so that the passes read memory in sequence; released after the build.
  Order.resize(triangleCount);
  // Both left uninitialised: every entry is written before it is read, the pages on the
  // threads that write them.
  Work.reset(new Staged[triangleCount]);
  Corners.reset(new float[9 * static_cast<std::size_t>(triangleCount)]);
  ForShares(std::min(triangleCount, WorkerCount()), 0, triangleCount,
            [this](unsigned, std::uint32_t b, std::uint32_t e) {
              for (std::uint32_t i = b; i < e; ++i) {
                Order[i] = i;
                Work[i].box = TriangleBox(i);
                const std::uint32_t* t = Source.Triangles + 3 * static_cast<std::size_t>(i);
                const float* p0 = PointAt(Source, t[0]);
                const float* p1 = PointAt(Source, t[1]);
                const float* p2 = PointAt(Source, t[2]);
                for (int a = 0; a < 3; ++a) Work[i].sum[a] = p0[a] + p1[a] + p2[a];
              }
            });
  struct ReleaseWork {
    std::unique_ptr<Staged[]>& work;
    ~ReleaseWork() { work.reset(); }
  } release{Work};

  if (triangleCount <= Options.ParallelBuildThreshold) {
    BuildRange(Nodes, Jobs, 0, triangleCount, 0, false, 0);
    CopyCorners(0, triangleCount);
    Pack();
    return true;
  }

  BuildRange(Nodes, Jobs, 0, triangleCount, 0, true, Options.ParallelSplitDepth);
  // The positions of a job are final once its subtree stands, so its worker copies their corners;
  // those of the leaves of the top levels are copied here.
  for (const xBVHTreeNode& node : Nodes) {
    if (node.Kind == 1) CopyCorners(node.Data[1], node.Data[1] + node.Data[0]);
  }
  std::vector<std::vector<xBVHTreeNode>> jobNodes(Jobs.size());
  std::atomic<std::size_t> next{0};
  const unsigned workers = std::min(static_cast<unsigned>(Jobs.size()), WorkerCount());
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      std::vector<SubtreeJob> unused;
      for (std::size_t j = next++; j < Jobs.size(); j = next++) {
        // At most two nodes per triangle; reserving touches no memory.
        jobNodes[j].reserve(2 * static_cast<std::size_t>(Jobs[j].End - Jobs[j].First));
        BuildRange(jobNodes[j], unused, Jobs[j].First, Jobs[j].End, Options.ParallelSplitDepth,
                   false, kJobForkLevels);
        CopyCorners(Jobs[j].First, Jobs[j].End);
      }
    });
  }
  for (auto& thread : threads) thread.join();

  std::size_t total = Nodes.size();
  for (const auto& local : jobNodes) total += local.size() - 1;
  Nodes.reserve(total);
  for (std::size_t j = 0; j < Jobs.size(); ++j) {
    std::vector<xBVHTreeNode>& local = jobNodes[j];
    const auto base = static_cast<std::uint32_t>(Nodes.size());
    for (xBVHTreeNode& node : local) {
      if (node.Kind == 0) {
        node.Data[0] += base - 1;
        node.Data[1] += base - 1;
      }
    }
    Nodes[Jobs[j].Placeholder] = local.front();
    Nodes.insert(Nodes.end(), local.begin() + 1, local.end());
  }
  Jobs.clear();
  Pack();
  return true;
}

void xTriangleBVH::Pack() {
  // Root at 0, slot 1 unused, then sibling pairs at even slots: with the array on a 64-byte
  // boundary every pair fills one cache line.  Depth first, near the one-thread order.
  const std::size_t slotCount = Nodes.size() + 1;
  Packed.reset(static_cast<TraceNode*>(
      std::aligned_alloc(64, (slotCount * sizeof(TraceNode) + 63) / 64 * 64)));
  if (!Packed) throw std::bad_alloc();
  TraceNode* packed = Packed.get();
  std::memset(packed + 1, 0, sizeof(TraceNode));
  std::uint32_t next = 2;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;  // node, its slot
  pending.emplace_back(0u, 0u);
  while (!pending.empty()) {
    const auto [index, slot] = pending.back();
    pending.pop_back();
    const xBVHTreeNode& node = Nodes[index];
    TraceNode& out = packed[slot];
    std::copy(node.BoxMin, node.BoxMin + 3, out.Min);
    std::copy(node.BoxMax, node.BoxMax + 3, out.Max);
    if (node.Kind == 1) {
      out.Index = node.Data[1];
      out.Info = kLeafBit | node.Data[0];
      continue;
    }
    out.Index = next;
    out.Info = static_cast<std::uint32_t>(node.Axis);
    pending.emplace_back(node.Data[1], next + 1);
    pending.emplace_back(node.Data[0], next);
    next += 2;
  }
}

void xTriangleBVH::CopyCorners(std::uint32_t first, std::uint32_t end) {
  for (std::uint32_t i = first; i < end; ++i) {
    const std::uint32_t* t = Source.Triangles + 3 * static_cast<std::size_t>(Order[i]);
    float* out = Corners.get() + 9 * static_cast<std::size_t>(i);
    for (int k = 0; k < 3; ++k) std::copy(PointAt(Source, t[k]), PointAt(Source, t[k]) + 3, out + 3 * k);
  }
}

bool xTriangleBVH::Trace(const xRayQuery& ray, const xTriangleSource& source, xRayHit& hit,
                         const xTraceFilter& filter) const {
  if (Nodes.empty()) return false;
  const float* dir = ray.Direction;
  const float* org = ray.Origin;

  int kz = 0;
  for (int a = 1; a < 3; ++a) {
    if (std::fabs(dir[a]) > std::fabs(dir[kz])) kz = a;
  }
  int kx = (kz + 1) % 3;
  int ky = (kx + 1) % 3;
  if (dir[kz] < 0.0f) std::swap(kx, ky);
  const float sx = dir[kx] / dir[kz];
  const float sy = dir[ky] / dir[kz];
  const float sz = 1.0f / dir[kz];
  float inv[3];
  bool negative[3];
  for (int a = 0; a < 3; ++a) {
    negative[a] = dir[a] < 0.0f;
    inv[a] = std::fabs(dir[a]) < kFloatEpsilon
                 ? (negative[a] ? -std::numeric_limits<float>::infinity()
                                : std::numeric_limits<float>::infinity())
                 : 1.0f / dir[a];
  }

  float best = ray.MaxT;
  std::uint32_t bestTriangle = 0xffffffffu;
  float bestU = 0.0f, bestV = 0.0f;

  // The corners staged in leaf order at the build serve a trace over the build's own arrays;
  // another source is read through its index list.
  const bool staged = source.Points == Source.Points && source.Triangles == Source.Triangles &&
                      source.Stride == Source.Stride && Corners;
  const auto testTriangle = [&](std::uint32_t position) {
    const std::uint32_t triangle = Order[position];
    if (triangle < filter.PrimitiveRange[0] || triangle >= filter.PrimitiveRange[1] ||
        triangle == filter.SkipPrimitive) {
      return;
    }
    const float *pa, *pb, *pc;
    if (staged) {
      pa = Corners.get() + 9 * static_cast<std::size_t>(position);
      pb = pa + 3;
      pc = pa + 6;
    } else {
      const std::uint32_t* t = source.Triangles + 3 * static_cast<std::size_t>(triangle);
      pa = PointAt(source, t[0]);
      pb = PointAt(source, t[1]);
      pc = PointAt(source, t[2]);
    }
    const float a[3] = {pa[0] - org[0], pa[1] - org[1], pa[2] - org[2]};
    const float b[3] = {pb[0] - org[0], pb[1] - org[1], pb[2] - org[2]};
    const float c[3] = {pc[0] - org[0], pc[1] - org[1], pc[2] - org[2]};
    const float ax = a[kx] - sx * a[kz], ay = a[ky] - sy * a[kz];
    const float bx = b[kx] - sx * b[kz], by = b[ky] - sy * b[kz];
    const float cx = c[kx] - sx * c[kz], cy = c[ky] - sy * c[kz];
    float e0 = cx * by - cy * bx;
    float e1 = ax * cy - ay * cx;
    float e2 = bx * ay - by * ax;
    if (e0 == 0.0f || e1 == 0.0f || e2 == 0.0f) {
      // An exact zero may be a rounding artefact on an edge: decide it in double.
      const double dax = ax, day = ay, dbx = bx, dby = by, dcx = cx, dcy = cy;
      e0 = static_cast<float>(dcx * dby - dcy * dbx);
      e1 = static_cast<float>(dax * dcy - day * dcx);
      e2 = static_cast<float>(dbx * day - dby * dax);
    }
    if (filter.CullBackFaces) {
      if (e0 < 0.0f || e1 < 0.0f || e2 < 0.0f) return;
    } else if ((e0 < 0.0f || e1 < 0.0f || e2 < 0.0f) && (e0 > 0.0f || e1 > 0.0f || e2 > 0.0f)) {
      return;
    }
    const float det = e0 + e1 + e2;
    if (det == 0.0f) return;
    const float tHit = (e0 * sz * a[kz] + e1 * sz * b[kz] + e2 * sz * c[kz]) / det;
    if (tHit > best || tHit < ray.MinT) return;
    best = tHit;
    bestTriangle = triangle;
    bestU = e1 / det;
    bestV = e2 / det;
  };

  std::uint32_t stack[kStackSize];
  unsigned top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const TraceNode& node = Packed.get()[stack[--top]];
    float entry = ray.MinT, exit = best;
    for (int a = 0; a < 3; ++a) {
      const float nearFace = negative[a] ? node.Max[a] : node.Min[a];
      const float farFace = negative[a] ? node.Min[a] : node.Max[a];
      // The comparisons drop the NaN of 0 * infinity (a ray in a box face parallel to it).
      const float tNear = (nearFace - org[a]) * inv[a];
      const float tFar = (farFace - org[a]) * inv[a] * kExitWidening;
      entry = tNear > entry ? tNear : entry;
      exit = tFar < exit ? tFar : exit;
    }
    if (!(entry <= exit)) continue;
    if (node.Info & kLeafBit) {
      const std::uint32_t count = node.Info & ~kLeafBit;
      for (std::uint32_t i = 0; i < count; ++i) testTriangle(node.Index + i);
      continue;
    }
    if (top + 2 > kStackSize) continue;  // deeper than any tree this builds
    // The children share one cache line: fetch it while the near one is popped.
    __builtin_prefetch(Packed.get() + node.Index);
    const bool leftNear = !(dir[node.Info] < 0.0f);
    stack[top++] = leftNear ? node.Index + 1 : node.Index;
    stack[top++] = leftNear ? node.Index : node.Index + 1;
  }
  if (!(best < ray.MaxT)) return false;
  hit.T = best;
  hit.U = bestU;
  hit.V = bestV;
  hit.Primitive = bestTriangle;
  return true;
}
