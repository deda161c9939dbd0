#pragma once
// Mesh: a light triangle mesh built from a vtkPolyData for the teeth extraction: shared vertex
// records (position, normal), shared face records (corners, normal), the incident faces of every
// vertex in ascending face order and, on first request, the neighbours of every vertex (the
// distinct other corners of its incident faces, in face order and a, b, c within a face).
//
// Face normals, then vertex normals, are computed in parallel at construction.  After that the
// mesh is only read, except for the one-time creation of the neighbour lists, which is not
// guarded: the first request must not run concurrently with any other.
//
// @warning The input must be a pure triangle mesh: every polygon cell is read as a triangle (its
// first three ids, lower 32 bits); a cell with fewer than three ids is skipped.
// @sa ComputeGraphDistances, TeethExtractor

#include "Face.h"
#include "Vertex3D.h"

#include <cstdint>
#include <memory>
#include <vector>

class vtkPolyData;

class Mesh {
 public:
  explicit Mesh(vtkPolyData* input);

  std::int32_t NumberOfVertices() const { return std::int32_t(Vertices.size()); }
  std::int32_t NumberOfFaces() const { return std::int32_t(Faces.size()); }
  const Vertex3D& VertexAt(std::int32_t v) const { return *Vertices[std::size_t(v)]; }
  const Face& FaceAt(std::int32_t f) const { return *Faces[std::size_t(f)]; }
  const std::shared_ptr<Vertex3D>& SharedVertex(std::int32_t v) const { return Vertices[std::size_t(v)]; }
  const std::shared_ptr<Face>& SharedFace(std::int32_t f) const { return Faces[std::size_t(f)]; }
  const std::vector<std::int32_t>& IncidentFaces(std::int32_t v) const { return Incident[std::size_t(v)]; }

  // Builds the neighbour lists when their count differs from the vertex count; afterwards a read.
  const std::vector<std::vector<std::int32_t>>& Neighbours();

 private:
  void ComputeNormals();

  std::vector<std::shared_ptr<Vertex3D>> Vertices;
  std::vector<std::shared_ptr<Face>> Faces;
  std::vector<std::vector<std::int32_t>> Incident;
  std::vector<std::vector<std::int32_t>> NeighbourLists;
};
