#pragma once
// The raw voxel file of a planning project (<name>.prinfo) and the volume's undo snapshots:
// signed 16-bit values, little-endian, no header.  The dimensions live elsewhere (the project's
// volume header), so a reader states how many voxels it expects.

#include <QtGlobal>

class QIODevice;
class QString;

// Writes `count` voxels to the open device.  False when a write fails.
bool WriteVoxels(QIODevice& device, const short* voxels, qint64 count);

// Reads exactly `count` voxels from the open device.  False when fewer bytes come.
bool ReadVoxels(QIODevice& device, short* voxels, qint64 count);

// Writes the file whole or not at all (a failed write leaves an existing file as it was); the
// file is readable by its owner only, as it holds patient data.
bool WriteVoxelFile(const QString& path, const short* voxels, qint64 count);

// Reads the file into `voxels`.  False, with `voxels` untouched, when the file cannot be opened
// or does not hold exactly `count` voxels.
bool ReadVoxelFile(const QString& path, short* voxels, qint64 count);
