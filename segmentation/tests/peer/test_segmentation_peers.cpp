// The segmentation against its peers in Python: the walker's probabilities against scipy's sparse
// solve of the same 26-neighbour system, its two-blob mask against scikit-image's random_walker,
// and the run's tooth components against scipy.ndimage.label.

#include "PythonPeer.h"
#include "RandomWalkSegmentation.h"
#include "ToothComponentLabels.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

// True only if the file opened and every byte was accepted. The file closes on return, so a script
// started afterwards reads complete data.
template <typename T>
bool WriteRaw(const QString& path, const std::vector<T>& values) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(T))) == qint64(values.size() * sizeof(T));
}

// Returns an empty vector if the file cannot be opened, so callers compare the size before they
// index the result.
template <typename T>
std::vector<T> ReadRaw(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::vector<T> values(std::size_t(bytes.size()) / sizeof(T));
  std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(T));
  return values;
}

// Seeds as a raw int8 volume, x fastest: 1 foreground, 2 background.
std::vector<std::int8_t> SeedVolume(int w, int h, int d, const std::vector<VoxelTriple>& fg, const std::vector<VoxelTriple>& bg) {
  // Background is written second, so a voxel in both lists ends as 2. The seeds are not checked
  // against the grid and must lie inside it. For w = 12 and h = 12, seed (1, 2, 3) is entry 1 + 12
  // * (2 + 12 * 3) = 457.
  std::vector<std::int8_t> seeds(std::size_t(w) * h * d, 0);
  for (const VoxelTriple& s : fg) seeds[std::size_t(s.x + w * (s.y + h * s.z))] = 1;
  for (const VoxelTriple& s : bg) seeds[std::size_t(s.x + w * (s.y + h * s.z))] = 2;
  return seeds;
}

// P gives each in-grid neighbour of a voxel the same share, so a corner with 7 neighbours gives
// each 1/7. With foreground fixed at 1 and background at 0, the free voxels solve (I -
// P_free,free) p = P_free,fixed * value, which states that each one is the mean of its neighbours.
// The slices pair only voxels inside the grid: for dz = -1 the sources are planes 1 to d - 1 and
// the targets 0 to d - 2.
const char* const kSparseSolve = R"(
import sys, numpy as np, scipy.sparse as sp, scipy.sparse.linalg as sl
w, h, d = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
seeds = np.fromfile(sys.argv[4], dtype=np.int8).reshape(d, h, w)
n = w * h * d
idx = np.arange(n).reshape(d, h, w)
rows, cols = [], []
for dz in (-1, 0, 1):
  for dy in (-1, 0, 1):
    for dx in (-1, 0, 1):
      if dx == dy == dz == 0: continue
      z0, z1 = max(0, -dz), d - max(0, dz)
      y0, y1 = max(0, -dy), h - max(0, dy)
      x0, x1 = max(0, -dx), w - max(0, dx)
      rows.append(idx[z0:z1, y0:y1, x0:x1].ravel())
      cols.append(idx[z0 + dz:z1 + dz, y0 + dy:y1 + dy, x0 + dx:x1 + dx].ravel())
rows = np.concatenate(rows); cols = np.concatenate(cols)
W = sp.csr_matrix((np.ones(rows.size), (rows, cols)), shape=(n, n))
P = sp.diags(1.0 / np.asarray(W.sum(axis=1)).ravel()) @ W
s = seeds.ravel()
free = np.where(s == 0)[0]
fixed = np.where(s != 0)[0]
value = np.zeros(n); value[s == 1] = 1.0
A = sp.identity(free.size) - P[free][:, free]
b = P[free][:, fixed] @ value[fixed]
value[free] = sl.spsolve(A.tocsc(), b)
value.astype(np.float32).tofile(sys.argv[5])
)";

// Label 0 marks the voxels to be solved, and the result names the winning label for each voxel.
// Only label 1, the foreground, becomes 1 in the output, so background turns into 0.
const char* const kRandomWalker = R"(
import sys, numpy as np
from skimage.segmentation import random_walker
w, h, d = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
data = np.fromfile(sys.argv[4], dtype=np.float32).reshape(d, h, w)
labels = np.fromfile(sys.argv[5], dtype=np.int8).reshape(d, h, w).astype(np.int32)
result = random_walker(data, labels, beta=130, mode='cg_j', tol=1e-4)
(result == 1).astype(np.int8).tofile(sys.argv[6])
)";

// The default structure of ndimage.label joins voxels across faces only. Components under 100
// voxels are dropped and the rest renumbered from 1 by falling size; the sort is stable, so equal
// sizes would keep their label order. The number kept goes to standard output, where the test
// reads it.
const char* const kLabel = R"(
import sys, numpy as np
from scipy import ndimage
w, h, d = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
mask = np.fromfile(sys.argv[4], dtype=np.int16).reshape(d, h, w) > 0
labels, count = ndimage.label(mask)
sizes = ndimage.sum(np.ones_like(labels), labels, index=np.arange(1, count + 1))
order = [i + 1 for i in sorted(range(count), key=lambda i: -sizes[i]) if sizes[i] >= 100]
out = np.zeros_like(labels, dtype=np.int32)
for rank, label in enumerate(order):
  out[labels == label] = rank + 1
