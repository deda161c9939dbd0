#pragma once
// Reading a binary or ASCII STL file into a mesh: the one reader of outside STL files that the
// mesh objects use.

#include <QString>

#include <vtkSmartPointer.h>

class vtkPolyData;

// The file's triangles in file coordinates (millimetres).  Null, with the reason in *reason, when
// the file is empty or unreadable ("The file is empty or cannot be read."), the reader reports an
// error (its message), the file holds no triangles ("The file holds no triangles.") or a
// coordinate is not finite ("The file holds invalid coordinates.").  The reader's messages are
// caught, not printed.
vtkSmartPointer<vtkPolyData> ReadStlFile(const QString& path, QString* reason);
