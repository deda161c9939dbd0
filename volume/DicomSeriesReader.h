#pragma once
// Reads a series of single-frame DICOM images into one signed 16-bit volume, the way the study
// loader has always read them one file after the other, but with the files spread over threads.
//
// The files are read from the last entry of the list towards the first, so slice 0 of the volume
// is the last file of the list; with a step above 1 only list indices count - 1, count - 1 - step,
// ... are read and the volume has ceil(count / step) slices.  A reduction R above 1 keeps every
// R-th pixel of every R-th row and multiplies the pixel size by R.  The voxel values are exactly
// the words OpenDicomFile hands out (compressed data decoded, the rescale of slope and intercept
// applied), so a JPEG-lossless copy of a series gives the same volume as the original.
//
// Method: the first file's header sizes the volume, which is allocated once through the caller's
// allocator; then every file's header is read without its pixel data and its pixels straight into
// their slice, the rescale fused into the copy, the files spread over threads (so that the first
// touches of fresh memory, most of the cost of a read into it, are spread over them too).
// Uncompressed little-endian files are read with one positioned read each; any other transfer
// syntax goes through DCMTK's decoders.  Volume size, pixel size, window, warnings and slice positions then
// follow from the headers in reading order.
//
// Results are deterministic: whatever failure, warning and value a read in order would have met
// first is the one reported, however the threads were scheduled.  When a file fails, every file
// before it in reading order counts, none after it.
//
// Differences from reading file by file, on purpose:
//  - Files whose sizes differ are cropped to the smallest size, every slice at its own place in a
//    volume of that size; the old sequential copy wrote each file at its own size one after the
//    other, which shifted every later slice (and could overrun the volume).
//  - A multi-frame file inside a list of single images is refused (CopyFailed): it has no single
//    image to copy.
//  - An 8-bit (or other non-16-bit) file is reported as Not16Bit, even though OpenDicomFile itself
//    refuses it with an open error.
//  - The pixel size along x is Pixel Spacing's second value (the distance between columns) and
//    along y its first (the distance between rows), as DICOM defines them; taking the first value
//    for x stretched images with non-square pixels.
//
// Thread use: Read runs on the calling thread and blocks until done; the progress callback is
// called on the calling thread only.  Read may run while OpenDicomFile is used elsewhere (it
// shares no state with that function's open-file slot).

#include "ImageDicomData.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vl {

class DicomSeriesReader {
 public:
  enum class Status {
    Ok,
    Aborted,      // the progress callback returned false
    OpenFailed,   // failedPath could not be read: errorText is the text OpenDicomFile gives
    Not16Bit,     // failedPath has Bits Allocated other than 16: "Only 16bit files supported!"
    OutOfMemory,  // the allocator returned nullptr
    CopyFailed,   // failedPath has no single image to copy (a multi-frame file), or its pixels
                  // could not be read although OpenDicomFile reads the file
  };

  enum class Warning {
    PixelSizeDiffers,   // "Images have different pixel size. Image might be scaled." (at most once)
    DimensionsDiffer,   // "Images have different dimensions! Program may become unstable."
                        // (once for every file whose size differs from the volume's so far)
  };

  // Returns the volume's buffer of voxelCount int16 values, or nullptr when out of memory.  Called
  // at most once per Read, on the calling thread, after the first file's header was read:
  // voxelCount is that file's columns x rows (reduced) x the slice count.  The caller owns the
  // buffer.  On success the volume fills its first dims[0] * dims[1] * dims[2] values (fewer than
  // voxelCount only when smaller files shrank it); on failure it may be partly filled.  For speed,
  // hand out untouched memory (no zero fill): the reader touches it on all threads.
  using Allocator = std::function<int16_t*(size_t voxelCount)>;

  // Called on the calling thread with the number of slices read so far and the slice count:
  // once with 0 before reading, then whenever slices were finished since the last call (several
  // at a time when they finish faster than the calling thread polls) and otherwise about every
  // 50 ms, and once with sliceCount at the end of a successful read.  Returning false (at any of
  // these calls, the last included) aborts the read: Status::Aborted.
  using Progress = std::function<bool(int slicesDone, int sliceCount)>;

  struct Request {
    QStringList files;            // full paths, in list order (slice 0 is the last file)
    int step = 1;                 // read every step-th file (>= 1)
    int reduction = 1;            // XY reduction factor R (>= 1)
    bool windowFromFiles = true;  // false: the window comes from the settings, not the files
    Allocator allocate;           // required
    Progress progress;            // optional
    int threads = 0;              // 0: as many as TBB offers; 1 reads on one worker thread
  };

  struct Result {
    Status status = Status::Aborted;
    QString failedPath;   // the file that failed (OpenFailed, Not16Bit, CopyFailed)
    QString errorText;    // OpenFailed: the reason, as OpenDicomFile words it
    // Warnings to show, in the order reading in sequence meets them (also on failure: the ones
    // met before the failing file).  Empty when aborted.
    std::vector<Warning> warnings;

    int16_t* voxels = nullptr;  // the allocator's buffer: dims[0] * dims[1] * dims[2] values,
                                // x fastest, then row, then slice
    int dims[3] = {0, 0, 0};    // columns, rows, slices (after reduction and cropping)
    double spacing[2] = {1, 1}; // pixel size in mm: x = column spacing, y = row spacing, times
                                // the reduction; a differing file's size is taken once, with the
                                // warning.  Take this, not the first record's Pixel Spacing.
    // The origin of each slice: all x values, then all y values, then all z values (3 * dims[2]).
    std::vector<double> slicePositions;
    double rowDirection[3] = {1, 0, 0};     // Image Orientation (Patient) of slice 0
    double columnDirection[3] = {0, 1, 0};

    // Only with windowFromFiles: slice 0's Window Width and Center (truncated); a later slice
    // with a larger width replaces both.
    bool windowRead = false;
    int windowWidth = 0;
    int windowLevel = 0;

    // Slice 0's record as OpenDicomFile fills it (texts, dates, exposure values, rescale ...),
    // with pixelData null.  Set whenever slice 0 could be read.
    std::unique_ptr<ImageDicomData> firstSlice;
  };

  // Reads request.files as described above.  Never throws: bad files give a Status, and running
  // out of memory anywhere gives OutOfMemory.
  static Result Read(const Request& request);

  // Number of slices read from fileCount files with this step: ceil(fileCount / step).
  static int SliceCount(int fileCount, int step);

 private:
  static Result ReadSeries(const Request& request);
};

}  // namespace vl
