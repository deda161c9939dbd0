#pragma once
// Reading a mesh file (STL, OBJ or OFF) or an exact CAD file (STEP, IGES, BREP: its faces
// triangulated) for the planner's object imports (the CAD module's own import from files is
// ReadMeshFiles).

#include <QString>

#include <vtkSmartPointer.h>

class vtkPolyData;

// The filter of the dialogs that import objects from files: the mesh and the CAD endings.
QString ObjectFileFilter();

// The triangles of the mesh or CAD file (points in single precision); null with `error` set when it
// cannot be read or holds none.
vtkSmartPointer<vtkPolyData> ReadCADObjectFile(const QString& path, QString& error);
