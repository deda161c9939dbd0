#pragma once
// GW_FaceIterator: the faces around a vertex, each once, in rotation order from its reference
// face.  Around a border vertex the faces beyond the start are reached after a rewind to the far
// border, which gives up (with a report) at its 20th step.

namespace GW {

class GW_Face;
class GW_Vertex;

class GW_FaceIterator {
 public:
  GW_FaceIterator(GW_Face* face, GW_Vertex* origin, GW_Vertex* direction, int count);

  GW_FaceIterator& operator++();
  GW_Face* operator*() const { return pFace_; }
  bool operator==(const GW_FaceIterator& o) const {
    return pFace_ == o.pFace_ && pOrigin_ == o.pOrigin_ && pDirection_ == o.pDirection_;
  }
  bool operator!=(const GW_FaceIterator& o) const { return !(*this == o); }
  int GetCount() const { return nNbrIncrement_; }

 private:
  GW_Face* pFace_;
  GW_Vertex* pOrigin_;
  GW_Vertex* pDirection_;
  int nNbrIncrement_;
};

}  // namespace GW
