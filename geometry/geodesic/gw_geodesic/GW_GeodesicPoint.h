#pragma once
// GW_GeodesicPoint: a point of a traced geodesic path, on the mesh edge between its two vertices
// (coordinate = the first vertex's weight), with the face in which the walk goes on from it.

namespace GW {

class GW_GeodesicFace;
class GW_GeodesicVertex;

class GW_GeodesicPoint {
 public:
  GW_GeodesicPoint() = default;
  virtual ~GW_GeodesicPoint();
  GW_GeodesicPoint(const GW_GeodesicPoint&) = delete;
  GW_GeodesicPoint& operator=(const GW_GeodesicPoint&) = delete;

  // Both ends are counted.
  void SetVertices(GW_GeodesicVertex* first, GW_GeodesicVertex* second);
  // Reports a value outside [0, 1] and stores it all the same.
  void SetCoord(double c);
  void SetFace(GW_GeodesicFace* face) { Face_ = face; }
  GW_GeodesicVertex* GetVertex1() const { return Vertex1_; }
  GW_GeodesicVertex* GetVertex2() const { return Vertex2_; }
  double GetCoord() const { return Coord_; }
  GW_GeodesicFace* GetFace() const { return Face_; }

 private:
  GW_GeodesicVertex* Vertex1_ = nullptr;
  GW_GeodesicVertex* Vertex2_ = nullptr;
  double Coord_ = 0.0;
  GW_GeodesicFace* Face_ = nullptr;
};

}  // namespace GW
