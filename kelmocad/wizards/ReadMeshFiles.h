#pragma once
// ReadMeshFiles: the mesh files of "Import From File" read and merged into one mesh, the work of
// the import's progress job.
//
// Each file is read by its suffix, in lower case: "stl" as ASCII or binary STL (ParseStl), "off"
// as text or binary OFF (TOffMeshReader), "obj" with xOBJReader, whose per-vertex colours come
// along as the point array "Colors"; polygons of more corners are cut into triangles.  The first
// file names the result (its name without the last extension), readable or not.  Files that give
// no triangles (unknown suffix, unreadable, empty or broken) are left out, each with a line that
// names the file and says why.  When any file brought colours, the files without get the default
// colour of `kind` on every point, so that the merge keeps the array.  Several meshes are appended
// and their points merged at 1e-6 of the bounding-box diagonal; a single one is taken as it is.
//
// @warning Runs on a worker thread: it touches only the files and what it returns.

#include <QString>
#include <QStringList>

#include <vtkSmartPointer.h>

class vtkPolyData;

struct xMeshFilesRead {
  QString name;
  bool hasColors = false;
  // Never null; without cells when no file gave triangles.
  vtkSmartPointer<vtkPolyData> mesh;
  // One line per file left out, naming it.
  QStringList problems;
};

xMeshFilesRead ReadMeshFiles(const QStringList& paths, int kind);
