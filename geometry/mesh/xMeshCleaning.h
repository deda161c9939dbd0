#pragma once
// Copying and cleaning meshes, boundary loops, and the small operations built from them.
// A target is written only when there is a result: an input that gives nothing to do, or a
// cancelled clean, leaves it as it was.

#include <cstdint>
#include <string>
#include <vector>

class vtkPolyData;

// Target becomes source's points and either its polygons or (copyLines) its lines; with
// copyAttributes also its point and cell data.  Without, target's old arrays stay but empty and
// its normals go.  A null or identical argument changes nothing.
void CopyMesh(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes);
void CopyMeshAlias(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes);
void CopyMeshLines(vtkPolyData* source, vtkPolyData* target);

// Merges points closer than 1e-6 of the bounding-box diagonal, drops unused points and numbers
// the rest in the order the cells first use them (as vtkCleanPolyData does); source and
// target may be one mesh.  With progress the filter runs through the installed runner ("Mesh
// Clean" is the usual title) and may be cancelled: then target is left as it was and false is
// returned.
bool CleanMesh(vtkPolyData* source, vtkPolyData* target, bool copyLines, bool copyAttributes,
               bool withProgress, const std::string& title);
bool CleanMeshAlias(vtkPolyData* source, vtkPolyData* target, bool copyLines,
                    bool copyAttributes, bool withProgress, const std::string& title);

// Consistent corner order of the triangles; autoOrient also turns them to face outward.
void MakeOrientationConsistent(vtkPolyData* source, vtkPolyData* target, bool autoOrient);
// The consistent corner order without auto-orientation, passed on only across edges of exactly
// two triangles: at an edge of more (a flap, a fold) the four triangles cannot all agree, and
// walking across it would turn the region beyond inside out.  A mesh of other polygons than
// triangles goes through MakeOrientationConsistent.
void OrientAcrossManifoldEdges(vtkPolyData* source, vtkPolyData* target);

struct BoundaryEdge {
  std::int32_t A = 0;  // the lower id
  std::int32_t B = 0;
  bool operator==(const BoundaryEdge& o) const { return A == o.A && B == o.B; }
};

// Appends every edge used by exactly one triangle (edges of three or more are not boundary).
void CollectBoundaryEdges(vtkPolyData* mesh, std::vector<BoundaryEdge>& edges);
bool HasBoundaryEdges(vtkPolyData* mesh);
// The open rims as polylines over the rim points only; closed loops repeat their first point.
// A mesh without cells or without open edges leaves target alone.
void ExtractBoundaryLoops(vtkPolyData* mesh, vtkPolyData* target);

// Copies the numeric point array called name; false (target untouched) when source lacks it or
// its tuple count differs from target's point count.  Source equal to target: nothing to do.
bool CopyPointArray(vtkPolyData* source, vtkPolyData* target, const char* name);

// Merges the meshes with points (point merging at 1e-6 of the diagonal, as vtkCleanPolyData
// merges them, the same from run to run) into target and keeps the point array called name (may
// be null).  The list is emptied.
void AppendMeshesKeepingArray(std::vector<vtkPolyData*>& meshes, vtkPolyData* target,
                              const char* name);
