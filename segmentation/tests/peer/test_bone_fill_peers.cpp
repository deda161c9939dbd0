// The bone filling's nearest bone against scipy.ndimage.distance_transform_edt(return_indices=True)
// on a volume of random label blobs: the same squared distances everywhere, and the same label
// wherever the nearest voxel is not a tie.

#include "NearestFeatureTransform.h"
#include "PythonPeer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The transform measures to the nearest zero of its input, so passing labels == 0 makes the
// labelled voxels the targets. The tie check is brute force over every voxel and feature pair: it
// takes the largest and the smallest label among the features at the least distance. Labels 2 and
// 5 at equal distance give 5 and 2, so unique is 0; two voxels of label 3 give 3 and 3, so it
// stays 1.
const char* const kEdt = R"(
import sys, numpy as np, scipy.ndimage as nd
nx, ny, nz = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
labels = np.fromfile(sys.argv[4], dtype=np.int16).reshape(nz, ny, nx)
d, idx = nd.distance_transform_edt(labels == 0, return_indices=True)
nearest = labels[idx[0], idx[1], idx[2]].astype(np.int16)
(d * d).astype(np.float64).tofile(sys.argv[5])
nearest.tofile(sys.argv[6])
# 1 where every feature voxel at the least distance carries the same label (no tie of bones)
fz, fy, fx = np.nonzero(labels)
fl = labels[fz, fy, fx]
z, y, x = np.indices(labels.shape)
q = np.stack([z.ravel(), y.ravel(), x.ravel()], 1)
dd = ((q[:, None, :] - np.stack([fz, fy, fx], 1)[None, :, :]) ** 2).sum(2)
at = dd == dd.min(1, keepdims=True)
lab = np.where(at, fl[None, :], -1)
unique = (lab.max(1) == np.where(at, fl[None, :], 32767).min(1)).astype(np.uint8)
unique.tofile(sys.argv[7])
)";

// An unreadable file gives an empty vector, which the callers' size checks then catch. Bytes
// beyond the last whole element are dropped.
template <typename T>
std::vector<T> ReadRaw(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::vector<T> values(std::size_t(bytes.size()) / sizeof(T));
  std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(T));
  return values;
}

}  // namespace

TEST(BoneFillPeers, NearestBoneMatchesScipyEdtIndices) {
  const int nx = 37, ny = 29, nz = 23;
  const std::size_t n = std::size_t(nx) * ny * nz;
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> coord(0, 1 << 30);
  std::vector<std::int16_t> labels(n, 0);
  // Later draws may overwrite earlier ones, so there are at most 240 labelled voxels among the
  // 24679 of the grid.
  for (int b = 1; b <= 6; ++b)
    for (int k = 0; k < 40; ++k) labels[std::size_t(coord(rng)) % n] = std::int16_t(b);
  std::vector<std::uint8_t> feature(n);
  for (std::size_t i = 0; i < n; ++i) feature[i] = labels[i] != 0;
  const NearestFeatureTransform ours = ComputeNearestFeatures(feature, nx, ny, nz);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    // The inner scope closes the file, which flushes its buffer before Python opens it.
    QFile file(dir.filePath("labels.raw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(labels.data()), qint64(n * sizeof(std::int16_t)));
  }
  QString error;
  vltest::RunPython(QString::fromLatin1(kEdt),
                    {QString::number(nx), QString::number(ny), QString::number(nz), dir.filePath("labels.raw"),
                     dir.filePath("d2.raw"), dir.filePath("nearest.raw"), dir.filePath("unique.raw")},
                    &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const std::vector<double> d2 = ReadRaw<double>(dir.filePath("d2.raw"));
  const std::vector<std::int16_t> nearest = ReadRaw<std::int16_t>(dir.filePath("nearest.raw"));
  ASSERT_EQ(d2.size(), n);
  const std::vector<std::uint8_t> unique = ReadRaw<std::uint8_t>(dir.filePath("unique.raw"));
  ASSERT_EQ(nearest.size(), n);
  ASSERT_EQ(unique.size(), n);

  // A voxel whose least distance two bones share may go either way; every other one must agree.
  std::size_t compared = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The peer's value is a rounded square root squared again, so it may miss the whole number
    // slightly.
    ASSERT_NEAR(ours.squaredDistance[i], d2[i], 1e-6) << i;
    // The index must be non-negative before it is used to look up a label below.
    ASSERT_GE(ours.nearest[i], 0);
    if (!unique[i]) continue;
    ++compared;
    ASSERT_EQ(labels[std::size_t(ours.nearest[i])], nearest[i]) << i;
  }
  // Ties are skipped, so this keeps the label comparison from passing on too few voxels.
  EXPECT_GT(double(compared), 0.9 * double(n));
}
