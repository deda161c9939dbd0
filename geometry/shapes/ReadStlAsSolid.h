#pragma once
// ReadStlAsSolid: an STL file (text or binary) as one OpenCASCADE solid.  Every triangle becomes
// a planar face on its own three corners; the sewing tool (tolerance 1e-6) merges the corners
// and edges into shells, and the shells make the solid.  Meant for CAD parts of moderate size:
// each corner is a vertex of its own until the sewing merges them, so dense scans are read as
// meshes instead.

#include <TopoDS_Shape.hxx>

class QString;

// The solid of the file's sewn shells; the null shape, with a line in the geometry log, when the
// file cannot be read as STL, holds no usable triangle, sews into no shell, or OpenCASCADE fails
// on the way.  Triangles whose first corner equals the second or the third are dropped.
TopoDS_Shape ReadStlAsSolid(const QString& path);
