#pragma once
// GW_Mesh: the vertex and face tables of a geodesic mesh, each entry holding one count, and
// the face-adjacency build.
//
// Building order: SetNbrVertex(n); a vertex per index (CreateNewVertex, position, SetVertex,
// SetID); SetNbrFace(m); a face per index with its corners, each corner without a reference face
// taking this face as reference; SetFace, SetID; finally BuildConnectivity.

#include <cstdint>
#include <vector>

namespace GW {

class GW_Face;
class GW_Vertex;

class GW_Mesh {
 public:
  GW_Mesh() = default;
  virtual ~GW_Mesh();
  GW_Mesh(const GW_Mesh&) = delete;
  virtual GW_Mesh& operator=(const GW_Mesh& other);

  virtual GW_Vertex* GetRandomVertex();
  virtual GW_Vertex* CreateNewVertex();
  virtual GW_Face* CreateNewFace();

  void SetNbrVertex(std::uint32_t n);
  std::uint32_t GetNbrVertex() const { return static_cast<std::uint32_t>(Vertices_.size()); }
  void SetNbrFace(std::uint32_t n);
  std::uint32_t GetNbrFace() const { return static_cast<std::uint32_t>(Faces_.size()); }

  // Indices are checked by a report only; out of range gives null (get) or nothing (set).
  GW_Vertex* GetVertex(std::uint32_t i) const;
  void SetVertex(std::uint32_t i, GW_Vertex* v);
  GW_Face* GetFace(std::uint32_t i) const;
  void SetFace(std::uint32_t i, GW_Face* f);

  // Sets every face's three neighbours from the shared edges (consistent on manifold edges).
  void BuildConnectivity();

  // Changes whenever the tables or the connectivity change, so that data derived from the
  // connectivity (the marching's face fans) knows when it is out of date.
  std::uint64_t GetConnectivityStamp() const { return ConnectivityStamp_; }

 private:
  std::vector<GW_Vertex*> Vertices_;
  std::vector<GW_Face*> Faces_;
  std::uint64_t ConnectivityStamp_ = 0;
};

}  // namespace GW
