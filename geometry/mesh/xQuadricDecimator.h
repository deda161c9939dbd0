#pragma once
// xQuadricDecimator: edge collapse driven by quadric error metrics, with a threshold that grows
// from pass to pass, a flip test on every collapse, the link condition (no collapse that would
// pinch the surface into an edge of three triangles or fold a tetrahedron flat) and locked
// vertices (open borders, or the caller's mask).  Lives for one DecimateMesh call.

#include <cstdint>
#include <vector>

class xQuadricDecimator {
 public:
  struct Triangle {
    std::int32_t v[3] = {0, 0, 0};
    double err[4] = {0, 0, 0, 0};
    std::uint8_t deleted = 0;
    std::uint8_t dirty = 0;
    double n[3] = {0, 0, 0};
  };
  struct Vertex {
    double p[3] = {0, 0, 0};
    std::int32_t tstart = 0;
    std::int32_t tcount = 0;
    double q[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t border = 0;
  };
  struct Ref {
    std::int32_t tid = 0;
    std::int32_t tvertex = 0;
  };

  std::vector<Triangle> triangles;
  std::vector<Vertex> vertices;
  std::vector<Ref> refs;

  // Collapses edges until at most target triangles are left (or 100 passes ran).
  void Simplify(std::int64_t target, double aggressiveness, bool maskGiven);

 private:
  void Update(int pass, bool maskGiven);
  double EdgeError(std::int32_t a, std::int32_t b, double p[3]) const;
  bool Flipped(const double p[3], std::int32_t a, std::int32_t b,
               std::vector<std::uint8_t>& marks) const;
  bool StrandsLockedVertex(std::int32_t a, std::int32_t b) const;
  bool KeepsManifold(std::int32_t a, std::int32_t b, std::vector<std::int32_t>& ringA,
                     std::vector<std::int32_t>& ringB) const;
  bool Ring(std::int32_t v, std::vector<std::int32_t>& ring) const;
  void UpdateTriangles(std::int32_t i0, const Vertex& fan, const std::vector<std::uint8_t>& marks);
  void Compact();

  std::int64_t deletedCount = 0;
};
