// The geodesic mesh library: counting, connectivity, the walks around a vertex, the fast
// marching and the per-face interpolations of its distance field.

#include "GW_FaceIterator.h"
#include "GW_GeodesicFace.h"
#include "GW_GeodesicFront.h"
#include "GW_GeodesicMesh.h"
#include "GW_TriangularInterpolation_Cubic.h"
#include "GW_TriangularInterpolation_Linear.h"
#include "GW_TriangularInterpolation_Quadratic.h"
#include "GW_VertexIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace GW;

namespace {

// Fills a geodesic mesh the way the distance filter does (replacing what it held).
void FillMesh(GW_GeodesicMesh* mesh, const std::vector<std::array<double, 3>>& points,
              const std::vector<std::array<int, 3>>& faces) {
  mesh->SetNbrFace(0);
  mesh->SetNbrVertex(0);
  mesh->SetNbrVertex(static_cast<std::uint32_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    GW_Vertex* v = mesh->CreateNewVertex();
    v->SetPosition(GW_Vector3D(points[i][0], points[i][1], points[i][2]));
    mesh->SetVertex(static_cast<std::uint32_t>(i), v);
    v->SetID(static_cast<int>(i));
  }
  mesh->SetNbrFace(static_cast<std::uint32_t>(faces.size()));
  for (size_t j = 0; j < faces.size(); ++j) {
    GW_Face* f = mesh->CreateNewFace();
    for (int k = 0; k < 3; ++k) {
      GW_Vertex* v = mesh->GetVertex(static_cast<std::uint32_t>(faces[j][static_cast<size_t>(k)]));
      f->SetVertex(k, v);
      if (!v->GetFace()) v->SetFace(f);
    }
    mesh->SetFace(static_cast<std::uint32_t>(j), f);
    f->SetID(static_cast<int>(j));
  }
  mesh->BuildConnectivity();
  mesh->ResetGeodesicMesh();
}

std::unique_ptr<GW_GeodesicMesh> MakeMesh(const std::vector<std::array<double, 3>>& points,
                                          const std::vector<std::array<int, 3>>& faces) {
  auto mesh = std::make_unique<GW_GeodesicMesh>();
  FillMesh(mesh.get(), points, faces);
  return mesh;
}

// n x n cells of size h in z = 0, two triangles per cell.
void GridPoints(int n, double h, std::vector<std::array<double, 3>>& p,
                std::vector<std::array<int, 3>>& f) {
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) p.push_back({i * h, j * h, 0.0});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      f.push_back({a, b, d});
      f.push_back({a, d, c});
    }
}

std::unique_ptr<GW_GeodesicMesh> GridMesh(int n, double h) {
  std::vector<std::array<double, 3>> p;
  std::vector<std::array<int, 3>> f;
  GridPoints(n, h, p, f);
  return MakeMesh(p, f);
}

GW_GeodesicVertex* V(GW_GeodesicMesh& m, int i) {
  return static_cast<GW_GeodesicVertex*>(m.GetVertex(static_cast<std::uint32_t>(i)));
}

std::vector<int> Ring(GW_Vertex* v) {
  std::vector<int> ids;
  for (GW_VertexIterator it = v->BeginVertexIterator(); it != v->EndVertexIterator(); ++it)
    ids.push_back((*it)->GetID());
  return ids;
}

std::vector<int> Faces(GW_Vertex* v) {
  std::vector<int> ids;
  for (GW_FaceIterator it = v->BeginFaceIterator(); it != v->EndFaceIterator(); ++it)
    ids.push_back((*it)->GetID());
  return ids;
}

void March(GW_GeodesicMesh& mesh, std::initializer_list<int> seeds) {
  mesh.ResetGeodesicMesh();
  for (int s : seeds) mesh.AddStartVertex(*V(mesh, s));
  mesh.BeginFastMarching();
  while (!mesh.PerformFastMarchingOneStep()) {
  }
}

}  // namespace