out.tofile(sys.argv[5])
print(len(order))
)";

// The order matches argv[1] to argv[3] of the scripts, so file paths must be appended after these.
QStringList Dims(int w, int h, int d) { return {QString::number(w), QString::number(h), QString::number(d)}; }

}  // namespace

TEST(SegmentationPeer, UniformIntensityMatchesSparseSolve) {
  // Foreground on the plane x = 0, background on the far plane and on a block in the middle.
  const int w = 12, h = 12, d = 12;
  std::vector<VoxelTriple> fg, bg;
  for (int y = 0; y < h; ++y)
    for (int z = 0; z < d; ++z) {
      fg.push_back({0, y, z});
      bg.push_back({w - 1, y, z});
    }
  // Without this block of 18 voxels the field would depend on x alone; with it the comparison
  // covers variation along y and z too.
  for (int x = 4; x < 6; ++x)
    for (int y = 3; y < 6; ++y)
      for (int z = 3; z < 6; ++z) bg.push_back({x, y, z});
  QTemporaryDir dir;
  ASSERT_TRUE(WriteRaw(dir.filePath("seeds.raw"), SeedVolume(w, h, d, fg, bg)));
  QString error;
  vltest::RunPython(QString::fromLatin1(kSparseSolve), Dims(w, h, d) + QStringList{dir.filePath("seeds.raw"), dir.filePath("p.raw")}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const std::vector<float> exact = ReadRaw<float>(dir.filePath("p.raw"));
  // A missing or short output stops the test here, before the loop indexes the array.
  ASSERT_EQ(exact.size(), std::size_t(w * h * d));

  // Constant intensity gives all in-grid neighbours equal weights, which is the system the script
  // builds with ones.
  const auto result = RandomWalkSegmentation(std::make_shared<Images3D_F>(w, h, d, 0.5f), fg, bg);
  // The front passes every voxel the exact field puts clearly above one half.  A voxel settles on
  // 50 to 100 votes, so each estimate carries a Monte Carlo error of about 0.05 (a mean absolute
  // error near 0.035); shared paths make neighbouring errors alike, so their mean still wanders
  // by up to 0.025, but a wrong weight or vote would tilt it further.
  double sum = 0.0, signedSum = 0.0, worst = 0.0;
  int counted = 0;
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y)
      for (int x = 1; x < w - 1; ++x) {
        // The peer's volume runs x fastest, so it needs its own index while the result is
        // addressed through At.
        const float p = exact[std::size_t(x + w * (y + h * z))];
        // This also skips the seeds of the middle block, which the solve holds at 0.
        if (p < 0.6f) continue;
        const double e = std::abs(double(result->At(x, y, z)) - p);
        // Keeping the sign lets random errors cancel, so what remains shows a common tilt: errors
        // of +0.05 and -0.05 add 0 here but 0.1 to the absolute sum.
        signedSum += double(result->At(x, y, z)) - p;
        sum += e;
        worst = std::max(worst, e);
        ++counted;
      }
  // Also keeps the divisions below away from a count of zero.
  ASSERT_GT(counted, 200);
  EXPECT_LT(sum / counted, 0.05) << counted << " voxels";
  EXPECT_LT(std::abs(signedSum / counted), 0.04);
  EXPECT_LT(worst, 0.25);
}

