#pragma once
// ReadShapeFile: an exact CAD shape from a file, the reader chosen by the lower-cased extension:
// ".stp"/".step" (STEP), ".igs"/".iges" (IGES), ".brep" (OpenCASCADE's own) and ".stl" (the
// triangles read into faces).  A missing, unreadable or unknown file gives a null shape; nothing
// is reported and nothing throws.

#include <TopoDS_Shape.hxx>

#include <string>

TopoDS_Shape ReadShapeFile(const std::string& path);
