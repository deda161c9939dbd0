#pragma once
// GW_VertexIterator: the one-ring of a vertex, every vertex sharing an edge with it once, in
// rotation order from the corner that follows it in its reference face.  Around a border vertex
// the walk runs to one border, then on from the far border back up to the start.

namespace GW {

class GW_Face;
class GW_Vertex;

class GW_VertexIterator {
 public:
  GW_VertexIterator(GW_Face* face, GW_Vertex* origin, GW_Vertex* direction, GW_Face* prevFace,
                    int count);

  GW_VertexIterator& operator++();
  GW_Vertex* operator*() const { return pDirection_; }
  // Compared field by field, the step counter excepted.
  bool operator==(const GW_VertexIterator& o) const;
  bool operator!=(const GW_VertexIterator& o) const { return !(*this == o); }

  GW_Face* GetLeftFace() const { return pFace_; }
  // The face across the edge (neighbour, origin) from the current face (the previous face when
  // it is set); null without a current neighbour.
  GW_Face* GetOtherFace() const;
  // The corner of the other face off the edge; stores the other face as previous face.
  GW_Vertex* GetOtherFaceVertex();
  // The corner of the current face off the edge (neighbour, origin).
  GW_Vertex* GetFaceVertex() const;
  int GetCount() const { return nNbrIncrement_; }

 private:
  GW_Face* pFace_;
  GW_Vertex* pOrigin_;
  GW_Vertex* pDirection_;
  GW_Face* pPrevFace_;
  int nNbrIncrement_;
};

}  // namespace GW
