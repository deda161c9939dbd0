// The curvature estimation on real scanned meshes from Debian's libcgal-demo data, judged by
// CGAL's Monge_via_jet_fitting (degree 3 fit, degree 2 Monge form) on each vertex's 2-ring.  The
// two estimators fit differently (ours uses the normals too), so the check is that the larger
// curvature magnitudes of both track each other across the mesh.

#include "Crest.h"
#include "CurvatureData.h"
#include "xCgalJetFitting.h"

#include <CGAL/IO/OFF.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using Kernel = cgaljudge::JetKernel;

// Both estimators are asked about the same vertices, so one index has to mean the same vertex in
// xyz, faces, the mesh and the curvature data.
TEST(CrestCgalPeer, CurvatureMagnitudesTrackJetFitting) {
  for (const char* name : {"head.off", "bunny00.off"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    const QString member = QString("data/meshes/") + name;
    QProcess tar;
    tar.start("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), member});
    ASSERT_TRUE(tar.waitForFinished(120000) && tar.exitCode() == 0) << "libcgal-demo's data is needed";
    std::vector<Kernel::Point_3> xyz;
    std::vector<std::vector<std::size_t>> faces;
    ASSERT_TRUE(CGAL::IO::read_OFF((dir.path() + "/" + member).toStdString(), xyz, faces));
    vtkNew<vtkPolyData> mesh;
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    for (const auto& p : xyz) points->InsertNextPoint(p.x(), p.y(), p.z());
    vtkNew<vtkCellArray> cells;
    for (const auto& f : faces) {
      ASSERT_EQ(f.size(), 3u);
      cells->InsertNextCell({vtkIdType(f[0]), vtkIdType(f[1]), vtkIdType(f[2])});
    }
    mesh->SetPoints(points);
    mesh->SetPolys(cells);
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(mesh);
    // Splitting would duplicate vertices along sharp edges and shift the numbering that data, ring
    // and xyz share; the count check below guards this.
    normals->SplittingOff();
    normals->ComputeCellNormalsOff();
    normals->Update();
    vtkPolyData* withNormals = normals->GetOutput();
    const vtkIdType n = withNormals->GetNumberOfPoints();
    ASSERT_EQ(n, vtkIdType(xyz.size()));
    CurvatureData data(n);
    Crest crest;
    ASSERT_TRUE(crest.Compute(withNormals, data)) << crest.GetError();

    // A triangle 4, 7, 9 adds 7 and 9 to the ring of 4. Sets are used because neighbouring
    // triangles name the same vertex again.
    std::vector<std::set<std::size_t>> ring(n);
    for (const auto& f : faces)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          if (a != b) ring[f[a]].insert(f[b]);
    std::vector<double> ours, theirs;
    // Every third vertex is enough for the statistics and saves two thirds of the fits.
    for (vtkIdType i = 0; i < n; i += 3) {
      std::set<std::size_t> all(ring[i]);
      for (const std::size_t j : ring[i]) all.insert(ring[j].begin(), ring[j].end());
      // The neighbours' rings contain the vertex itself, which would otherwise enter the fit
      // twice.
      all.erase(std::size_t(i));
      // The vertex goes in first because CGAL's jet fitting takes the first point as the one whose
      // curvature is wanted.
      std::vector<Kernel::Point_3> local{xyz[i]};
      for (const std::size_t j : all) local.push_back(xyz[j]);
      // A degree 3 fit in two variables has 4 * 5 / 2 = 10 coefficients, so 12 points leave a
      // small surplus.
      if (local.size() < 12) continue;
      const cgaljudge::MongeForm form = cgaljudge::FitMonge(local, 3, 2);
      // The larger magnitude does not depend on which way the normal points: curvatures 0.2 and
      // -0.5 become 0.5 and -0.2 when it flips, and both give 0.5.
      theirs.push_back(std::max(std::fabs(form.k1), std::fabs(form.k2)));
      ours.push_back(std::max(std::fabs(data.kmax[i]), std::fabs(data.kmin[i])));
    }
    ASSERT_GT(ours.size(), 100u);
    // Rank correlation of the two magnitudes, and their typical ratio.
    const auto ranks = [](const std::vector<double>& v) {
      // Sorts indices by value and then inverts the order: 0.3, 0.1, 0.2 sorts to indices 1, 2, 0
      // and yields the ranks 2, 0, 1.
      std::vector<std::size_t> order(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
      std::vector<double> r(v.size());
      for (std::size_t k = 0; k < order.size(); ++k) r[order[k]] = double(k);
      return r;
    };
    const std::vector<double> ra = ranks(ours), rb = ranks(theirs);
    // The mean of the ranks 0 to n - 1, for instance 2 for five values. It serves both lists
    // because each holds the same ranks in another order.
    const double m = double(ra.size() - 1) / 2;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t k = 0; k < ra.size(); ++k) {
      sab += (ra[k] - m) * (rb[k] - m);
      saa += (ra[k] - m) * (ra[k] - m);
      sbb += (rb[k] - m) * (rb[k] - m);
    }
    // Correlating ranks instead of values keeps a few extreme curvatures from deciding the result.
    const double correlation = sab / std::sqrt(saa * sbb);
    std::vector<double> ratio;
    for (std::size_t k = 0; k < ours.size(); ++k)
      if (theirs[k] > 0) ratio.push_back(ours[k] / theirs[k]);
    // Only the middle element has to be in its sorted place; for an even count this is the upper
    // of the two middle ones.
    std::nth_element(ratio.begin(), ratio.begin() + ratio.size() / 2, ratio.end());
    const double median = ratio[ratio.size() / 2];
    EXPECT_GT(correlation, 0.8);
    // The correlation ignores scale: curvatures twice too large would leave it unchanged, but push
    // the median to about twice its value.
    EXPECT_GT(median, 0.7);
    EXPECT_LT(median, 1.4);
    std::printf("%s: rank correlation %.3f, median ratio %.3f over %zu vertices\n", name, correlation,
                median, ours.size());
  }
}

}  // namespace