TEST(GWMeshTest, CountsHoldVerticesUntilTheLastHolderLetsGo) {
  auto* v = new GW_Vertex();
  auto* f1 = new GW_Face();
  auto* f2 = new GW_Face();
  f1->UseIt();
  f2->UseIt();
  f1->SetVertex(0, v);
  f2->SetVertex(0, v);
  v->UseIt();  // the mesh table's count
  EXPECT_EQ(v->GetReferenceCounter(), 3);
  EXPECT_TRUE(GW_SmartCounter::ReleaseIt(f1));  // the face dies and releases v
  EXPECT_EQ(v->GetReferenceCounter(), 2);
  EXPECT_TRUE(GW_SmartCounter::ReleaseIt(f2));
  EXPECT_TRUE(GW_SmartCounter::ReleaseIt(v));
  EXPECT_FALSE(GW_SmartCounter::ReleaseIt(nullptr));

  // Shrinking the table releases the dropped vertices; faces keep theirs alive.
  auto mesh = GridMesh(2, 1.0);
  GW_Vertex* last = mesh->GetVertex(8);
  EXPECT_EQ(last->GetReferenceCounter(), 1 + 2);  // table + its two faces
  mesh->SetNbrVertex(4);
  EXPECT_EQ(mesh->GetNbrVertex(), 4u);
  EXPECT_EQ(last->GetReferenceCounter(), 2);
}

TEST(GWMeshTest, ConnectivityLinksSharedEdgesBothWaysAndLeavesBordersNull) {
  auto mesh = GridMesh(2, 1.0);  // 8 faces
  int border = 0;
  for (std::uint32_t j = 0; j < mesh->GetNbrFace(); ++j) {
    GW_Face* f = mesh->GetFace(j);
    for (int i = 0; i < 3; ++i) {
      GW_Face* g = f->GetFaceNeighbor(i);
      GW_Vertex* a = f->GetVertex((i + 1) % 3);
      GW_Vertex* b = f->GetVertex((i + 2) % 3);
      if (!g) {
        ++border;
        continue;
      }
      EXPECT_EQ(g->GetFaceNeighbor(a, b), f);
      EXPECT_NE(g->GetCornerIndex(a), -1);
      EXPECT_NE(g->GetCornerIndex(b), -1);
    }
  }
  EXPECT_EQ(border, 8);  // the grid's rim has 8 unit edges
  // A pair that is not an edge of the face gives neighbour 0.
  GW_Face* f = mesh->GetFace(0);
  EXPECT_EQ(f->GetEdgeNumber(f->GetVertex(0), mesh->GetVertex(8)), 0);
}

TEST(GWMeshTest, WalksAroundInnerBorderAndLooseVertices) {
  auto mesh = GridMesh(2, 1.0);
  // Inner vertex 4: six faces, six neighbours, each once.
  const auto inner = Ring(mesh->GetVertex(4));
  EXPECT_EQ(std::set<int>(inner.begin(), inner.end()), (std::set<int>{0, 1, 3, 5, 7, 8}));
  EXPECT_EQ(inner.size(), 6u);
  EXPECT_EQ(Faces(mesh->GetVertex(4)).size(), 6u);
  // Border vertices, whatever face is their reference: k faces give k + 1 neighbours.
  for (int b : {1, 3, 5, 7, 2, 6}) {
    GW_Vertex* v = mesh->GetVertex(static_cast<std::uint32_t>(b));
    std::set<int> expectedFaces;
    for (std::uint32_t j = 0; j < mesh->GetNbrFace(); ++j)
      if (mesh->GetFace(j)->GetCornerIndex(v) >= 0) expectedFaces.insert(static_cast<int>(j));
    for (int ref : expectedFaces) {
      v->SetFace(mesh->GetFace(static_cast<std::uint32_t>(ref)));
      const auto ring = Ring(v);
      const auto faces = Faces(v);
      SCOPED_TRACE(testing::Message() << "vertex " << b << " reference face " << ref);
      EXPECT_EQ(ring.size(), expectedFaces.size() + 1);
      EXPECT_EQ(std::set<int>(ring.begin(), ring.end()).size(), ring.size());
      EXPECT_EQ(std::set<int>(faces.begin(), faces.end()), expectedFaces);
      EXPECT_EQ(faces.size(), expectedFaces.size());
    }
  }
  // A vertex of no face has no reference face: nothing to visit.
  GW_Vertex loose;
  EXPECT_TRUE(Ring(&loose).empty());
  EXPECT_TRUE(Faces(&loose).empty());
}

