#pragma once
// Raw access to a toolkit mesh and the whole-mesh chores built on it.
//
// Toolkit meshes keep their points as contiguous floats (x, y, z per point), their polygons as
// triangles and their normals as unnamed three-component float arrays designated NORMALS.  The
// getters hand out raw pointers for tight loops; writing through them changes no modification
// time, so a writer marks the points (or the mesh) modified afterwards.  Triangle i occupies
// entries 3i .. 3i+2 of the polys connectivity (see xTriangleCells).

#include <vtkType.h>

#include <cstdint>
#include <vector>

class vtkCellArray;
class vtkHomogeneousTransform;
class vtkPolyData;

float* GetPointsPointer(vtkPolyData* mesh);
// The flat polys connectivity, three ids per triangle; null when the mesh has no polys.  It
// switches 32-bit storage to 64 bits in place (xTriangleCells::ForWriting): the call of the
// mesh's owner, never on a mesh other threads read at the time (they read through xTriangleCells).
vtkIdType* GetPolysPointer(vtkPolyData* mesh);
float* GetPointNormalsPointer(vtkPolyData* mesh);
float* GetCellNormalsPointer(vtkPolyData* mesh);

bool HasPointsAndPolys(vtkPolyData* mesh);
bool HasPointAndCellNormals(vtkPolyData* mesh);

// Zero points, empty polys and lines, no attribute arrays.  A frozen xPolyData stays frozen.
void ClearMesh(vtkPolyData* mesh);
// No cells; points stay; every attribute array keeps its name but holds zero tuples; normals go.
void ResetMesh(vtkPolyData* mesh);
// ResetMesh without touching the cells.
void ResetMeshAttributes(vtkPolyData* mesh);
void RemoveMeshNormals(vtkPolyData* mesh);

// (a, b, c) becomes (c, b, a) for every triangle; normals are left for the caller to recompute.
void FlipTriangles(vtkPolyData* mesh);
// The area-weighted sum of the triangle normals along direction: the sense a surface faces
// (0 for a null mesh or one without polygons).
double FacingAlong(vtkPolyData* mesh, const double direction[3]);
double FacingAlong(vtkPolyData* mesh, const float direction[3]);

// Moves the points in place (double precision, stored as float).  With invert the transform's
// inverse is applied and the transform is handed back in its former sense.
void TransformMesh(vtkPolyData* mesh, vtkHomogeneousTransform* transform, bool invert);
void TransformMeshAlias(vtkPolyData* mesh, vtkHomogeneousTransform* transform, bool invert);

// Gives target a fresh copy of the source's triangles; an empty source leaves target alone.
void CopyTriangleCells(vtkCellArray* source, vtkCellArray* target);

// Appends the point ids of the mesh's three-point polygons (other polygons, and triangles naming
// a point the mesh does not have, are skipped) as 32-bit indices; false when none was appended.
bool CollectTriangleIds(vtkPolyData* mesh, std::vector<std::uint32_t>& triangles);
