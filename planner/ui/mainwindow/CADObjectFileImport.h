#pragma once
// Reading a mesh file (STL, OBJ or OFF) or an exact CAD file (STEP, IGES, BREP: its faces
// triangulated) into the running CAD module's document as one mesh
// object, named after the file, in one undo step ("Import Object").  The least form of the
// project set-up page's "Import From File": no choice of the object's kind yet.
//
// @warning GUI thread only.

#include <QString>

#include <vtkSmartPointer.h>

class QWidget;
class vtkPolyData;

// Asks for the file when path is empty (parent: the dialog's parent).  False, after telling the
// user why, for a file that cannot be read or holds no triangles, or without a CAD document;
// false without a word when the dialog was cancelled.
bool ImportCADObjectFile(QWidget* parent, const QString& path);

// The filter of the dialogs that import objects from files: the mesh and the CAD endings.
QString ObjectFileFilter();

// The triangles of the mesh or CAD file (points in single precision); null with `error` set when it
// cannot be read or holds none.
vtkSmartPointer<vtkPolyData> ReadCADObjectFile(const QString& path, QString& error);
