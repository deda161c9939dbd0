/*
 * Keeps a triangle's counted corners and answers edge and neighbour queries through one numbering:
 * an edge, and the face across it, carry the index of the corner opposite.
 */
#include "GW_Face.h"

#include "GW_Config.h"
#include "GW_Vertex.h"

namespace GW {

GW_Face::~GW_Face() {
  for (GW_Vertex*& v : Vertex_) {
    GW_SmartCounter::ReleaseIt(v);
    v = nullptr;
  }
}

GW_Face& GW_Face::operator=(const GW_Face& other) {
  ID_ = other.ID_;
  return *this;
}

void GW_Face::SetVertex(int i, GW_Vertex* v) {
  if (i < 0 || i > 2) return;
  // The new corner is counted before the old one is released, so setting the same vertex again
  // cannot drop its count to zero and delete it.
  if (v) v->UseIt();
  GW_SmartCounter::ReleaseIt(Vertex_[i]);
  Vertex_[i] = v;
}

void GW_Face::SetVertex(GW_Vertex* a, GW_Vertex* b, GW_Vertex* c) {
  SetVertex(0, a);
  SetVertex(1, b);
  SetVertex(2, c);
}

int GW_Face::GetCornerIndex(const GW_Vertex* v) const {
  for (int i = 0; i < 3; ++i)
    if (Vertex_[i] == v) return i;
  return -1;
}

int GW_Face::GetEdgeNumber(const GW_Vertex* a, const GW_Vertex* b) const {
  const int j = GetCornerIndex(a);
  if (j < 0) return 0;
  // With a at corner 0, b at corner 1 gives 2 and b at corner 2 gives 1.
  if (Vertex_[(j + 1) % 3] == b) return (j + 2) % 3;
  if (Vertex_[(j + 2) % 3] == b) return (j + 1) % 3;
  return 0;
}

GW_Vertex* GW_Face::GetVertex(const GW_Vertex* a, const GW_Vertex* b) const {
  const int k = GetEdgeNumber(a, b);
  GW_ASSERT(k <= 2);
  return Vertex_[k];
}

GW_Face* GW_Face::GetFaceNeighbor(const GW_Vertex* a, const GW_Vertex* b) const {
  const int k = GetEdgeNumber(a, b);
  GW_ASSERT(k <= 2);
  return FaceNeighbors_[k];
}

GW_Face* GW_Face::GetFaceNeighbor(const GW_Vertex* v) const {
  const int i = GetCornerIndex(v);
  return i >= 0 ? FaceNeighbors_[i] : nullptr;
}

}  // namespace GW
