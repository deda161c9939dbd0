#pragma once
// xOBJReader: reads a Wavefront OBJ file into a vtkPolyData for the CAD mesh import.
//
// It reads what the classic VTK OBJ reader read ("v", "vt", "vn", "usemtl", "p", "l", "f", a
// trailing "\" continuing an index list) and one addition: a vertex line "v x y z r g b" carries
// a colour, and the colours become the point scalars "Colors" (three bytes, active scalars).
// Texture coordinates go into one float array per material whose "usemtl" line is directly
// followed by "vt" lines (named after the material), else into one array "TCoords"; normals
// become the active point normals "Normals".
//
// When every texture and normal index equals its vertex index the points and the vertex, line
// and polygon cells are output as read.  Otherwise every polygon corner becomes a point of its
// own with the coordinates, texture coordinates and normal it names; only polygons are output
// then, without colours.
//
// Numbers are read in the C locale whatever the program's locale.  Lines may be of any length.
// Deviations from the classic reader, where it built broken meshes: an index outside the points,
// texture coordinates or normals read fails the file; colour values are clamped to 0..255; a file
// where only some vertices carry a colour gets no colours (a warning says so), so that no point
// is left without one.  Every failure is a VTK error (error event) and leaves the output empty.

#include <vtkAbstractPolyDataReader.h>

#include <string>

class xOBJReader : public vtkAbstractPolyDataReader {
 public:
  static xOBJReader* New();
  vtkTypeMacro(xOBJReader, vtkAbstractPolyDataReader)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // The last read's error text, empty after a read without error.  Callers can rely on it even
  // where VTK's error display (and with it the error event) is switched off.
  const std::string& GetLastError() const { return lastError; }

  xOBJReader(const xOBJReader&) = delete;
  void operator=(const xOBJReader&) = delete;

 protected:
  xOBJReader();
  ~xOBJReader() override = default;

  int RequestData(vtkInformation* request, vtkInformationVector** inputs,
                  vtkInformationVector* output) override;

 private:
  void Fail(const std::string& text);
  std::string lastError;
};
