#pragma once
// GW_GeodesicVertex: a mesh vertex with the fast-marching state: distance (1e9 until reached),
// Far / Open / Dead, the seed it was reached from and its slot in the marching front.

#include "GW_Vertex.h"

#include <cstdint>

namespace GW {

class GW_GeodesicVertex : public GW_Vertex {
 public:
  enum T_GeodesicVertexState { kFar = 0, kOpen = 1, kDead = 2 };
  static constexpr std::uint32_t kNotInFront = 0xffffffffu;

  GW_GeodesicVertex() = default;
  ~GW_GeodesicVertex() override = default;
  using GW_Vertex::operator=;

  double GetDistance() const { return Distance_; }
  void SetDistance(double d) { Distance_ = d; }
  T_GeodesicVertexState GetState() const { return State_; }
  void SetState(T_GeodesicVertexState s) { State_ = s; }
  GW_GeodesicVertex* GetFront() const { return Front_; }
  void SetFront(GW_GeodesicVertex* f) { Front_ = f; }
  // The vertex's slot in the marching front (GW_GeodesicFront keeps it), kNotInFront outside.
  std::uint32_t GetFrontSlot() const { return FrontSlot_; }
  void SetFrontSlot(std::uint32_t slot) { FrontSlot_ = slot; }

  // Distance 1e9, Far, no front.
  void ResetGeodesicVertex() {
    Distance_ = 1e9;
    State_ = kFar;
    Front_ = nullptr;
    FrontSlot_ = kNotInFront;
  }

 private:
  std::uint32_t FrontSlot_ = kNotInFront;
  double Distance_ = 1e9;
  T_GeodesicVertexState State_ = kFar;
  GW_GeodesicVertex* Front_ = nullptr;
};

}  // namespace GW