TEST(GWMarchingTest, FirstStepOpensTheSeedsRingAtEdgeLengths) {
  auto mesh = GridMesh(4, 0.5);
  const int seed = 12;  // the centre
  mesh->ResetGeodesicMesh();
  mesh->AddStartVertex(*V(*mesh, seed));
  mesh->BeginFastMarching();
  EXPECT_FALSE(mesh->PerformFastMarchingOneStep());
  EXPECT_EQ(V(*mesh, seed)->GetState(), GW_GeodesicVertex::kDead);
  EXPECT_EQ(V(*mesh, seed)->GetDistance(), 0.0);
  for (GW_VertexIterator it = V(*mesh, seed)->BeginVertexIterator();
       it != V(*mesh, seed)->EndVertexIterator(); ++it) {
    auto* n = static_cast<GW_GeodesicVertex*>(*it);
    EXPECT_EQ(n->GetState(), GW_GeodesicVertex::kOpen);
    EXPECT_DOUBLE_EQ(n->GetDistance(), (n->GetPosition() - V(*mesh, seed)->GetPosition()).Norm());
    EXPECT_EQ(n->GetFront(), V(*mesh, seed));
  }
}

TEST(GWMarchingTest, PlanarDistancesAreEuclideanAndScaleWithTheWeight) {
  auto mesh = GridMesh(20, 0.5);  // 10 x 10
  const int seed = 10 * 21 + 10;
  March(*mesh, {seed});
  std::vector<double> plain;
  double worst = 0.0;
  for (std::uint32_t i = 0; i < mesh->GetNbrVertex(); ++i) {
    GW_GeodesicVertex* v = V(*mesh, static_cast<int>(i));
    ASSERT_EQ(v->GetState(), GW_GeodesicVertex::kDead);
    const double exact = (v->GetPosition() - V(*mesh, seed)->GetPosition()).Norm();
    EXPECT_GE(v->GetDistance(), exact - 1e-9);
    worst = std::max(worst, v->GetDistance() - exact);
    plain.push_back(v->GetDistance());
  }
  EXPECT_LT(worst, 0.5);  // first order: within one edge length at 14 edges from the seed
  // Weight 2 everywhere doubles every distance.
  mesh->SetWeightCallback([](GW_GeodesicVertex&, void*) { return 2.0; });
  March(*mesh, {seed});
  for (std::uint32_t i = 0; i < mesh->GetNbrVertex(); ++i)
    EXPECT_NEAR(V(*mesh, static_cast<int>(i))->GetDistance(), 2.0 * plain[i], 1e-9);
}

TEST(GWMarchingTest, AMeshRefilledBetweenRunsMarchesOnItsNewFaces) {
  // The marching keeps per-vertex tables of the connectivity between runs; a mesh filled again
  // with other faces (here a finer, sheared grid) must march exactly like a fresh mesh of them.
  auto reused = GridMesh(6, 1.0);
  March(*reused, {0});
  March(*reused, {3});
  std::vector<std::array<double, 3>> p;
  std::vector<std::array<int, 3>> f;
  GridPoints(12, 0.5, p, f);
  for (auto& q : p) q[0] += 0.3 * q[1];
  FillMesh(reused.get(), p, f);
  auto fresh = MakeMesh(p, f);
  for (int seed : {0, 90}) {
    March(*reused, {seed});
    March(*fresh, {seed});
    for (std::uint32_t i = 0; i < fresh->GetNbrVertex(); ++i) {
      ASSERT_EQ(V(*fresh, int(i))->GetState(), GW_GeodesicVertex::kDead) << i;
      ASSERT_EQ(V(*reused, int(i))->GetState(), GW_GeodesicVertex::kDead) << i;
      ASSERT_EQ(V(*reused, int(i))->GetDistance(), V(*fresh, int(i))->GetDistance()) << i;
    }
  }
}

