/*
 * Holds the vertex and face tables through reference counts, derives face adjacency from shared
 * corners and copies whole meshes. Adjacency and copying look objects up by ID, so IDs must equal
 * table indices before either runs. Resizing a table, replacing an entry and rebuilding the
 * adjacency all move the connectivity stamp on.
 */
#include "GW_Mesh.h"

#include "GW_Config.h"
#include "GW_Face.h"
#include "GW_Vertex.h"

#include <cstdlib>

namespace GW {

GW_Mesh::~GW_Mesh() {
  // A deleted face releases its corners, so a vertex goes only when both the table and its last
  // face have let go of it.
  for (GW_Face*& f : Faces_) GW_SmartCounter::ReleaseIt(f);
  for (GW_Vertex*& v : Vertices_) GW_SmartCounter::ReleaseIt(v);
}

GW_Vertex* GW_Mesh::CreateNewVertex() { return new GW_Vertex(); }
GW_Face* GW_Mesh::CreateNewFace() { return new GW_Face(); }

void GW_Mesh::SetNbrVertex(std::uint32_t n) {
  ++ConnectivityStamp_;
  if (n < Vertices_.size()) {
    for (size_t i = n; i < Vertices_.size(); ++i) GW_SmartCounter::ReleaseIt(Vertices_[i]);
    Vertices_.resize(n);
  } else {
    // Added slots stay null until SetVertex fills them.
    Vertices_.resize(n, nullptr);
  }
}

void GW_Mesh::SetNbrFace(std::uint32_t n) {
  ++ConnectivityStamp_;
  if (n < Faces_.size()) {
    for (size_t i = n; i < Faces_.size(); ++i) GW_SmartCounter::ReleaseIt(Faces_[i]);
    Faces_.resize(n);
  } else {
    Faces_.resize(n, nullptr);
  }
}

GW_Vertex* GW_Mesh::GetVertex(std::uint32_t i) const {
  GW_ASSERT(i < Vertices_.size());
  return i < Vertices_.size() ? Vertices_[i] : nullptr;
}

void GW_Mesh::SetVertex(std::uint32_t i, GW_Vertex* v) {
  GW_ASSERT(i < Vertices_.size());
  if (i >= Vertices_.size()) return;
  ++ConnectivityStamp_;
  if (v) v->UseIt();
  // Releasing after counting keeps the object alive when the slot already holds v.
  GW_SmartCounter::ReleaseIt(Vertices_[i]);
  Vertices_[i] = v;
}

GW_Face* GW_Mesh::GetFace(std::uint32_t i) const {
  GW_ASSERT(i < Faces_.size());
  return i < Faces_.size() ? Faces_[i] : nullptr;
}

void GW_Mesh::SetFace(std::uint32_t i, GW_Face* f) {
  GW_ASSERT(i < Faces_.size());
  if (i >= Faces_.size()) return;
  ++ConnectivityStamp_;
  if (f) f->UseIt();
  GW_SmartCounter::ReleaseIt(Faces_[i]);
  Faces_[i] = f;
}

void GW_Mesh::BuildConnectivity() {
  ++ConnectivityStamp_;
  // Incident faces of every vertex, in face order (offsets into one flat list).
  const size_t nv = Vertices_.size();
  // Counts are stored one slot up, so the running sum makes offsets[v] the start and offsets[v +
  // 1] the end of v's faces: counts 2, 1, 3 become 0, 2, 3, 6.
  std::vector<std::uint32_t> offsets(nv + 1, 0);
  for (GW_Face* f : Faces_) {
    GW_ASSERT(f != nullptr);
    if (!f) continue;
    for (int i = 0; i < 3; ++i) {
      GW_Vertex* v = f->GetVertex(i);
      GW_ASSERT(v != nullptr);
      if (!v) continue;
      // A negative ID becomes a huge unsigned value, so the single comparison with nv rejects it
      // too.
      const auto id = static_cast<std::uint32_t>(v->GetID());
      GW_ASSERT(id < nv);
      if (id < nv) ++offsets[id + 1];
    }
  }
  for (size_t i = 0; i < nv; ++i) offsets[i + 1] += offsets[i];
  std::vector<GW_Face*> incident(offsets[nv]);
  // fill holds the next free place per vertex and moves on as faces are stored; offsets must stay
  // unchanged because the search below needs the ranges.
  std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
  for (GW_Face* f : Faces_) {
    if (!f) continue;
    for (int i = 0; i < 3; ++i) {
      GW_Vertex* v = f->GetVertex(i);
      if (!v) continue;
      const auto id = static_cast<std::uint32_t>(v->GetID());
      if (id < nv) incident[fill[id]++] = f;
    }
  }
  for (GW_Face* f : Faces_) {
    GW_ASSERT(f != nullptr);
    if (!f) continue;
    for (int i = 0; i < 3; ++i) {
      GW_Vertex* a = f->GetVertex((i + 1) % 3);
      GW_Vertex* b = f->GetVertex((i + 2) % 3);
      GW_Face* neighbour = nullptr;
      if (a && b) {
        const auto ia = static_cast<std::uint32_t>(a->GetID());
        const auto ib = static_cast<std::uint32_t>(b->GetID());
        if (ia < nv && ib < nv) {
          // A face found in the lists of both a and b shares the edge. The search stops at the
          // first one in face order.
          for (std::uint32_t p = offsets[ia]; p < offsets[ia + 1] && !neighbour; ++p) {
            GW_Face* g = incident[p];
            if (g == f) continue;
            for (std::uint32_t q = offsets[ib]; q < offsets[ib + 1]; ++q)
              if (incident[q] == g) {
                neighbour = g;
                break;
              }
          }
        }
      }
      f->SetFaceNeighbor(i, neighbour);
      if (neighbour) {
        // The link is written on both sides. If faces 0, 1 and 2 share an edge, face 2 picks face
        // 0 and redirects face 0's link from 1 to 2.
        const int k = neighbour->GetEdgeNumber(a, b);
        GW_ASSERT(k >= 0 && k <= 2);
        neighbour->SetFaceNeighbor(k, f);
      }
    }
  }
}

GW_Vertex* GW_Mesh::GetRandomVertex() {
  const std::uint32_t n = GetNbrVertex();
  // Fewer than 10 vertices allow no try and give null; 1000 allow up to 100. Vertices without a
  // reference face use up a try.
  for (std::uint32_t tries = 0; tries < n / 10; ++tries) {
    // The fraction stays below 1, so k stays below n: 0.9999 * 500 gives 499.
    const auto k = static_cast<std::uint32_t>((static_cast<double>(std::rand() % 10000) / 10000.0) * n);
    GW_Vertex* v = GetVertex(k);
    if (v && v->GetFace()) return v;
  }
  return nullptr;
}

GW_Mesh& GW_Mesh::operator=(const GW_Mesh& other) {
  if (this == &other) return *this;
  SetNbrVertex(other.GetNbrVertex());
  SetNbrFace(other.GetNbrFace());
  // Existing objects are reused and only empty slots filled. Both tables must be complete before
  // the loops below link their entries to each other.
  for (std::uint32_t i = 0; i < GetNbrVertex(); ++i)
    if (!GetVertex(i)) SetVertex(i, CreateNewVertex());
  for (std::uint32_t i = 0; i < GetNbrFace(); ++i)
    if (!GetFace(i)) SetFace(i, CreateNewFace());
  for (std::uint32_t i = 0; i < GetNbrVertex(); ++i) {
    GW_Vertex* src = other.GetVertex(i);
    GW_Vertex* dst = GetVertex(i);
    if (!src || !dst) continue;
    *dst = *src;
    // Assigning the vertex cleared its reference face, so it is set again to this mesh's own face
    // with the same ID.
    if (GW_Face* f = src->GetFace()) {
      GW_ASSERT(static_cast<std::uint32_t>(f->GetID()) < GetNbrFace());
      dst->SetFace(GetFace(static_cast<std::uint32_t>(f->GetID())));
    }
  }
  for (std::uint32_t i = 0; i < GetNbrFace(); ++i) {
    GW_Face* src = other.GetFace(i);
    GW_Face* dst = GetFace(i);
    if (!src || !dst) continue;
    *dst = *src;
    for (int k = 0; k < 3; ++k) {
      GW_Vertex* v = src->GetVertex(k);
      GW_ASSERT(!v || static_cast<std::uint32_t>(v->GetID()) < GetNbrVertex());
      // Corners are mapped by ID to this mesh's vertices, so the copy holds no counts on the
      // source's objects.
      dst->SetVertex(k, v ? GetVertex(static_cast<std::uint32_t>(v->GetID())) : nullptr);
      GW_Face* n = src->GetFaceNeighbor(k);
      dst->SetFaceNeighbor(k, n ? GetFace(static_cast<std::uint32_t>(n->GetID())) : nullptr);
    }
  }
  return *this;
}

}  // namespace GW
