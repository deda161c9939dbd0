#pragma once
// TOffMeshReader: one mesh file in the Object File Format, text or binary, read into a poly data
// that can be written as a binary STL file.  OFF files are taken wherever STL files are: the
// implant converts one into an STL file under the data folder's "tmp/" before loading it, and the
// CAD module's mesh import reads them beside STL and OBJ files.
//
// Text form: a header line "OFF" (counts may follow on the same line), the vertex, face and
// edge counts, one line per vertex (x y z, further fields such as colours ignored) and one line
// per face (n followed by n vertex indices, further fields ignored).  Fields are separated by
// runs of blanks or tabs; line ends may be LF or CR LF; empty lines and lines starting with '#'
// are skipped.
//
// Binary form (little-endian): the 11-byte header "OFF BINARY\n" (recognised by bytes 0, 1 and
// 9: 'O', 'F', 'Y'), the vertex, face and edge counts as signed 32-bit integers at offsets 11,
// 15 and 19, then three 32-bit floats per vertex, then per face a vertex count n and n signed
// 32-bit indices.  The count is a signed 32-bit integer as Geomview and OpenMesh write it, the
// last face ending the file; a file that does not read so is read with the unsigned 16-bit
// counts of the implant files.
//
// Nothing in a file is trusted: negative counts, counts the file is too short to hold, faces of
// fewer than three vertices, indices outside the vertex list, fields that are not numbers and
// coordinates that are not finite numbers make the read fail with a message (GetError); no
// storage is reserved beyond what the file's size can fill.  A failed or empty read leaves the
// poly data null, and WriteSTL then writes nothing.
//
// @sa TImplant::SetSTLFileName, ReadMeshFiles

#include <QByteArray>
#include <QString>

#include <vtkSmartPointer.h>

#include <cstdint>

class vtkCellArray;
class vtkPoints;
class vtkPolyData;

class TOffMeshReader {
 public:
  // Reads the file at once; afterwards GetPolyData, GetError and HasInvalidCoordinates answer.
  // A file that cannot be opened reads as empty and fails like one.
  explicit TOffMeshReader(const QString& fileName);
  ~TOffMeshReader();
  TOffMeshReader(const TOffMeshReader&) = delete;
  TOffMeshReader& operator=(const TOffMeshReader&) = delete;

  // The same parse of bytes already in memory (the file name only names the input in messages).
  static TOffMeshReader FromBytes(const QByteArray& bytes, const QString& name = QString());
  TOffMeshReader(TOffMeshReader&&) noexcept;

  // The mesh (single-precision points, polygons); null when the read failed.
  vtkPolyData* GetPolyData() const;
  // Empty after a good read; otherwise why the file was refused.
  QString GetError() const { return error; }
  bool IsValid() const;
  // Set when a coordinate was not a finite number (the error is then "Invalid vertices
  // coordinates.").
  bool HasInvalidCoordinates() const { return invalidCoordinates != 0; }

  // Writes the mesh as a binary STL file (the name in the local 8-bit encoding).  False, with the
  // reason in GetError, when there is no mesh or the file cannot be written; nothing is written
  // then.
  bool WriteSTL(const QString& fileName);

  // Four bytes at the position as a little-endian 32-bit integer (bytes past the end read as 0);
  // the position advances by 4.
  int32_t ReadInt32(qint64& position) const;

 private:
  TOffMeshReader() = default;
  void Parse(const QString& name);
  bool ParseBinary();
  // The faces from `position` on, each led by a vertex count of `countBytes` bytes; with
  // `wholeFile` the last face must end the file.
  bool ParseBinaryFaces(qint64 position, qint64 faceCount, qint64 vertexCount, int countBytes, bool wholeFile);
  bool ParseText();
  // Records the first failure.
  bool Fail(const QString& reason);

  QByteArray bytes;
  vtkSmartPointer<vtkPolyData> polyData;
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkCellArray> polygons;
  char invalidCoordinates = 0;
  QString error;
};