TEST(GWMarchingTest, KeptCornerTablesMarchExactlyLikeTheFanWalk) {
  // A jittered, sheared grid (obtuse corners unfold, many equal keys near the seed's axes)
  // marched from the kept tables and, with vertex IDs that are not the table indices, by walking
  // the fans: the same bits at every vertex, for the seed in a corner and in the middle.
  std::vector<std::array<double, 3>> p;
  std::vector<std::array<int, 3>> f;
  GridPoints(16, 0.5, p, f);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.12, 0.12);
  for (size_t i = 0; i < p.size(); i += 3) {
    p[i][0] += jitter(random);
    p[i][1] += jitter(random);
  }
  for (auto& q : p) q[0] += 0.6 * q[1];
  auto tables = MakeMesh(p, f);
  auto walk = MakeMesh(p, f);
  const auto n = static_cast<int>(walk->GetNbrVertex());
  for (int i = 0; i < n; ++i) V(*walk, i)->SetID(i + n);
  for (int seed : {0, 8 * 17 + 8}) {
    March(*tables, {seed});
    March(*walk, {seed});
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(V(*tables, i)->GetState(), GW_GeodesicVertex::kDead) << i;
      ASSERT_EQ(V(*tables, i)->GetDistance(), V(*walk, i)->GetDistance()) << i;
    }
  }
}

// The marching step written out as the algorithm states it, on a second mesh through the public
// candidate update: the fixed vertex's neighbours each take the best candidate through every
// face around them (not only the faces at the edge to the fixed vertex), with the fixed vertex's
// front, and an Open vertex takes a candidate that is not worse together with its front.
namespace {

void MarchByTheSteps(GW_GeodesicMesh& mesh, const std::vector<int>& seeds) {
  mesh.ResetGeodesicMesh();
  std::multimap<float, GW_GeodesicVertex*> front;
  std::map<GW_GeodesicVertex*, std::multimap<float, GW_GeodesicVertex*>::iterator> entry;
  for (int id : seeds) {
    GW_GeodesicVertex* seed = V(mesh, id);
    seed->SetFront(seed);
    seed->SetDistance(0.0);
    seed->SetState(GW_GeodesicVertex::kOpen);
    entry[seed] = front.emplace(0.0f, seed);
  }
  while (!front.empty()) {
    GW_GeodesicVertex* s = front.begin()->second;
    front.erase(front.begin());
    entry.erase(s);
    s->SetState(GW_GeodesicVertex::kDead);
    int ring = 0;
    for (GW_VertexIterator it = s->BeginVertexIterator(); it != s->EndVertexIterator() && ring < 102; ++it, ++ring) {
      auto* v = static_cast<GW_GeodesicVertex*>(*it);
      double best = 1e9;
      int faces = 0;
      for (GW_FaceIterator fit = v->BeginFaceIterator(); fit != v->EndFaceIterator() && faces < 102; ++fit, ++faces) {
        auto* f = static_cast<GW_GeodesicFace*>(*fit);
        const int i = f->GetCornerIndex(v);
        auto* e = static_cast<GW_GeodesicVertex*>(f->GetVertex((i + 1) % 3));
        auto* g = static_cast<GW_GeodesicVertex*>(f->GetVertex((i + 2) % 3));
        if (g->GetDistance() < e->GetDistance()) std::swap(e, g);
        best = std::min(best, mesh.ComputeVertexUpdate(*f, *v, *e, *g, s->GetFront()));
      }
      if (v->GetState() == GW_GeodesicVertex::kFar) {
        v->SetDistance(best);
        v->SetState(GW_GeodesicVertex::kOpen);
        v->SetFront(s->GetFront());
        entry[v] = front.emplace(static_cast<float>(best), v);
      } else if (v->GetState() == GW_GeodesicVertex::kOpen && best <= v->GetDistance()) {
        const bool lower = best < v->GetDistance();
        v->SetFront(s->GetFront());
        v->SetDistance(best);
        if (lower) {
          front.erase(entry[v]);
          entry[v] = front.emplace(static_cast<float>(best), v);
        }
      }
    }
  }
}

}  // namespace

