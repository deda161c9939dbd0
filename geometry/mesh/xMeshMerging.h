#pragma once
// Merging points and removing mesh elements after reading, cutting or assembling meshes.

#include <string>

class vtkPolyData;

// Fuses points with bit-identical coordinates and drops the triangles that collapse; source and
// target may be one mesh.  If every triangle would collapse, target gets an unchanged copy.
// linesMode is the variant for meshes of line cells.
void MergeCoincidentPoints(vtkPolyData* source, vtkPolyData* target, bool linesMode);
void MergeCoincidentPointsInPlace(vtkPolyData* mesh, bool linesMode);

// CleanMesh on VTK's static-locator clean filter; false (target as it was) when cancelled.
bool CleanMeshStatic(vtkPolyData* source, vtkPolyData* target, bool copyLines,
                     bool copyAttributes, bool withProgress, const std::string& title);

// Drops points no triangle uses; a mesh whose points are all used is not touched.  For meshes
// with polygons only and no point data.
void RemoveUnusedPoints(vtkPolyData* mesh);

// Peels off the triangles touching the longest open boundary loop; a closed mesh is not touched.
void RemoveBoundaryTriangles(vtkPolyData* mesh);

// Drops the triangles round every point the open boundary passes more than once (a rim touching
// itself, or a hole touching the rim at a corner), again until the boundary passes each point
// once: a band stitched along such a rim doubles back and joins the mesh with a twist.  Points
// stay as they are; returns how many such points were opened.
int OpenPinchedBoundaryPoints(vtkPolyData* mesh);
