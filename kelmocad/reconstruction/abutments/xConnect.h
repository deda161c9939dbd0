#pragma once
// xConnect: a closed band of triangles between two closed loops of equal point count (each loop's
// last point repeating its first).  Column i of the band is a curve from point i of the first
// loop to point i of the second, sampled at n + 1 rows (n segments); a subclass chooses the curve
// (CreateInterpolation), every column leaving the first loop along the same direction.  The
// construction lays out the topology at once ((b - 1)(n + 1) points, 2 n (b - 1) triangles for
// loops of b points, the last column joined back to the first); Build fills the coordinates.
// Loops of different counts (or of fewer than two points, or no segments) give an empty band.

#include <vtkSmartPointer.h>

#include <memory>

class vtkPoints;
class vtkPolyData;
class xInterpolation;

class xConnect {
 public:
  // output: not owned, receives the band.  Both loops are copied.
  xConnect(vtkPolyData* output, vtkPoints* first, vtkPoints* second, const float direction[3], int segments);
  virtual ~xConnect();
  xConnect(const xConnect&) = delete;
  xConnect& operator=(const xConnect&) = delete;

  // The column curve from start to end.
  virtual std::shared_ptr<xInterpolation> CreateInterpolation(const float start[3], const float end[3]) = 0;
  // Fills the band's point coordinates; nothing for an empty band.
  void Build();
  // Columns are laid out (the loops matched and the band has cells).
  bool IsValid() const { return columns > 0; }

 protected:
  float direction[3];

 private:
  vtkSmartPointer<vtkPoints> firstLoop;
  vtkSmartPointer<vtkPoints> secondLoop;
  int segments;
  vtkIdType columns = 0;
  vtkPolyData* output;
};