TEST(GWMarchingTest, SeveralFrontsMarchAsTheStepsSayOnRegularAndJitteredGrids) {
  // Seeds whose fronts meet along lines of equal distance on a regular 12 x 12 grid (where a
  // vertex reached equally from two fronts changes hands, and a face away from the fixed vertex
  // then supports a neighbour from the new front), and on a jittered, sheared 16 x 16 grid.
  struct Case {
    int cells;
    bool jittered;
    std::vector<int> seeds;
  };
  const Case cases[] = {{12, false, {165, 27, 44, 159}},
                        {12, false, {120, 162, 108, 117, 101, 55}},
                        {12, false, {119, 149, 38, 43}},
                        {16, true, {2 * 17 + 3, 2 * 17 + 13, 14 * 17 + 8, 8 * 17 + 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seeds.front());
    std::vector<std::array<double, 3>> p;
    std::vector<std::array<int, 3>> f;
    GridPoints(c.cells, 0.5, p, f);
    if (c.jittered) {
      std::mt19937 random(11);
      std::uniform_real_distribution<double> jitter(-0.12, 0.12);
      for (auto& q : p) {
        q[0] += jitter(random) + 0.4 * q[1];
        q[1] += jitter(random);
      }
    }
    auto marched = MakeMesh(p, f);
    auto stepped = MakeMesh(p, f);
    marched->ResetGeodesicMesh();
    for (int id : c.seeds) marched->AddStartVertex(*V(*marched, id));
    marched->BeginFastMarching();
    while (!marched->PerformFastMarchingOneStep()) {
    }
    MarchByTheSteps(*stepped, c.seeds);
    const auto n = static_cast<int>(marched->GetNbrVertex());
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(V(*marched, i)->GetState(), GW_GeodesicVertex::kDead) << i;
      EXPECT_EQ(V(*marched, i)->GetDistance(), V(*stepped, i)->GetDistance()) << i;
      ASSERT_NE(V(*marched, i)->GetFront(), nullptr);
      EXPECT_EQ(V(*marched, i)->GetFront()->GetID(), V(*stepped, i)->GetFront()->GetID()) << i;
    }
  }
}

TEST(GWMarchingTest, TheFrontGivesUpVerticesInTheOrderOfAnOrderedMultimap) {
  // Random entries, moves and removals with few distinct keys, against a multimap that inserts
  // behind equal keys: the same vertex leaves first at every step.
  std::vector<GW_GeodesicVertex> vertices(200);
  GW_GeodesicFront front;
  std::multimap<float, GW_GeodesicVertex*> reference;
  std::map<GW_GeodesicVertex*, std::multimap<float, GW_GeodesicVertex*>::iterator> where;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> pick(0, 199), key(0, 9), action(0, 3);
  for (int step = 0; step < 5000; ++step) {
    GW_GeodesicVertex* v = &vertices[static_cast<size_t>(pick(random))];
    const auto k = static_cast<float>(key(random));
    const int a = action(random);
    const bool inside = where.count(v) > 0;
    if (a == 0 && !reference.empty()) {
      ASSERT_EQ(front.Top(), reference.begin()->second) << step;
      where.erase(reference.begin()->second);
      reference.erase(reference.begin());
      front.Pop();
    } else if (inside && a == 1) {
      reference.erase(where[v]);
      where.erase(v);
      front.Erase(*v);
    } else if (inside) {
      reference.erase(where[v]);
      where[v] = reference.insert({k, v});
      front.Update(*v, k);
    } else {
      where[v] = reference.insert({k, v});
      front.Push(*v, k);
    }
    ASSERT_EQ(front.size(), reference.size());
  }
  while (!reference.empty()) {
    ASSERT_EQ(front.Top(), reference.begin()->second);
    reference.erase(reference.begin());
    front.Pop();
  }
  EXPECT_TRUE(front.empty());
}

