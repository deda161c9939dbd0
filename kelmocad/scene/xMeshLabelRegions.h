#pragma once
// The sculpting operations on a region of a mesh label around a picked point, behind the reshape
// tools: collecting the region, refining and simplifying it, smoothing it while pushing or
// pulling it along its mean normal and relaxing it (the global drag is xGlobalReshape, which
// uses them).  Every operation leaves protected points where they are, works in the label's
// local frame on its float points and measures distances in world units.  None marks the mesh
// modified unless said; none pushes an undo record (the tools do).
//
// Operations taking the seed by pointer check it first: the mesh has points, the id lies in
// 0 .. n - 1 and the point is not protected (mask byte 1); otherwise they return at once.

#include <vtkType.h>

#include <cstdint>
#include <vector>

class xMeshLabel;

// The seed checks of the operations that take the seed by pointer.
bool IsUsableRegionSeed(xMeshLabel& label, const vtkIdType* seed);

// The fall-off of the reshape tools: 1 at the seed, 0 at and beyond radius, an S-curve between.
float ReshapeFalloff(float distance, float radius);

// The connected unprotected points within radius (world distance) of the seed, in the order
// reached (seed first).  distances (one per point, may be null) holds the distance for region
// points, -1 for points never reached and -2 for points reached beyond the radius.  A seed of -1
// or a protected seed leaves ids as it was.
void CollectRegion(xMeshLabel& label, vtkIdType seed, double radius, std::vector<vtkIdType>& ids,
                   std::vector<float>* distances);

// The region grown along the surface from the seed by accumulated edge lengths (world units):
// every unprotected point reached with a path length of at most maximum, in the order reached,
// with that length in distances (one per point, -1 elsewhere).  A point's length is fixed when
// it is first accepted: an approximation of the surface distance.  A protected or invalid seed
// leaves ids as it was.
void GrowRegionAlongSurface(xMeshLabel& label, vtkIdType seed, float maximum, std::vector<float>& distances,
                            std::vector<vtkIdType>& ids);

// One label per triangle: 1 in the region (centroid within radius of the seed, no protected
// corner, reached through region triangles), 2 the frontier, -1 never reached.
void ClassifyRegionTriangles(xMeshLabel& label, vtkIdType seed, double radius, std::vector<std::int64_t>& labels);

// Splits once the edges longer than maxEdge (world length) of the region's triangles, with
// shared midpoints; edges between two border points stay, so the border has no T-junctions.
// With a negative radius the region is every triangle without a marked corner (marked in
// pointMask, or without one in the protection mask).  Outer triangles keep their corners; the
// points are renumbered (outer points first) and the protection mask follows.
void RefineRegion(xMeshLabel& label, vtkIdType* seed, double radius, double maxEdge,
                  const std::vector<std::uint8_t>* pointMask);

// Decimates the region by a tenth with its border locked, and stitches it back.
void SimplifyRegion(xMeshLabel& label, vtkIdType* seed, double radius);

// Smooths the region and moves it along its mean normal by amount (negative pushes inwards).
// With changeResolution the region is refined instead.  Marks the mesh modified.
void PushPullRegion(xMeshLabel& label, vtkIdType* seed, double radius, double amount, bool changeResolution);

// Relaxes the region towards its rings (outwardOnly: only where that moves a point along its
// normal's side), or with changeResolution simplifies or refines it.  Marks the mesh modified.
void RelaxRegion(xMeshLabel& label, vtkIdType* seed, double radius, double strength, int iterations,
                 bool outwardOnly, bool simplify, bool changeResolution);
