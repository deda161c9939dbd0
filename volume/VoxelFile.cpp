/*
 * Moves 16-bit voxels between memory and little-endian storage, in bounded pieces. WriteVoxels and
 * ReadVoxels work on any open device from its current position, while the two path-based functions
 * add the file handling around them. Writing goes through a temporary file that replaces the
 * target only on commit, and reading goes through a temporary copy in memory.
 */
#include "VoxelFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Large volumes go through in pieces so that no call handles more than this many bytes.
constexpr qint64 kChunkVoxels = qint64(1) << 24;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

bool WriteVoxels(QIODevice& device, const short* voxels, qint64 count) {
  if (count < 0 || (count > 0 && !voxels)) return false;
  std::vector<qint16> swapped;
  for (qint64 done = 0; done < count;) {
    // A count of 40,000,000 takes three pieces: two of 16,777,216 voxels and one of 6,445,568.
    const qint64 n = std::min(kChunkVoxels, count - done);
    const char* bytes = reinterpret_cast<const char*>(voxels + done);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    // The caller's voxels are const, so the byte swap needs a buffer of its own.
    swapped.resize(static_cast<size_t>(n));
    qToLittleEndian<qint16>(voxels + done, n, swapped.data());
    bytes = reinterpret_cast<const char*>(swapped.data());
#endif
    if (device.write(bytes, n * 2) != n * 2) return false;
    done += n;
  }
  return true;
}

bool ReadVoxels(QIODevice& device, short* voxels, qint64 count) {
  if (count < 0 || (count > 0 && !voxels)) return false;
  for (qint64 done = 0; done < count;) {
    const qint64 n = std::min(kChunkVoxels, count - done);
    // A failure in a later piece leaves the earlier ones already stored in voxels.
    if (device.read(reinterpret_cast<char*>(voxels + done), n * 2) != n * 2) return false;
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    qFromLittleEndian<qint16>(voxels + done, n, voxels + done);
#endif
    done += n;
  }
  return true;
}

bool WriteVoxelFile(const QString& path, const short* voxels, qint64 count) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Set before any voxel is written, so the data is not exposed meanwhile.
  file.setPermissions(kOwnerOnly);
  if (!WriteVoxels(file, voxels, count)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool ReadVoxelFile(const QString& path, short* voxels, qint64 count) {
  QFile file(path);
  // Two bytes per voxel, so a longer file is refused as well as a shorter one.
  if (!file.open(QIODevice::ReadOnly) || file.size() != count * 2) return false;
  // Read into a copy first so that a failing read leaves the caller's voxels as they were.
  std::unique_ptr<short[]> copy(new (std::nothrow) short[static_cast<size_t>(std::max<qint64>(count, 1))]);
  if (!copy || !ReadVoxels(file, copy.get(), count)) return false;
  std::copy(copy.get(), copy.get() + count, voxels);
  return true;
}
