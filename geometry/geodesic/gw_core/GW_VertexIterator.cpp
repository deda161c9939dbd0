/*
 * Walks round a vertex by keeping the current neighbour, the current face and the face before it.
 * Steps follow the face-neighbour links until the reference face comes up again; past a border,
 * the next step rewinds to the far border and goes on from there. Neighbour links and the
 * reference face must therefore be set first.
 */
#include "GW_VertexIterator.h"

#include "GW_Config.h"
#include "GW_Face.h"
#include "GW_Vertex.h"

namespace GW {

GW_VertexIterator::GW_VertexIterator(GW_Face* face, GW_Vertex* origin, GW_Vertex* direction,
                                     GW_Face* prevFace, int count)
    : pFace_(face), pOrigin_(origin), pDirection_(direction), pPrevFace_(prevFace),
      nNbrIncrement_(count) {}

bool GW_VertexIterator::operator==(const GW_VertexIterator& o) const {
  return pFace_ == o.pFace_ && pOrigin_ == o.pOrigin_ && pDirection_ == o.pDirection_ &&
         pPrevFace_ == o.pPrevFace_;
}

GW_VertexIterator& GW_VertexIterator::operator++() {
  const GW_VertexIterator end(nullptr, nullptr, nullptr, nullptr, 0);
  if (pFace_) {
    if (!pDirection_ || !pOrigin_) return *this = end;
    GW_Face* next = pFace_->GetFaceNeighbor(pDirection_);
    if (next == pOrigin_->GetFace()) return *this = end;  // the fan is closed
    // The edge (origin, third) leads into next, so third is the following neighbour. It is given
    // out even when next is null, which marks the border with no current face and the last face
    // kept as previous.
    GW_Vertex* third = pFace_->GetVertex(pOrigin_, pDirection_);
    GW_ASSERT(third != nullptr);
    *this = GW_VertexIterator(next, pOrigin_, third, pFace_, nNbrIncrement_ + 1);
    return *this;
  }
  // Past the border: turn back to the far border.
  if (!pOrigin_) return *this = end;
  GW_ASSERT(pDirection_ != nullptr);
  GW_Face* left = nullptr;
  int guard = 0;
  // Each pass moves one face back; pPrevFace_ becomes null when the far border face is current.
  // The guard bounds a walk that runs in a circle.
  while (pPrevFace_ && guard++ < 100000) {
    left = pFace_;
    pFace_ = pPrevFace_;
    pPrevFace_ = pFace_->GetFaceNeighbor(pDirection_);
    pDirection_ = pFace_->GetVertex(pOrigin_, pDirection_);
    if (pPrevFace_ && pPrevFace_ == left) break;  // a fan that does not open (non-manifold)
  }
  // The first neighbour of the reference face began the walk, so the ring is complete.
  if (pFace_ == pOrigin_->GetFace()) return *this = end;
  ++nNbrIncrement_;
  return *this;
}

GW_Face* GW_VertexIterator::GetOtherFace() const {
  if (!pDirection_) return nullptr;
  if (pPrevFace_) return pPrevFace_;
  GW_ASSERT(pFace_ != nullptr);
  GW_ASSERT(pOrigin_ != nullptr);
  if (!pFace_ || !pOrigin_) return nullptr;
  return pFace_->GetFaceNeighbor(pDirection_, pOrigin_);
}

GW_Vertex* GW_VertexIterator::GetOtherFaceVertex() {
  if (!pDirection_) return nullptr;
  GW_ASSERT(pOrigin_ != nullptr);
  if (!pPrevFace_) {
    GW_ASSERT(pFace_ != nullptr);
    if (!pFace_ || !pOrigin_) return nullptr;
    // The stored face takes part in operator==, so this call can make two iterators at the same
    // neighbour compare unequal.
    pPrevFace_ = pFace_->GetFaceNeighbor(pDirection_, pOrigin_);
  }
  if (!pPrevFace_) return nullptr;
  return pPrevFace_->GetVertex(pDirection_, pOrigin_);
}

GW_Vertex* GW_VertexIterator::GetFaceVertex() const {
  if (!pDirection_ || !pFace_) return nullptr;
  GW_ASSERT(pOrigin_ != nullptr);
  return pFace_->GetVertex(pDirection_, pOrigin_);
}

}  // namespace GW