TEST(SegmentationPeer, TwoBlobsAgreeWithScikitImage) {
  const int w = 32, h = 28, d = 28;
  std::vector<float> data(std::size_t(w) * h * d, 0.1f);
  const auto inBall = [](int x, int y, int z, int cx, int cy, int cz, int r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz) <= r * r;
  };
  auto image = std::make_shared<Images3D_F>(w, h, d, 0.1f);
  // Both balls have the same intensity, and along their common axis only x = 17 separates them:
  // the first ends at 10 + 6 = 16 and the second starts at 23 - 5 = 18. The image is stored twice,
  // in x-fastest order for Python and through At for the walker, and both copies must stay equal.
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inBall(x, y, z, 10, 14, 14, 6) || inBall(x, y, z, 23, 14, 14, 5)) {
          data[std::size_t(x + w * (y + h * z))] = 0.9f;
          image->At(x, y, z) = 0.9f;
        }
  std::vector<VoxelTriple> fg, bg;
  for (int z = 13; z <= 15; ++z)
    for (int y = 13; y <= 15; ++y)
      for (int x = 9; x <= 11; ++x) fg.push_back({x, y, z});
  // One background seed claims the second ball, so intensity alone cannot decide the mask: the
  // seeds must tell the two bright balls apart.
  bg.push_back({23, 14, 14});
  // The whole outer shell is background. The single condition adds a voxel on an edge or corner
  // once, although it lies on several faces.
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x == 0 || y == 0 || z == 0 || x == w - 1 || y == h - 1 || z == d - 1) bg.push_back({x, y, z});
  QTemporaryDir dir;
  ASSERT_TRUE(WriteRaw(dir.filePath("data.raw"), data));
  ASSERT_TRUE(WriteRaw(dir.filePath("labels.raw"), SeedVolume(w, h, d, fg, bg)));
  QString error;
  vltest::RunPython(QString::fromLatin1(kRandomWalker),
                    Dims(w, h, d) + QStringList{dir.filePath("data.raw"), dir.filePath("labels.raw"), dir.filePath("out.raw")}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const std::vector<std::int8_t> reference = ReadRaw<std::int8_t>(dir.filePath("out.raw"));
  ASSERT_EQ(reference.size(), data.size());

  const auto result = RandomWalkSegmentation(image, fg, bg);
  std::size_t ours = 0, theirs = 0, both = 0;
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The walker returns probabilities, so one half is the cut that matches the peer's choice
        // between two labels.
        const bool a = result->At(x, y, z) >= 0.5f;
        const bool b = reference[std::size_t(x + w * (y + h * z))] != 0;
        ours += a;
        theirs += b;
        both += a && b;
      }
  // Rules out an empty reference mask, which would make the overlap below meaningless.
  ASSERT_GT(theirs, 500u);
  // Twice the overlap over the sum of both sizes: masks of 900 voxels each sharing 850 give 1700 /
  // 1800, about 0.94.
  const double dice = 2.0 * double(both) / double(ours + theirs);
  EXPECT_GT(dice, 0.9) << ours << " ours, " << theirs << " theirs";
}

TEST(SegmentationPeer, ToothComponentsAsScipyLabels) {
  // Two cylinders touching along a face, a block beside them, two cubes meeting only at an edge
  // (separate under face connectivity) and specks below the 100-voxel floor.
  const int w = 48, h = 32, d = 20;
  auto mask = vtkSmartPointer<vtkImageData>::New();
  mask->SetDimensions(w, h, d);
  mask->SetSpacing(0.3, 0.3, 0.3);
  mask->AllocateScalars(VTK_SHORT, 1);
  // The cast relies on the VTK_SHORT allocation above. VTK stores x fastest, so the values can be
  // copied over in the order the script reads them.
  short* v = static_cast<short*>(mask->GetScalarPointer());
  std::vector<short> values(std::size_t(w) * h * d, 0);
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto in = [&](double cx, double cy, double r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
        // The discs share the pixel (13, 8), at distance 5 from the first axis and 4 from the
        // second, so the two cylinders form one component.
        bool on = (z >= 2 && z < 18 && (in(8, 8, 5) || in(17, 8, 4.2)));
        on = on || (x >= 30 && x < 44 && y >= 2 && y < 9 && z >= 3 && z < 12);
        on = on || (x >= 4 && x < 10 && y >= 18 && y < 24 && z >= 4 && z < 10);
        // This cube starts at (10, 24) where the previous one ends at (9, 23), so they are only
        // diagonal neighbours; any wider connectivity would merge them and lower the count to 3.
        on = on || (x >= 10 && x < 17 && y >= 24 && y < 31 && z >= 4 && z < 11);
        on = on || (x >= 30 && x < 34 && y >= 20 && y < 24 && z >= 2 && z < 6);  // 64 voxels
        on = on || (x == 40 && y == 25 && z == 15);
        values[std::size_t(x + w * (y + h * z))] = on ? 255 : 0;
      }
  std::copy(values.begin(), values.end(), v);
  QTemporaryDir dir;
  ASSERT_TRUE(WriteRaw(dir.filePath("mask.raw"), values));
  QString error;
  const QString printed =
      vltest::RunPython(QString::fromLatin1(kLabel), Dims(w, h, d) + QStringList{dir.filePath("mask.raw"), dir.filePath("labels.raw")}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const std::vector<std::int32_t> reference = ReadRaw<std::int32_t>(dir.filePath("labels.raw"));
  ASSERT_EQ(reference.size(), values.size());

  const ToothComponents components = LabelToothComponents(mask, 100);
  // The printed number ends with a line break, which is trimmed before the conversion.
  EXPECT_EQ(components.count, printed.trimmed().toInt());
  // The kept components are the joined cylinders with 2192 voxels, the block with 882 and the
  // cubes with 343 and 216. The sizes all differ, so the order by size is unique and the labels
  // can be compared voxel by voxel.
  EXPECT_EQ(components.count, 4);
  const int* labels = static_cast<const int*>(components.labels->GetScalarPointer());
  std::size_t differing = 0;
  // Each mismatch adds 1, so a failure reports how many voxels differ.
  for (std::size_t i = 0; i < values.size(); ++i) differing += labels[i] != reference[i];
  EXPECT_EQ(differing, 0u);
}
