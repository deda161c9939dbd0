#pragma once
// xTriangleBVH: a bounding volume hierarchy over the triangles of a flat float point array and a
// flat index list, with a closest-hit ray query inside a distance range.
//
// The build uses the binned surface-area heuristic.  Above ParallelBuildThreshold triangles the
// top ParallelSplitDepth levels are split on the calling thread and the subtrees below them are
// built on plain worker threads, then merged in job order, so the tree does not depend on thread
// timing.  The ray test is the watertight one of Woop, Benthin and Wald (2013): a ray through a
// shared edge or vertex hits one of the triangles there, never none.
//
// The hierarchy keeps pointers into the caller's arrays, and a copy of each triangle's corners in
// leaf order, so that a leaf reads its triangles from one place; a Trace over the build's own
// arrays reads that copy.  The source must outlive Build and every Trace, and keep its points.  Trace only reads and may run on several threads at once.
//
// @sa xCutOffsetProgress, which traces the steps of its flood through one of these.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct xTriangleSource {
  const float* Points = nullptr;        // x, y, z of point v at byte offset v * Stride
  const std::uint32_t* Triangles = nullptr;  // three point indices per triangle
  unsigned Stride = 12;
};

struct xBVHOptions {
  float BoxCostWeight = 0.2f;  // weight of a box test in the split cost; a triangle test 1 - it
  unsigned LeafSize = 4;
  unsigned MaxDepth = 256;
  unsigned BinCount = 64;  // at most 256
  unsigned ParallelSplitDepth = 4;
  unsigned ParallelBuildThreshold = 8192;
  bool CacheTriangleBoxes = false;
};

struct xBVHTreeNode {
  float BoxMin[3];
  float BoxMax[3];
  std::int32_t Kind;  // 0 branch, 1 leaf, -1 placeholder during a parallel build
  std::int32_t Axis;  // split axis of a branch
  // Branch: left and right child.  Leaf: triangle count and first position in the order.
  std::uint32_t Data[2];
};

struct xRayQuery {
  float Origin[3];
  float Direction[3];
  float MinT = 0.0f;
  float MaxT = 3.4028235e38f;
};

struct xRayHit {
  float T = 0.0f;
  float U = 0.0f;  // barycentric weight of the triangle's second point
  float V = 0.0f;  // and of its third
  std::uint32_t Primitive = 0xffffffffu;
};

struct xTraceFilter {
  std::uint32_t PrimitiveRange[2] = {0u, 2147483647u};  // admitted: first <= index < second
  std::uint32_t SkipPrimitive = 0xffffffffu;            // all bits set: skip none
  bool CullBackFaces = false;
};

class xTriangleBVH {
 public:
  // Discards a previous tree.  Zero triangles (or a source without arrays) build nothing and
  // give false.
  bool Build(std::uint32_t triangleCount, const xTriangleSource& source,
             const xBVHOptions& options = xBVHOptions());

  // The closest admitted triangle hit with MinT <= T < MaxT; false (hit untouched) when there is
  // none or the tree is empty.
  bool Trace(const xRayQuery& ray, const xTriangleSource& source, xRayHit& hit,
             const xTraceFilter& filter = xTraceFilter()) const;

  bool Empty() const { return Nodes.empty(); }
  const std::vector<xBVHTreeNode>& GetNodes() const { return Nodes; }
  const std::vector<std::uint32_t>& GetTriangleOrder() const { return Order; }

 public:
  // A subtree of the parallel build: its range of the order and the placeholder node it replaces.
  struct SubtreeJob {
    std::uint32_t First;
    std::uint32_t End;
    std::uint32_t Placeholder;
  };

 private:
  struct Box {
    float Min[3];
    float Max[3];
  };
  Box TriangleBox(std::uint32_t triangle) const;
  Box RangeBox(std::uint32_t first, std::uint32_t end) const;
  Box RangeBoxParallel(std::uint32_t first, std::uint32_t end) const;
  // Appends the node for [first, end) and its subtree to nodes, and the subtree jobs of a
  // shallow build to jobs; returns the node's index.  The first forkLevels levels build a
  // branch's left side on a thread of their own.
  std::uint32_t BuildRange(std::vector<xBVHTreeNode>& nodes, std::vector<SubtreeJob>& jobs,
                           std::uint32_t first, std::uint32_t end, unsigned depth,
                           bool shallowParallel, unsigned forkLevels);
  void BestSplits(const Box& box, std::uint32_t first, std::uint32_t end, float positions[3],
                  float costs[3], bool parallel) const;
  std::uint32_t Partition(std::uint32_t first, std::uint32_t end, int axis, float position);
  // Copies the corners of the triangles at positions [first, end) of the order into Corners.
  void CopyCorners(std::uint32_t first, std::uint32_t end);

  xTriangleSource Source;
  xBVHOptions Options;
  std::vector<xBVHTreeNode> Nodes;
  std::vector<std::uint32_t> Order;
  std::vector<Box> TriangleBoxes;
  // The tree as Trace walks it: 32 bytes a node, the two children of a branch side by side.
  // Index: first child of a branch (the left one), first position of a leaf; Info: a branch's
  // split axis, or the leaf bit and the triangle count.
  struct TraceNode {
    float Min[3];
    std::uint32_t Index;
    float Max[3];
    std::uint32_t Info;
  };
  struct FreeTraceNodes {
    void operator()(TraceNode* nodes) const { std::free(nodes); }
  };
  std::unique_ptr<TraceNode, FreeTraceNodes> Packed;
  // Lays Nodes out into Packed.
  void Pack();
  std::unique_ptr<float[]> Corners;  // x, y, z of the three corners per position of the order
  // Build scratch: per position of the order, the triangle's box and its coordinate sums.
  struct Staged {
    Box box;
    float sum[3];
  };
  std::unique_ptr<Staged[]> Work;
  std::vector<SubtreeJob> Jobs;
};
