#pragma once
// GW_Face: a triangle of the geodesic mesh: three counted corners, three uncounted neighbours
// (neighbour i lies across the edge opposite corner i, null on the border) and its index.

#include "GW_SmartCounter.h"

namespace GW {

class GW_Vertex;

class GW_Face : public GW_SmartCounter {
 public:
  GW_Face() = default;
  ~GW_Face() override;
  // Copies the ID only.
  virtual GW_Face& operator=(const GW_Face& other);

  GW_Vertex* GetVertex(int i) const { return (i >= 0 && i < 3) ? Vertex_[i] : nullptr; }
  // Counted: the old corner is released.
  void SetVertex(int i, GW_Vertex* v);
  void SetVertex(GW_Vertex* a, GW_Vertex* b, GW_Vertex* c);
  GW_Face* GetFaceNeighbor(int i) const { return (i >= 0 && i < 3) ? FaceNeighbors_[i] : nullptr; }
  void SetFaceNeighbor(int i, GW_Face* f) {
    if (i >= 0 && i < 3) FaceNeighbors_[i] = f;
  }
  // The index of the corner that is neither a nor b; 0 when (a, b) is not an edge of the face.
  int GetEdgeNumber(const GW_Vertex* a, const GW_Vertex* b) const;
  // The corner that is neither a nor b.
  GW_Vertex* GetVertex(const GW_Vertex* a, const GW_Vertex* b) const;
  // The face across the edge (a, b).
  GW_Face* GetFaceNeighbor(const GW_Vertex* a, const GW_Vertex* b) const;
  // The face across the edge opposite corner v (null when v is not a corner).
  GW_Face* GetFaceNeighbor(const GW_Vertex* v) const;
  // The index of corner v, -1 when v is not a corner.
  int GetCornerIndex(const GW_Vertex* v) const;
  int GetID() const { return ID_; }
  void SetID(int id) { ID_ = id; }

 private:
  GW_Vertex* Vertex_[3] = {nullptr, nullptr, nullptr};
  GW_Face* FaceNeighbors_[3] = {nullptr, nullptr, nullptr};
  int ID_ = 0;
};

}  // namespace GW
