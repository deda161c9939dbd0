#pragma once
// The shape of a mesh object kept in a project store itself, for the meshes that have no file
// of their own (generated guides and trays, region-cut strips, cut or edited scans).
//
// Keys under prefix + "MESH_SHAPE::":
//   POINT_COUNT, POLY_COUNT      counts, for checking the blocks below
//   POINTS                       x, y, z of every point: little-endian doubles (object space)
//   POLYS                        every polygon as its corner count then its point ids:
//                                little-endian 32-bit ints
//   NORMALS                      x, y, z of every point's normal (only when the mesh has them)
//   POSITION, ORIENTATION, ORIGIN, SCALE   the actor's placement (three doubles each)
//   USER_MATRIX                  the actor's user matrix, 16 doubles row by row, only when it
//                                has one (a result handed back by the CAD module lies in its
//                                model's object space and is placed by the model's matrix)
// The points are exact: a mesh read back has the same points, polygons and placement.

#include <QString>

#include <vtkSmartPointer.h>

class CXml;
class vtkActor;
class vtkPolyData;

namespace implantkeys {

// Writes the mesh's points, polygons and point normals and the actor's placement, its user matrix
// included.
void WriteMeshShape(CXml* store, const QString& prefix, vtkPolyData* mesh, vtkActor* actor);

bool HasMeshShape(const CXml* store, const QString& prefix);

// The stored mesh, or null with the reason in *error when the blocks are missing or do not
// agree (wrong lengths, an id outside the points, a point that is not a number).
vtkSmartPointer<vtkPolyData> ReadMeshShape(const CXml* store, const QString& prefix, QString* error);
// Gives the actor the stored placement (each of its four parts and the user matrix only when
// stored and finite).
void ReadMeshPlacement(const CXml* store, const QString& prefix, vtkActor* actor);

}  // namespace implantkeys
