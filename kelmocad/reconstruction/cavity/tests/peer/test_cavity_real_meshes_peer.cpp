// The cavity geometry on libcgal-demo's real meshes: the edge-graph distances on elephant.off
// against scipy's csgraph.dijkstra over the same edges (python3-scipy as a child process), and
// the seeded teeth extraction on three_peaks.off, whose seeded peak is labelled down to the
// valleys between it and its neighbours.

#include "ComputeGraphDistances.h"
#include "Mesh.h"
#include "TeethExtractor.h"
#include "xArchivedMeshes.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// Shortest paths over the mesh's edges with float32 edge lengths, as the mesh measures them.
const char* ScipyDijkstra =
    "import sys, numpy as np\n"
    "from scipy.sparse import coo_matrix\n"
    "from scipy.sparse.csgraph import dijkstra\n"
    "tok = open(sys.argv[1]).read().split()\n"
    "nv, nf = int(tok[1]), int(tok[2])\n"
    "v = np.array(tok[4:4 + 3 * nv], dtype=np.float64).astype(np.float32)\n"
    "v = v.reshape(-1, 3)\n"
    "f = np.array(tok[4 + 3 * nv:4 + 3 * nv + 4 * nf], dtype=np.int64).reshape(-1, 4)[:, 1:]\n"
    "a = np.concatenate([f[:, 0], f[:, 1], f[:, 2]]); b = np.concatenate([f[:, 1], f[:, 2], f[:, 0]])\n"
    "w = np.linalg.norm((v[a] - v[b]).astype(np.float32), axis=1).astype(np.float64)\n"
    "g = coo_matrix((w, (a, b)), shape=(nv, nv)).tocsr()\n"
    "src = [int(s) for s in sys.stdin.read().split()]\n"
    "d = dijkstra(g, directed=False, indices=src, min_only=True)\n"
    "print(' '.join('%.9g' % x for x in d))\n";

std::vector<double> RunScipy(const QString& off, const std::string& sources) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c", ScipyDijkstra, off});
  if (!python.waitForStarted(20000)) return {};
  python.write(sources.c_str(), qint64(sources.size()));
  python.closeWriteChannel();
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << python.readAllStandardError().toStdString();
    return {};
  }
  std::istringstream out(python.readAllStandardOutput().toStdString());
  std::vector<double> values;
  for (std::string token; out >> token;) values.push_back(token == "inf" ? HUGE_VAL : std::stod(token));
  return values;
}

}  // namespace

TEST(CavityRealMeshesPeer, ElephantDistancesEqualScipyDijkstra) {
  QTemporaryDir dir;
  const QString off = vltest::UnpackArchivedMesh(dir, "elephant.off");
  ASSERT_FALSE(off.isEmpty()) << "libcgal-demo's data archive is missing";
  auto polys = vltest::ReadArchivedOff(dir, "elephant.off");
  ASSERT_TRUE(polys);
  auto mesh = std::make_shared<Mesh>(polys);
  const std::int32_t n = mesh->NumberOfVertices();
  for (const std::vector<std::int32_t>& chosen : {std::vector<std::int32_t>{0}, {17, 1200, n - 1}}) {
    std::vector<bool> sources(std::size_t(n), false);
    std::string list;
    for (std::int32_t s : chosen) {
      sources[std::size_t(s)] = true;
      list += std::to_string(s) + " ";
    }
    SCOPED_TRACE(list);
    const auto scipy = RunScipy(off, list);
    ASSERT_EQ(scipy.size(), std::size_t(n));
    const auto ours = ComputeGraphDistances(mesh, sources, -1.0f);
    ASSERT_EQ(ours.size(), std::size_t(n) - chosen.size());
    double worst = 0.0;
    for (const auto& [vertex, distance] : ours) {
      const double expected = scipy[std::size_t(vertex)];
      ASSERT_TRUE(std::isfinite(expected)) << vertex;
      worst = std::max(worst, std::abs(distance - expected) / expected);
    }
    EXPECT_LT(worst, 1e-5);
  }
}

TEST(CavityRealMeshesPeer, ThreePeaksSeededPeakIsLabelledToItsValleys) {
  QTemporaryDir dir;
  auto polys = vltest::ReadArchivedOff(dir, "three_peaks.off");
  ASSERT_TRUE(polys) << "libcgal-demo's data archive is missing";
  // The surface rises towards -y in three peaks; their tips are the lowest-y vertices of their
  // neighbourhoods.
  struct Tip {
    double x, z;
  };
  const Tip tips[3] = {{0.0, 7.257143}, {-4.25, 12.742857}, {4.0, 12.742857}};
  const auto nearestTip = [&tips](const double* p) {
    int best = 0;
    for (int t = 1; t < 3; ++t)
      if (std::hypot(p[0] - tips[t].x, p[2] - tips[t].z) < std::hypot(p[0] - tips[best].x, p[2] - tips[best].z)) best = t;
    return best;
  };
  std::vector<vtkIdType> seed, background;
  for (vtkIdType i = 0; i < polys->GetNumberOfPoints(); ++i) {
    const double* p = polys->GetPoint(i);
    if (p[1] > -6.0) continue;
    (nearestTip(p) == 0 ? seed : background).push_back(i);
  }
  ASSERT_FALSE(seed.empty());
  ASSERT_FALSE(background.empty());
  TeethExtractor extractor(polys, 1.0f, 18);
  extractor.AddSeeds(seed, 2);
  extractor.AddBackgroundSeeds(background);
  extractor.ComputeTransitions();
  std::string message;
  ASSERT_TRUE(extractor.Extract(message));
  extractor.CleanIsolatedLabels();
  // Above the valley floor each peak's flank belongs to its own tip: the seeded one to the tooth.
  int counts[3] = {0, 0, 0}, right[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < polys->GetNumberOfPoints(); ++i) {
    const double* p = polys->GetPoint(i);
    if (p[1] > -2.0) continue;
    const int tip = nearestTip(p);
    ++counts[tip];
    right[tip] += extractor.GetResultLabels()[std::size_t(i)] == (tip == 0 ? 2 : 0);
  }
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    ASSERT_GT(counts[t], 20);
    EXPECT_GT(double(right[t]) / counts[t], 0.95) << right[t] << " of " << counts[t];
  }
  // The base plane away from the seeded peak's foot carries no tooth label.
  int baseTooth = 0;
  for (vtkIdType i = 0; i < polys->GetNumberOfPoints(); ++i)
    if (const double* p = polys->GetPoint(i); p[1] > 6.5 && std::hypot(p[0] - tips[0].x, p[2] - tips[0].z) > 7.0)
      baseTooth += extractor.GetResultLabels()[std::size_t(i)] != 0;
  EXPECT_EQ(baseTooth, 0);
}
