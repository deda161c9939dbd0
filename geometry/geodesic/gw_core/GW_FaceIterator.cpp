#include "GW_FaceIterator.h"

#include "GW_Config.h"
#include "GW_Face.h"
#include "GW_Vertex.h"

namespace GW {

GW_FaceIterator::GW_FaceIterator(GW_Face* face, GW_Vertex* origin, GW_Vertex* direction, int count)
    : pFace_(face), pOrigin_(origin), pDirection_(direction), nNbrIncrement_(count) {}

GW_FaceIterator& GW_FaceIterator::operator++() {
  const GW_FaceIterator end(nullptr, nullptr, nullptr, 0);
  if (!pFace_ || !pDirection_ || !pOrigin_) return *this = end;
  GW_Face* next = pFace_->GetFaceNeighbor(pDirection_);
  if (next == pOrigin_->GetFace()) return *this = end;
  if (next) {
    GW_Vertex* direction = pFace_->GetVertex(pOrigin_, pDirection_);
    GW_ASSERT(direction != nullptr);
    *this = GW_FaceIterator(next, pOrigin_, direction, nNbrIncrement_ + 1);
    return *this;
  }
  // At the border: rewind to the far border.  The direction is the corner whose opposite
  // neighbour leads away from the border just reached.
  GW_Vertex* direction = pFace_->GetVertex(pOrigin_, pDirection_);
  GW_ASSERT(direction != nullptr);
  if (!direction) return *this = end;
  GW_Face* face = pFace_;
  int steps = 0;
  for (;;) {
    GW_Face* back = face->GetFaceNeighbor(direction);
    if (!back) break;
    if (++steps >= 20) {
      GW_ASSERT(steps < 20);
      return *this = end;
    }
    GW_Vertex* shared = face->GetVertex(pOrigin_, direction);
    face = back;
    direction = shared;
  }
  if (face == pOrigin_->GetFace()) return *this = end;
  // Turn round: step forward from the far border.
  direction = face->GetVertex(pOrigin_, direction);
  GW_ASSERT(direction != nullptr);
  *this = GW_FaceIterator(face, pOrigin_, direction, nNbrIncrement_ + 1);
  return *this;
}

}  // namespace GW
