#pragma once
// Reading and writing STL triangle meshes for the whole CAD module: the import of mesh files, the
// tooth and implant libraries, tool meshes and the STL export.  Reading takes ASCII or binary STL
// from one byte buffer and tells the kind from the content; writing always gives binary STL.
//
// Binary STL as written: an 80-byte header "Tarvelonix (Binary STL)" padded with spaces, the
// uint32 triangle count M, then per triangle its normal, its three corners (float32) and the
// attribute 0 (uint16); 84 + 50 M bytes, little-endian.

#include <QByteArray>
#include <QString>

class vtkPolyData;

// Fills `mesh` with float32 points and a triangle list from STL bytes of either kind, then fuses
// points with identical coordinates (triangles that collapse are dropped).  Data that is binary
// by its content but shorter than 84 bytes, or than 84 + 50 M for its stated count M, leaves the
// mesh unchanged: nothing past the end of the data is read.
//
// The data is binary when at least 5 % of its first 256 bytes are not text (tab, line feed,
// carriage return and 32..127 count as text); otherwise each line whose first word is followed by
// three numbers is a vertex and every three vertices make a triangle.
void ParseStl(const QByteArray& bytes, vtkPolyData* mesh);

// Reads a regular, readable file whole and parses it; otherwise `mesh` stays unchanged.
void ReadStlFile(const QString& path, vtkPolyData* mesh);

// Encodes the mesh's triangles as binary STL into `bytes` (polygons with more corners are fanned
// about their first corner, strips split).  The normal is the unit cross product of the corners'
// edges, (0, 0, 0) for a degenerate triangle.  A null mesh, or one without points or without
// triangles, leaves `bytes` unchanged.
void WriteBinaryStl(vtkPolyData* mesh, QByteArray& bytes);
