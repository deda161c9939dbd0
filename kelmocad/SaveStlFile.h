#pragma once
// SaveStlFile: the CAD core's binary STL writer.
//
// The file is an 80-byte header beginning "Tarvelonix (Binary STL)", the unsigned 32-bit triangle
// count and per triangle the normal and the three corners as little-endian 32-bit floats followed
// by a 16-bit attribute word 0.  The normal follows the corner order (right hand), a degenerate
// triangle gets (0, 0, 0).  Polygons with more than three corners are fanned and strips split, so
// any surface mesh is accepted; vertices and lines are not written.
//
// The bytes are encoded by WriteBinaryStl (xStlFiles.h) and land through a save file that is
// renamed over the target only when everything was written: a failed write leaves an existing
// file as it was.
//
// @warning GUI thread only (the warning box of SaveStlFile).

#include <QString>

class vtkPolyData;

// False, with nothing written, when the mesh has no points or no triangles.  False after the
// warning "Warning" / "Can not save file:" + path when the file cannot be opened or written.
bool SaveStlFile(const QString& path, vtkPolyData* mesh);
// SaveStlFile without the warning (the failure is logged), for callers that report several
// files at once.
bool WriteStlFile(const QString& path, vtkPolyData* mesh);
