/*
 * Copies a vertex's data and starts the walks around it, which set out from the reference face;
 * without one, begin equals end and the range is empty.
 */
#include "GW_Vertex.h"

#include "GW_Face.h"
#include "GW_FaceIterator.h"
#include "GW_VertexIterator.h"

namespace GW {

GW_Vertex& GW_Vertex::operator=(const GW_Vertex& other) {
  if (this == &other) return *this;
  Position_ = other.Position_;
  Normal_ = other.Normal_;
  CurvDirMax_ = other.CurvDirMax_;
  CurvDirMin_ = other.CurvDirMin_;
  CurvMax_ = other.CurvMax_;
  CurvMin_ = other.CurvMin_;
  MeanCurv_ = other.MeanCurv_;
  GaussianCurv_ = other.GaussianCurv_;
  ID_ = other.ID_;
  // The source's face may belong to another mesh; GW_Mesh's assignment sets the matching one
  // afterwards.
  Face_ = nullptr;
  return *this;
}

GW_VertexIterator GW_Vertex::BeginVertexIterator() {
  if (!Face_) return EndVertexIterator();
  const int i = Face_->GetCornerIndex(this);
  // If the reference face lacks this vertex, next is null: the walk yields one null neighbour and
  // ends at the first step.
  GW_Vertex* next = i >= 0 ? Face_->GetVertex((i + 1) % 3) : nullptr;
  return GW_VertexIterator(Face_, this, next, nullptr, 0);
}

GW_VertexIterator GW_Vertex::EndVertexIterator() {
  return GW_VertexIterator(nullptr, nullptr, nullptr, nullptr, 0);
}

GW_FaceIterator GW_Vertex::BeginFaceIterator() {
  if (!Face_) return EndFaceIterator();
  const int i = Face_->GetCornerIndex(this);
  GW_Vertex* next = i >= 0 ? Face_->GetVertex((i + 1) % 3) : nullptr;
  return GW_FaceIterator(Face_, this, next, 0);
}

GW_FaceIterator GW_Vertex::EndFaceIterator() { return GW_FaceIterator(nullptr, nullptr, nullptr, 0); }

}  // namespace GW
