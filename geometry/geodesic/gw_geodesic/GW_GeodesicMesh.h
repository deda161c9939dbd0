#pragma once
// GW_GeodesicMesh: weighted geodesic distance from seed vertices by fast marching.
//
// A front of Open vertices ordered by tentative distance (float keys, first in first out among
// equal keys) gives up its nearest vertex one step at a time; the vertex becomes Dead and its
// neighbours are updated through every triangle around them (a two-point update for acute
// corners, an unfolding of the neighbouring triangles for obtuse ones, the edge distances as the
// fallback).  Four callbacks supply the weight per vertex, refuse vertices, observe dead
// vertices and stop early.
//
// Per run: ResetGeodesicMesh, set the callbacks, enter the seeds (AddStartVertex),
// BeginFastMarching, then PerformFastMarchingOneStep until it returns true.

#include "GW_GeodesicFront.h"
#include "GW_GeodesicVertex.h"
#include "GW_Mesh.h"

#include <cstdint>
#include <vector>

namespace GW {

class GW_GeodesicFace;

class GW_GeodesicMesh : public GW_Mesh {
 public:
  using WeightCallback = double (*)(GW_GeodesicVertex& vertex, void* data);
  using ForceStopCallback = bool (*)(GW_GeodesicVertex& vertex, void* data);
  using NewDeadVertexCallback = void (*)(GW_GeodesicVertex& vertex);
  using VertexInsertionCallback = bool (*)(GW_GeodesicVertex& vertex, double distance, void* data);

  // Obtuse corners are handled by unfolding.
  static constexpr bool UseUnfolding = true;

  GW_GeodesicMesh() = default;
  ~GW_GeodesicMesh() override;

  GW_Vertex* CreateNewVertex() override;
  GW_Face* CreateNewFace() override;
  // With far set, only a vertex that is still Far.
  virtual GW_Vertex* GetRandomVertex(bool far);
  using GW_Mesh::GetRandomVertex;
  virtual void SetCallbackData(void* data) { CallbackData_ = data; }

  void SetWeightCallback(WeightCallback f) { WeightCallback_ = f; }
  void SetForceStopCallback(ForceStopCallback f) { ForceStopCallback_ = f; }
  void SetNewDeadVertexCallback(NewDeadVertexCallback f) { NewDeadVertexCallback_ = f; }
  void SetVertexInsertionCallback(VertexInsertionCallback f) { VertexInsertionCallback_ = f; }
  void SetUseZDistance(bool on) { UseZDistance_ = on; }
  bool GetUseZDistance() const { return UseZDistance_; }

  // Every vertex Far at 1e9 without a front; the front is emptied.
  void ResetGeodesicMesh();
  // Enters v as a seed: its own front, distance 0, Open, key 0.
  void AddStartVertex(GW_GeodesicVertex& v);
  void BeginFastMarching(GW_GeodesicVertex* start = nullptr);
  // One step; true when the marching is over.
  bool PerformFastMarchingOneStep();
  bool IsFastMarchingFinished() const { return MarchingEnded_; }

  double ComputeVertexUpdate(GW_GeodesicFace& face, GW_GeodesicVertex& v, GW_GeodesicVertex& n1,
                             GW_GeodesicVertex& n2, GW_GeodesicVertex* front);
  static double ComputeTriangleUpdate(double dA, double dB, double b, double a, double cos,
                                      double F);
  static GW_GeodesicVertex* FindUnfoldedVertex(GW_GeodesicFace& face, GW_GeodesicVertex& v,
                                               GW_GeodesicVertex& n1, GW_GeodesicVertex& n2,
                                               double& length, double& cos1, double& cos2);

 private:
  double ComputeZUpdate(GW_GeodesicFace& face, GW_GeodesicVertex& v, GW_GeodesicVertex& n1,
                        GW_GeodesicVertex& n2, GW_GeodesicVertex* front);
  void EnterFront(GW_GeodesicVertex& v, double distance);
  // Step 4 for one neighbour v of the vertex s just fixed: its best candidate through every face
  // around v, then the front update by v's state.
  void UpdateNeighbour(GW_GeodesicVertex* v, GW_GeodesicVertex& s, bool tables);
  // The candidate distance of v through face f, e and g the corners that follow v in f.
  double FaceCandidate(GW_GeodesicFace& f, GW_GeodesicVertex* e, GW_GeodesicVertex* g,
                       GW_GeodesicVertex& v, GW_GeodesicVertex& s);
  // Lays out every vertex's one-ring and incident faces in the iterators' order once per
  // connectivity, so that the steps of a run (and of every later run on the same mesh) read them
  // from flat tables instead of walking the fans again and again.
  void BuildFaceFans();
  bool FaceFansCurrent() const {
    return FaceFansBuilt_ && FaceFansStamp_ == GetConnectivityStamp();
  }

  // A face of a vertex's fan with the corners that follow the vertex in it and the shape of
  // the vertex's corner, so that a step neither reads the face object (but to unfold) nor
  // measures the corner again.
  struct FanEntry {
    GW_GeodesicFace* face;
    GW_GeodesicVertex* next;       // corner (i + 1) mod 3, i the vertex's corner
    GW_GeodesicVertex* afterNext;  // corner (i + 2) mod 3
    double nextLength;             // |next - vertex|
    double afterNextLength;        // |afterNext - vertex|
    double cos;                    // cosine of the vertex's angle
  };
  double FanCandidate(const FanEntry& entry, GW_GeodesicVertex& v, GW_GeodesicVertex& s);
  // The update through a corner of edge lengths l1 (to n1), l2 (to n2) and angle cosine cos.
  double KnownCornerUpdate(GW_GeodesicFace& face, GW_GeodesicVertex& v, GW_GeodesicVertex& n1,
                           GW_GeodesicVertex& n2, double l1, double l2, double cos,
                           GW_GeodesicVertex* front);
  std::vector<std::uint32_t> FanBegin_;  // per vertex ID, into FanEntries_; one more at the end
  std::vector<FanEntry> FanEntries_;
  // The one-ring of every vertex in the vertex-iterator order (at most kMaxRing, nulls kept).
  std::vector<std::uint32_t> RingBegin_;
  std::vector<GW_GeodesicVertex*> RingEntries_;
  std::uint64_t FaceFansStamp_ = 0;
  bool FaceFansBuilt_ = false;

  GW_GeodesicFront ActiveVertex_;
  WeightCallback WeightCallback_ = [](GW_GeodesicVertex&, void*) { return 1.0; };
  ForceStopCallback ForceStopCallback_ = nullptr;
  NewDeadVertexCallback NewDeadVertexCallback_ = nullptr;
  VertexInsertionCallback VertexInsertionCallback_ = nullptr;
  bool MarchingBegun_ = false;
  bool MarchingEnded_ = false;
  void* CallbackData_ = nullptr;
  bool UseZDistance_ = false;
};

}  // namespace GW
