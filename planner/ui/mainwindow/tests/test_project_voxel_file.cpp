// The project's voxel file: chunking and progress, whole-or-nothing replacement, reading back.

#include "TProjectVoxelFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <numeric>
#include <vector>

namespace {

// One entry in each list per progress call, so sizes[i] and progress[i] belong to the same chunk.
struct Chunks {
  std::vector<qint64> sizes;
  std::vector<int> progress;
};

// Write alone does not touch the target; Commit puts the new file in its place, so both must
// succeed before the path is read.
Chunks WriteCounting(const QString& path, const std::vector<char>& bytes) {
  Chunks seen;
  TProjectVoxelFile file(path);
  EXPECT_TRUE(file.Write(bytes.data(), qint64(bytes.size()), [&](qint64 n, int percent) {
    seen.sizes.push_back(n);
    seen.progress.push_back(percent);
  })) << file.ErrorText().toStdString();
  EXPECT_TRUE(file.Commit());
  return seen;
}

// A chunk is a tenth of the bytes, rounded down, and the percentage is cut, not rounded. For 22
// bytes a chunk is 2, which makes eleven chunks; after the ninth, 18 * 100 / 22 = 81.8 is reported
// as 81. For 25 bytes, twelve chunks of 2 leave a last one of 1. No bytes means no call at all.
TEST(ProjectVoxelFile, WritesTenChunksPlusTheRemainderWithTruncatedProgress) {
  QTemporaryDir dir;
  struct Case {
    size_t bytes;
    std::vector<qint64> sizes;
    std::vector<int> progress;
  };
  const Case cases[] = {
      // 11 voxels.
      {22, std::vector<qint64>(11, 2), {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}},
      {25, [] { auto v = std::vector<qint64>(12, 2); v.push_back(1); return v; }(),
       {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 100}},
      {20, std::vector<qint64>(10, 2), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      // Fewer than ten bytes: one chunk of everything.
      {6, {6}, {100}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<char> bytes(c.bytes);
    // Counting up from 1 gives every byte its own value, so a chunk lost or written out of order
    // changes the content.
    std::iota(bytes.begin(), bytes.end(), char(1));
    const QString path = dir.filePath(QString("v%1.prinfo").arg(c.bytes));
    const Chunks seen = WriteCounting(path, bytes);
    EXPECT_EQ(seen.sizes, c.sizes) << c.bytes;
    EXPECT_EQ(seen.progress, c.progress) << c.bytes;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(bytes.data(), int(bytes.size())));
    // Patient data: the owner alone may read it.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  }
}

TEST(ProjectVoxelFile, ChunkSizeIsSixtyFourBit) {
  // 512 x 512 x 4096 voxels: 2 GiB, beyond a 32-bit count.
  const qint64 big = qint64(512) * 512 * 4096 * 2;
  EXPECT_EQ(TProjectVoxelFile::ChunkSize(big), big / 10);
  // 9 / 10 would be a chunk of 0 and the writing would never advance, so below ten bytes the chunk
  // is everything.
  EXPECT_EQ(TProjectVoxelFile::ChunkSize(9), 9);
  EXPECT_EQ(TProjectVoxelFile::ChunkSize(0), 0);
}

TEST(ProjectVoxelFile, FailedWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("old.prinfo");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old voxels");
  }
  const std::vector<char> bytes(100, 7);

  // A read-only target is refused before anything is written.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
  TProjectVoxelFile readOnly(path);
  EXPECT_FALSE(readOnly.Write(bytes.data(), qint64(bytes.size())));
  EXPECT_TRUE(readOnly.ErrorText().contains("Can not open project file")) << readOnly.ErrorText().toStdString();
  // After a refused Write, Commit must fail too and leave the target alone.
  EXPECT_FALSE(readOnly.Commit());
  // Writable again, so that the next part shows the effect of the missing Commit and not of the
  // permissions.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

  // Written but never committed: the target is untouched and no temporary file is left.
  {
    // The block ends the object without a Commit, which must discard what was written.
    TProjectVoxelFile abandoned(path);
    EXPECT_TRUE(abandoned.Write(bytes.data(), qint64(bytes.size())));
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old voxels"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.prinfo"});

  // A folder that does not exist.
  TProjectVoxelFile missing(dir.filePath("no/such/folder/p.prinfo"));
  EXPECT_FALSE(missing.Write(bytes.data(), qint64(bytes.size())));
}

TEST(ProjectVoxelFile, ReadsExactlyTheExpectedBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("r.prinfo");
  const std::vector<char> bytes = {1, 2, 3, 4, 5, 6};
  WriteCounting(path, bytes);
  std::vector<char> back(6, 0);
  EXPECT_TRUE(TProjectVoxelFile::Read(path, back.data(), 6));
  EXPECT_EQ(back, bytes);
  // A size that differs leaves the buffer as it was.
  std::vector<char> untouched(8, 9);
  QString error;
  // The file has 6 bytes and 8 are asked for. The size has to be compared before reading, or the
  // first 6 bytes of the buffer would already be overwritten.
  EXPECT_FALSE(TProjectVoxelFile::Read(path, untouched.data(), 8, &error));
  EXPECT_EQ(untouched, std::vector<char>(8, 9));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(TProjectVoxelFile::Read(dir.filePath("none.prinfo"), back.data(), 6));
}

}  // namespace
