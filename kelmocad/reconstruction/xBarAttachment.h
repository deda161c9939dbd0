#pragma once
// xBarAttachment: a retentive element on a bar, in world coordinates: a rounded post of Diameter
// standing Height from Position along Direction (unit).  The bar merges its mesh into the
// provisional bar.

#include <array>

class vtkPolyData;

struct xBarAttachment {
  std::array<float, 3> Position{{0.f, 0.f, 0.f}};
  std::array<float, 3> Direction{{0.f, 0.f, 1.f}};
  float Diameter = 2.2f;
  float Height = 3.0f;

  // The closed post mesh (outward triangles); Direction need not be normalised, a zero one is +z.
  void GetMesh(vtkPolyData* out) const;
  bool operator==(const xBarAttachment& other) const {
    return Position == other.Position && Direction == other.Direction && Diameter == other.Diameter &&
           Height == other.Height;
  }
};
