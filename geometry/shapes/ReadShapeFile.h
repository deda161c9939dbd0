#pragma once
// ReadShapeFile: an exact CAD shape from a file, the reader chosen by the file name's ending
// after the whole name is lower-cased: ".stl" (a sewn solid, ReadStlAsSolid), ".stp"/".step"
// (STEP), ".igs"/".iges" (IGES) and ".brep" (OpenCASCADE's own).  Only the last ending counts:
// "part.stp.bak" is not read.

#include <TopoDS_Shape.hxx>

#include <string>

// The file's shape (path in the local 8-bit encoding); the null shape, with a line in the
// geometry log, for a missing or unreadable file, a reader that does not report success, a
// transfer that yields nothing, or any other ending.  OpenCASCADE's exceptions stay inside.
TopoDS_Shape ReadShapeFile(const std::string& path);
