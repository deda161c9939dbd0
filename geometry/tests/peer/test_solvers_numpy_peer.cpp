// The dense solvers and the plane fit judged by numpy (Debian's python3-numpy): the SVD
// least-squares solve against numpy.linalg.lstsq on random and rank-deficient systems, the Jacobi
// eigenvalues against numpy.linalg.eigh, and the consensus plane against the principal axis numpy
// finds for the same points.

#include "Eigens.h"
#include "SvdSolve.h"
#include "vtkRANSACPlane.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Runs a numpy script on `input` (its standard input) and returns the numbers it prints.
std::vector<double> Numpy(const char* script, const std::string& input) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c", script});
  // An empty result signals failure; the callers assert the number of values before they index
  // them.
  if (!python.waitForStarted(20000)) return {};
  python.write(input.c_str(), qint64(input.size()));
  // The scripts read standard input to its end, so without this they would wait for more data
  // until the timeout below.
  python.closeWriteChannel();
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << python.readAllStandardError().toStdString();
    return {};
  }
  std::istringstream out(python.readAllStandardOutput().toStdString());
  std::vector<double> values;
  for (double v; out >> v;) values.push_back(v);
  return values;
}

// 1-based rows as the solvers take them.
struct NumpyMatrix {
  // Row 0 and column 0 are padding. For m = 2 and n = 3 the block holds 3 * 4 = 12 values, rows[1]
  // starts at index 4 and element (1, 1) sits at index 5.
  NumpyMatrix(int m, int n) : data(std::size_t(m + 1) * (n + 1), 0.0), rows(std::size_t(m) + 1) {
    for (int i = 0; i <= m; ++i) rows[i] = data.data() + std::size_t(i) * (n + 1);
  }
  std::vector<double> data;
  // These point into data, so data must not be resized, and a copied matrix would still point at
  // the source's storage.
  std::vector<double*> rows;
};

TEST(SolversNumpyPeer, LeastSquaresAndEigenvaluesAgree) {
  // Expects m, n, the matrix row by row and then the right-hand side, the order in which the loops
  // below write them.
  const char* lstsq =
      "import sys, numpy as np\n"
      "v = np.array(sys.stdin.read().split(), dtype=float)\n"
      "m, n = int(v[0]), int(v[1]); a = v[2:2 + m * n].reshape(m, n); b = v[2 + m * n:]\n"
      "x = np.linalg.lstsq(a, b, rcond=1e-10)[0]\n"
      "print(' '.join('%.17g' % t for t in x))\n";
  const char* eigh =
      "import sys, numpy as np\n"
      "v = np.array(sys.stdin.read().split(), dtype=float)\n"
      "n = int(v[0]); a = v[1:].reshape(n, n)\n"
      "print(' '.join('%.17g' % t for t in np.linalg.eigh(a)[0]))\n";
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> u(-1, 1);
  struct Case { int m, n, rank; };
  // In turn: full column rank, more rows than columns but deficient, fewer rows than columns, and
  // strongly deficient.
  for (const Case& c : {Case{30, 7, 7}, Case{9, 7, 5}, Case{4, 7, 4}, Case{12, 7, 2}}) {
    SCOPED_TRACE(testing::Message() << c.m << "x" << c.n << " rank " << c.rank);
    // The product of an m x rank and a rank x n matrix cannot exceed that rank, so 9x5 times 5x7
    // gives a 9x7 system of rank 5.
    std::vector<double> left(c.m * c.rank), right(c.rank * c.n);
    for (double& x : left) x = u(rng);
    for (double& x : right) x = u(rng);
    NumpyMatrix a(c.m, c.n), v(c.n, c.n);
    std::ostringstream input;
    // Seventeen significant digits carry a double through text unchanged, so numpy solves the same
    // system.
    input.precision(17);
    input << c.m << " " << c.n;
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j) {
        double s = 0;
        for (int k = 0; k < c.rank; ++k) s += left[i * c.rank + k] * right[k * c.n + j];
        a.rows[i + 1][j + 1] = s;
        input << " " << s;
      }
    std::vector<double> b(c.m + 1), w(c.n + 1), x(c.n + 1);
    for (int i = 1; i <= c.m; ++i) {
      b[i] = u(rng);
      input << " " << b[i];
    }
    SvdSolve svd;
    svd.Decompose(a.rows.data(), c.m, c.n, w.data(), v.rows.data());
    const double wmax = *std::max_element(w.begin() + 1, w.end());
    // The same relative cutoff as rcond in the script: with a largest singular value of 5, those
    // below 5e-10 count as zero. A deficient system has many least-squares solutions, and lstsq
    // returns the shortest, so both sides must drop the same directions to agree.
    for (int k = 1; k <= c.n; ++k)
      if (w[k] < 1e-10 * wmax) w[k] = 0;
    svd.BackSubstitute(a.rows.data(), w.data(), v.rows.data(), c.m, c.n, b.data(), x.data());
    const std::vector<double> expected = Numpy(lstsq, input.str());
    ASSERT_EQ(expected.size(), std::size_t(c.n));
    for (int j = 0; j < c.n; ++j) EXPECT_NEAR(x[j + 1], expected[j], 1e-8) << j;
  }
  for (const int n : {2, 4, 6}) {
    SCOPED_TRACE(n);
    NumpyMatrix a(n, n), v(n, n);
    std::ostringstream input;
    input.precision(17);
    input << n;
    std::vector<double> m(n * n);
    // Fills the upper triangle and mirrors it, since eigh presumes a symmetric matrix and reads
    // only one triangle.
    for (int i = 0; i < n; ++i)
      for (int j = i; j < n; ++j) m[i * n + j] = m[j * n + i] = u(rng);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        a.rows[i + 1][j + 1] = m[i * n + j];
        input << " " << m[i * n + j];
      }
    std::vector<double> d(n + 1);
    int rotations = 0;
    Eigens().Jacobi(a.rows.data(), n, d.data(), v.rows.data(), rotations);
    // Skips the unused d[0] and sorts ascending, the order in which eigh returns its eigenvalues.
    std::vector<double> ours(d.begin() + 1, d.end());
    std::sort(ours.begin(), ours.end());
    const std::vector<double> expected = Numpy(eigh, input.str());
    ASSERT_EQ(expected.size(), std::size_t(n));
    for (int k = 0; k < n; ++k) EXPECT_NEAR(ours[k], expected[k], 1e-10);
  }
}

