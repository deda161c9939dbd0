#pragma once
// ShapeFileToMesh: a CAD shape file (see ReadShapeFile) as a mesh: its faces triangulated by
// OpenCASCADE's incremental mesher (linear deflection a thousandth of the shape's diagonal,
// angular 0.5 rad) and read off each face's triangulation, or its edges sampled into line cells.

#include <string>

class vtkPolyData;

// target := the triangulated faces (lines false) or the edges as line cells (lines true) of the
// file's shape, without point or cell data.  A file that gives no shape, or a shape without
// faces or edges, empties target and returns false.
bool ShapeFileToMesh(const std::string& path, vtkPolyData* target, bool lines);