TEST(GWMarchingTest, RefusedVerticesStayFarAndSoDoesWhatOnlyTheyReach) {
  auto mesh = GridMesh(4, 1.0);  // columns x = 0..4
  // Refuse the column x = 2: the side x > 2 is reachable only through it.
  mesh->SetVertexInsertionCallback(
      [](GW_GeodesicVertex& v, double, void*) { return std::fabs(v.GetPosition()[0] - 2.0) > 0.1; });
  March(*mesh, {0});
  for (std::uint32_t i = 0; i < mesh->GetNbrVertex(); ++i) {
    GW_GeodesicVertex* v = V(*mesh, static_cast<int>(i));
    const bool reachable = v->GetPosition()[0] < 1.9;
    EXPECT_EQ(v->GetState() == GW_GeodesicVertex::kDead, reachable) << i;
    if (!reachable) {
      EXPECT_EQ(v->GetDistance(), 1e9) << i;
    }
  }
  // A stop callback ends the marching early and is not asked after the front empties.
  mesh->SetVertexInsertionCallback(nullptr);
  static int asked = 0;
  asked = 0;
  mesh->SetForceStopCallback([](GW_GeodesicVertex& v, void*) {
    ++asked;
    return v.GetID() == 6;
  });
  March(*mesh, {0});
  EXPECT_EQ(V(*mesh, 6)->GetState(), GW_GeodesicVertex::kDead);
  EXPECT_NE(V(*mesh, 24)->GetState(), GW_GeodesicVertex::kDead);
  mesh->SetForceStopCallback([](GW_GeodesicVertex&, void*) {
    ++asked;
    return false;
  });
  asked = 0;
  March(*mesh, {0});
  EXPECT_EQ(asked, 24);  // 25 steps, the last one empties the front
}

TEST(GWMarchingTest, TriangleUpdateFallsBackToTheEdgesWithoutARealRoot) {
  // Right angle at C, A and B at 1 with distance 0 each: a wave along AB reaches C from inside
  // the triangle at 1/sqrt(2).
  EXPECT_NEAR(GW_GeodesicMesh::ComputeTriangleUpdate(0.0, 0.0, 1.0, 1.0, 0.0, 1.0), std::sqrt(0.5),
              1e-12);
  // dB - dA larger than the edge between them: no real root, the edge update.
  EXPECT_DOUBLE_EQ(GW_GeodesicMesh::ComputeTriangleUpdate(0.0, 5.0, 1.0, 1.0, 0.5, 1.0), 1.0);
}