TEST(SolversNumpyPeer, ConsensusPlaneIsThePrincipalPlane) {
  // eigh sorts ascending, so column 0 is the direction of least variance, the plane's normal. The
  // script prints its three components, then the centroid.
  const char* pca =
      "import sys, numpy as np\n"
      "p = np.array(sys.stdin.read().split(), dtype=float).reshape(-1, 3)\n"
      "c = p.mean(axis=0); w, v = np.linalg.eigh(np.cov((p - c).T))\n"
      "print(' '.join('%.17g' % t for t in list(v[:, 0]) + list(c)))\n";
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-5, 5), noise(-0.4, 0.4);
  vtkNew<vtkPoints> points;
  // Float storage would round the coordinates away from the text numpy reads, far beyond the 1e-12
  // allowed below.
  points->SetDataTypeToDouble();
  std::ostringstream input;
  input.precision(17);
  for (int i = 0; i < 500; ++i) {
    const double x = u(rng), y = u(rng);
    // Noise enters only the third coordinate, at most 0.4 against a spread of 5 in x and y, so the
    // least variance stays across the plane.
    const double p[3] = {x, 0.2 * x + y, -0.7 * x + 0.4 * y + 1 + noise(rng)};
    points->InsertNextPoint(p);
    input << p[0] << " " << p[1] << " " << p[2] << "\n";
  }
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(points);
  vtkNew<vtkRANSACPlane> fit;
  fit->SetMaxIterations(1);
  fit->SetInputData(cloud);
  std::ostringstream quiet;
  // Output of the filter is caught during Update only; cout gets its own buffer back before quiet
  // is destroyed.
  std::streambuf* saved = std::cout.rdbuf(quiet.rdbuf());
  fit->Update();
  std::cout.rdbuf(saved);
  const std::vector<double> expected = Numpy(pca, input.str());
  ASSERT_EQ(expected.size(), 6u);
  const double* n = fit->GetNormal();
  // A normal's sign is arbitrary, so the absolute dot product is compared: 1 means that the two
  // unit vectors are parallel or opposite.
  EXPECT_NEAR(std::fabs(n[0] * expected[0] + n[1] * expected[1] + n[2] * expected[2]), 1.0, 1e-12);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(fit->GetOrigin()[c], expected[3 + c], 1e-12);
}

}  // namespace
