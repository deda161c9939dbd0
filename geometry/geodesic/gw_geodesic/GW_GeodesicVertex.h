#pragma once
// GW_GeodesicVertex: a mesh vertex with the fast-marching state: distance (1e9 until reached),
// Far / Open / Dead, the seed it was reached from and its entry in the marching front.

#include "GW_Vertex.h"

#include <map>

namespace GW {

class GW_GeodesicVertex;
using GW_GeodesicFront = std::multimap<float, GW_GeodesicVertex*>;

class GW_GeodesicVertex : public GW_Vertex {
 public:
  enum T_GeodesicVertexState { kFar = 0, kOpen = 1, kDead = 2 };

  GW_GeodesicVertex() = default;
  ~GW_GeodesicVertex() override = default;
  using GW_Vertex::operator=;

  double GetDistance() const { return Distance_; }
  void SetDistance(double d) { Distance_ = d; }
  T_GeodesicVertexState GetState() const { return State_; }
  void SetState(T_GeodesicVertexState s) { State_ = s; }
  GW_GeodesicVertex* GetFront() const { return Front_; }
  void SetFront(GW_GeodesicVertex* f) { Front_ = f; }
  GW_GeodesicFront::iterator GetFrontPosition() const { return FrontPosition_; }
  void SetFrontPosition(GW_GeodesicFront::iterator it) { FrontPosition_ = it; }

  // Distance 1e9, Far, no front.
  void ResetGeodesicVertex() {
    Distance_ = 1e9;
    State_ = kFar;
    Front_ = nullptr;
  }

 private:
  GW_GeodesicFront::iterator FrontPosition_{};
  double Distance_ = 1e9;
  T_GeodesicVertexState State_ = kFar;
  GW_GeodesicVertex* Front_ = nullptr;
};

}  // namespace GW