TEST(GWInterpolationTest, EveryKindRecoversALinearFieldsGradient) {
  auto mesh = GridMesh(4, 1.0);
  // Distances along the field d = 0.6 x + 0.8 y + 1 (gradient (0.6, 0.8), unit).
  for (std::uint32_t i = 0; i < mesh->GetNbrVertex(); ++i) {
    const GW_Vector3D& p = V(*mesh, static_cast<int>(i))->GetPosition();
    V(*mesh, static_cast<int>(i))->SetDistance(0.6 * p[0] + 0.8 * p[1] + 1.0);
  }
  for (std::uint32_t j : {0u, 9u, 13u}) {  // a rim face and inner faces
    auto* face = static_cast<GW_GeodesicFace*>(mesh->GetFace(j));
    auto* A = static_cast<GW_GeodesicVertex*>(face->GetVertex(0));
    auto* B = static_cast<GW_GeodesicVertex*>(face->GetVertex(1));
    auto* C = static_cast<GW_GeodesicVertex*>(face->GetVertex(2));
    const GW_Vector3D eA = (A->GetPosition() - C->GetPosition()) / (A->GetPosition() - C->GetPosition()).Norm();
    const GW_Vector3D eB = (B->GetPosition() - C->GetPosition()) / (B->GetPosition() - C->GetPosition()).Norm();
    for (int kind : {0, 1, 2}) {
      face->SetUpTriangularInterpolation(kind);
      EXPECT_EQ(face->GetTriangularInterpolation()->GetKind(), kind);
      for (const auto& w : std::vector<std::array<double, 2>>{{0.2, 0.3}, {0.6, 0.1}}) {
        double ga, gb;
        face->ComputeGradient(*A, *B, *C, w[0], w[1], ga, gb);
        const GW_Vector3D g = eA * ga + eB * gb;
        SCOPED_TRACE(testing::Message() << "face " << j << " kind " << kind);
        EXPECT_NEAR(g[0], 0.6, 1e-6);
        EXPECT_NEAR(g[1], 0.8, 1e-6);
        // Corners given in another order: the same planar gradient.
        double gc, gd;
        face->ComputeGradient(*C, *A, *B, 1.0 - w[0] - w[1], w[0], gc, gd);
        const GW_Vector3D eC = (C->GetPosition() - B->GetPosition()) / (C->GetPosition() - B->GetPosition()).Norm();
        const GW_Vector3D eA2 = (A->GetPosition() - B->GetPosition()) / (A->GetPosition() - B->GetPosition()).Norm();
        const GW_Vector3D h = eC * gc + eA2 * gd;
        EXPECT_NEAR(h[0], 0.6, 1e-6);
        EXPECT_NEAR(h[1], 0.8, 1e-6);
      }
      EXPECT_NEAR(face->GetTriangularInterpolation()->ComputeValue(*A, *B, *C, 1.0, 0.0),
                  A->GetDistance(), 1e-9);
    }
  }
}

TEST(GWInterpolationTest, ALoneFacesQuadraticModelIsTheLinearOneAndAFlatFaceHasNoGradient) {
  auto lone = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0.5, 1.5, 0}}, {{0, 1, 2}});
  V(*lone, 0)->SetDistance(1.0);
  V(*lone, 1)->SetDistance(3.0);
  V(*lone, 2)->SetDistance(0.5);
  auto* face = static_cast<GW_GeodesicFace*>(lone->GetFace(0));
  double lin[2], quad[2];
  face->SetUpTriangularInterpolation(0);
  face->ComputeGradient(*V(*lone, 0), *V(*lone, 1), *V(*lone, 2), 0.3, 0.3, lin[0], lin[1]);
  face->SetUpTriangularInterpolation(1);
  face->ComputeGradient(*V(*lone, 0), *V(*lone, 1), *V(*lone, 2), 0.3, 0.3, quad[0], quad[1]);
  // The sample angles come from arc cosines near 0, good to about 1e-8.
  EXPECT_NEAR(quad[0], lin[0], 1e-6);
  EXPECT_NEAR(quad[1], lin[1], 1e-6);

  auto flat = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
  V(*flat, 0)->SetDistance(0.0);
  V(*flat, 1)->SetDistance(1.0);
  V(*flat, 2)->SetDistance(2.0);
  auto* degenerate = static_cast<GW_GeodesicFace*>(flat->GetFace(0));
  for (int kind : {1, 2}) {
    degenerate->SetUpTriangularInterpolation(kind);
    double ga = 7, gb = 7;
    degenerate->ComputeGradient(*V(*flat, 0), *V(*flat, 1), *V(*flat, 2), 0.3, 0.3, ga, gb);
    EXPECT_EQ(ga, 0.0);
    EXPECT_EQ(gb, 0.0);
  }
}
