#include "DicomSeriesReader.h"

#include "DicomAttributes.h"
#include "DicomImageLayout.h"
#include "DicomLoad.h"
#include "DicomCodecs.h"
#include "DicomImageFile.h"
#include "DicomRescale.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrma.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <QFile>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>

namespace vl {

using dicom::FindNumber;
using dicom::FindText;
using dicom::FindUint16;
using dicom::Scope;

namespace {

// The same limits as the single-file reader: values longer than this stay on disk while the
// header is read, and one image may not claim more than these sizes.
constexpr Uint32 kMaxReadLength = 4096;
constexpr uint64_t kMaxFrameBytes = uint64_t{1} << 30;
constexpr uint64_t kMaxImageBytes = (uint64_t{1} << 31) - 1;

// How often the calling thread hears of progress when no slice finished meanwhile.
constexpr std::chrono::milliseconds kProgressInterval(50);

// Calls the caller's progress report; a report that throws stops the read like a refusal.
bool CallProgress(const DicomSeriesReader::Progress& progress, int done, int total) {
  try {
    return progress(done, total);
  } catch (...) {
    return false;
  }
}

// Why a file's header already rules it out, in the order a read in sequence checks them.
enum class HeaderFailure {
  None,
  Open,        // the file reader refuses it (before decoding the pixels)
  Not16Bit,    // Bits Allocated other than 16
  MultiFrame,  // readable, but no single image to copy
};

// What the header pass learns of one file: every value the series needs except the pixels.
struct SliceHeader {
  HeaderFailure failure = HeaderFailure::None;
  std::string error;  // reason for HeaderFailure::Open (the file reader's own text is looked up later)

  uint16_t columns = 0;
  uint16_t rows = 0;
  double windowWidth = 0;
  double windowCenter = 0;
  double pixelSize[2] = {0, 0};  // x (between columns), y (between rows), in mm
  double position[3] = {0, 0, 0};
  double slope = 1;
  double intercept = 0;
  bool unsignedValues = false;  // PET counts are rescaled as unsigned words

  // Uncompressed little-endian pixel data that can be read straight from the file: the bytes
  // from the value to the end of the file and the value's length (pixelTail -1 when the pixels
  // go through DCMTK instead).
  int64_t pixelTail = -1;
  uint64_t pixelLength = 0;
  bool explicitVr = false;

  // The header-only data set, kept for files whose pixels DCMTK has to decode.
  std::unique_ptr<DcmFileFormat> file;
};

bool Fail(SliceHeader& header, HeaderFailure failure, std::string error) {
  header.failure = failure;
  header.error = std::move(error);
  header.file.reset();
  return false;
}

// Where the uncompressed pixel data of a little-endian file lie in the file, so the pixel pass
// can read them with one positioned read instead of through DCMTK's buffers.  Leaves
// pixelTail at -1 whenever that is not certain; the pixel pass then takes the DCMTK route.
void LocatePixelData(DcmDataset& dataset, DcmElement& pixels, uint64_t needed, SliceHeader& header) {
  const E_TransferSyntax xfer = dataset.getOriginalXfer();
  if (gLocalByteOrder != EBO_LittleEndian) return;
  if (xfer != EXS_LittleEndianExplicit && xfer != EXS_LittleEndianImplicit) return;
  if (pixels.valueLoaded()) return;
  const DcmInputStreamFactory* factory = pixels.getInputStream();
  if (factory == nullptr || factory->ident() != DFT_DcmInputFileStreamFactory) return;
  const Uint32 length = pixels.getLengthField();
  if (length == DCM_UndefinedLength || length < needed) return;
  // The factory's stream starts at the value; its file producer tells how many bytes follow
  // from there to the end of the file.  The pixel pass checks the element's tag and length right
  // in front of the place this gives before it trusts it.
  std::unique_ptr<DcmInputStream> stream(factory->create());
  if (!stream || !stream->good()) return;
  const offile_off_t tail = stream->avail();
  if (tail < static_cast<offile_off_t>(length)) return;
  header.pixelLength = length;
  header.pixelTail = static_cast<int64_t>(tail);
  header.explicitVr = xfer == EXS_LittleEndianExplicit;
}

// The header pass for one file: the same checks, in the same order, as the file reader makes
// before it decodes pixel data, and the values the series needs.
bool ReadHeader(const QByteArray& path, SliceHeader& header) {
  if (!dcmDataDict.isDictionaryLoaded()) return Fail(header, HeaderFailure::Open, "Warning: no data dictionary loaded!");
  if (path.isEmpty()) return Fail(header, HeaderFailure::Open, "Error: invalid filename: <empty string>");

  header.file = std::make_unique<DcmFileFormat>();
  std::string loadError;
  if (!dicom::LoadDicomFile(*header.file, path.constData(), kMaxReadLength, loadError)) {
    return Fail(header, HeaderFailure::Open, loadError);
  }
  DcmDataset& dataset = *header.file->getDataset();

  const long frames = dicom::ReadFrameCount(dataset);
  if (frames < 1) return Fail(header, HeaderFailure::Open, "Error: invalid number of frames");
  if (frames > kMaxDicomFrames) return Fail(header, HeaderFailure::Open, "Error: too many frames");
  FindUint16(dataset, DCM_Columns, Scope::TopLevel, header.columns);
  FindUint16(dataset, DCM_Rows, Scope::TopLevel, header.rows);
  if (!dataset.tagExists(DCM_PixelData)) return Fail(header, HeaderFailure::Open, "Error: no image data element");
  uint16_t samples = 1;
  FindUint16(dataset, DCM_SamplesPerPixel, Scope::TopLevel, samples);
  if (samples != 1) return Fail(header, HeaderFailure::Open, "Error: unsupported samples per pixel");
  uint16_t bits = 0;
  FindUint16(dataset, DCM_BitsAllocated, Scope::TopLevel, bits);
  if (bits != 16) {
    // The file reader refuses these outright, except 8-bit multi-frame files; either way the
    // volume cannot hold them.
    return Fail(header, HeaderFailure::Not16Bit, "Only 16bit files supported!");
  }
  if (header.columns == 0 || header.rows == 0) return Fail(header, HeaderFailure::Open, "Error: invalid image size");
  const uint64_t frameBytes = uint64_t{header.columns} * header.rows * 2u;
  const uint64_t needed = frameBytes * static_cast<uint64_t>(frames);
  if (frameBytes > kMaxFrameBytes || needed > kMaxImageBytes) {
    return Fail(header, HeaderFailure::Open, "Error: image too large");
  }

  FindNumber(dataset, DCM_RescaleIntercept, 0, Scope::TopLevel, header.intercept);
  FindNumber(dataset, DCM_RescaleSlope, 0, Scope::TopLevel, header.slope);
  std::string modality;
  FindText(dataset, DCM_Modality, Scope::Nested, modality);
  header.unsignedValues = !modality.empty() && (modality[0] == 'P' || modality[0] == 'p');
  FindNumber(dataset, DCM_WindowWidth, 0, Scope::TopLevel, header.windowWidth);
  FindNumber(dataset, DCM_WindowCenter, 0, Scope::TopLevel, header.windowCenter);
  // Pixel Spacing holds the row spacing (y) first, then the column spacing (x); the file reader's
  // defaults apply (one value: square pixels; none: 1 and 1).
  double rowSpacing = 1, columnSpacing = 1;
  if (FindNumber(dataset, DCM_PixelSpacing, 0, Scope::Nested, rowSpacing)) {
    if (!FindNumber(dataset, DCM_PixelSpacing, 1, Scope::Nested, columnSpacing)) columnSpacing = rowSpacing;
  }
  header.pixelSize[0] = columnSpacing;
  header.pixelSize[1] = rowSpacing;
  for (unsigned long i = 0; i < 3; ++i) {
    FindNumber(dataset, DCM_ImagePositionPatient, i, Scope::Nested, header.position[i]);
  }

  if (frames != 1) return Fail(header, HeaderFailure::MultiFrame, "Error: multi-frame file in a series of single images");

  DcmElement* pixels = nullptr;
  if (dataset.findAndGetElement(DCM_PixelData, pixels).good() && pixels != nullptr) {
    LocatePixelData(dataset, *pixels, needed, header);
  }
  return true;
}

// Rescale as the file reader applies it: only when the slope is neither 1 nor 0 or the
// intercept is not 0.
bool NeedsRescale(double slope, double intercept) { return (slope != 1 && slope != 0) || intercept != 0; }

// How the stored words of one file become voxels: as they are, plus a whole number modulo 2^16
// (the common case: slope 1, intercept -1024; the same whether the words count as signed or
// unsigned), or through a table of all 65536 words.
struct Rescale {
  enum class Kind { None, Add, Table } kind = Kind::None;
  uint16_t add = 0;
  const uint16_t* table = nullptr;
};

// The tables of the rescales that are no plain addition, one per slope, intercept and
// signedness, made when a file first needs one.
class RescaleTables {
 public:
  Rescale For(const SliceHeader& h) {
    Rescale rescale;
    if (!NeedsRescale(h.slope, h.intercept)) return rescale;
    if ((h.slope == 1 || h.slope == 0) && std::isfinite(h.intercept) && std::trunc(h.intercept) == h.intercept &&
        std::fabs(h.intercept) < 1e9) {
      rescale.kind = Rescale::Kind::Add;
      rescale.add = static_cast<uint16_t>(static_cast<int64_t>(h.intercept) & 0xFFFF);
      return rescale;
    }
    uint64_t slopeBits = 0, interceptBits = 0;  // bit patterns: NaN slopes get a table too
    std::memcpy(&slopeBits, &h.slope, sizeof slopeBits);
    std::memcpy(&interceptBits, &h.intercept, sizeof interceptBits);
    const auto key = std::make_tuple(slopeBits, interceptBits, h.unsignedValues);
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint16_t>& table = tables_[key];
    if (table.empty()) {
      table.resize(65536);
      for (int word = 0; word < 65536; ++word) {
        table[word] = RescaleDicomWord(static_cast<uint16_t>(word), h.unsignedValues, h.slope, h.intercept);
      }
    }
    rescale.kind = Rescale::Kind::Table;
    rescale.table = table.data();
    return rescale;
  }

 private:
  std::mutex mutex_;
  std::map<std::tuple<uint64_t, uint64_t, bool>, std::vector<uint16_t>> tables_;  // nodes never move
};

// out[i] = in[i] + add modulo 2^16 (in may be out), eight words at a time where SSE2 is there:
// this runs over every voxel, right after the read.
void AddWords(const uint16_t* in, uint16_t* out, size_t n, uint16_t add) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i addend = _mm_set1_epi16(static_cast<short>(add));
  for (; i + 8 <= n; i += 8) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(words, addend));
  }
#endif
  for (; i < n; ++i) out[i] = static_cast<uint16_t>(in[i] + add);
}

// Copies a w x h block of stored words into the volume (rows `targetStride` apart), taking every
// R-th word of every R-th row, with the rescale fused into the copy.
void CopyPixels(const uint16_t* source, size_t sourceColumns, int reduction, uint16_t* target, size_t targetStride,
                int w, int h, const Rescale& rescale) {
  const size_t stride = static_cast<size_t>(reduction);
  for (int r = 0; r < h; ++r) {
    const uint16_t* in = source + static_cast<size_t>(r) * stride * sourceColumns;
    uint16_t* out = target + static_cast<size_t>(r) * targetStride;
    if (stride == 1) {
      switch (rescale.kind) {
        case Rescale::Kind::None:
          std::memcpy(out, in, static_cast<size_t>(w) * sizeof(uint16_t));
          break;
        case Rescale::Kind::Add:
          AddWords(in, out, static_cast<size_t>(w), rescale.add);
          break;
        case Rescale::Kind::Table:
          for (int c = 0; c < w; ++c) out[c] = rescale.table[in[c]];
          break;
      }
    } else {
      switch (rescale.kind) {
        case Rescale::Kind::None:
          for (int c = 0; c < w; ++c) out[c] = in[c * stride];
          break;
        case Rescale::Kind::Add:
          for (int c = 0; c < w; ++c) out[c] = static_cast<uint16_t>(in[c * stride] + rescale.add);
          break;
        case Rescale::Kind::Table:
          for (int c = 0; c < w; ++c) out[c] = rescale.table[in[c * stride]];
          break;
      }
    }
  }
}

// Rescales n words in place (the positioned read put them straight into the volume).
void RescaleInPlace(uint16_t* words, size_t n, const Rescale& rescale) {
  switch (rescale.kind) {
    case Rescale::Kind::None:
      break;
    case Rescale::Kind::Add:
      AddWords(words, words, n, rescale.add);
      break;
    case Rescale::Kind::Table:
      for (size_t i = 0; i < n; ++i) words[i] = rescale.table[words[i]];
      break;
  }
}

// Reads exactly `length` bytes at `offset`; false on a short read or an error.
bool ReadFully(int fd, void* buffer, size_t length, off_t offset) {
  auto* p = static_cast<char*>(buffer);
  while (length > 0) {
    const ssize_t got = ::pread(fd, p, length, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    length -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The pixel tag and length the file must hold right in front of the value, so that an offset
// worked out from DCMTK's stream is never trusted blindly.
bool HasPixelElementBefore(int fd, const SliceHeader& h, off_t offset) {
  unsigned char bytes[12];
  const size_t size = h.explicitVr ? 12 : 8;
  if (offset < static_cast<off_t>(size) || !ReadFully(fd, bytes, size, offset - static_cast<off_t>(size))) return false;
  const unsigned char tag[4] = {0xE0, 0x7F, 0x10, 0x00};
  if (std::memcmp(bytes, tag, 4) != 0) return false;
  if (h.explicitVr && !(bytes[6] == 0 && bytes[7] == 0 && (bytes[4] == 'O' || bytes[4] == 'U'))) return false;
  const unsigned char* len = bytes + (h.explicitVr ? 8 : 4);
  const uint64_t value = uint64_t{len[0]} | uint64_t{len[1]} << 8 | uint64_t{len[2]} << 16 | uint64_t{len[3]} << 24;
  return value == h.pixelLength;
}

// Where a slice goes: its place in the volume (rows `stride` values apart) and the part of the
// image that fits there.
struct SliceTarget {
  uint16_t* voxels;
  size_t stride;
  int w;
  int h;
};

// The positioned read of an uncompressed file.  False when anything is not as the header pass
// saw it; the caller then takes the DCMTK route, which finds the real reason.
bool ReadDirect(const QByteArray& path, const SliceHeader& h, int reduction, const SliceTarget& target,
                const Rescale& rescale, std::vector<uint16_t>& scratch) {
  FileDescriptor file(path.constData());
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return false;
  const int64_t offset = static_cast<int64_t>(info.st_size) - h.pixelTail;
  if (offset <= 0 || static_cast<uint64_t>(info.st_size) < static_cast<uint64_t>(offset) + h.pixelLength) return false;
  if (!HasPixelElementBefore(file.get(), h, static_cast<off_t>(offset))) return false;

  const size_t columns = h.columns;
  if (reduction == 1 && columns == target.stride && static_cast<size_t>(target.w) == columns) {
    // The common case: the slice's rows lie in the file just as in the volume.
    const size_t words = columns * static_cast<size_t>(target.h);
    if (!ReadFully(file.get(), target.voxels, words * 2, static_cast<off_t>(offset))) return false;
    RescaleInPlace(target.voxels, words, rescale);
    return true;
  }
  const size_t rowsNeeded = target.h == 0 ? 0 : static_cast<size_t>(target.h - 1) * static_cast<size_t>(reduction) + 1;
  scratch.resize(rowsNeeded * columns);
  if (!ReadFully(file.get(), scratch.data(), scratch.size() * 2, static_cast<off_t>(offset))) return false;
  CopyPixels(scratch.data(), columns, reduction, target.voxels, target.stride, target.w, target.h, rescale);
  return true;
}

// The pixels of a file that DCMTK has to decode (or that is small enough to be in memory
// already), the same steps as the file reader takes.  Throws with the reason.
void ReadWithDcmtk(const QByteArray& path, SliceHeader& h, int reduction, const SliceTarget& target,
                   const Rescale& rescale) {
  if (!h.file) {
    h.file = std::make_unique<DcmFileFormat>();
    std::string loadError;
    if (!dicom::LoadDicomFile(*h.file, path.constData(), kMaxReadLength, loadError)) throw std::runtime_error(loadError);
  }
  DcmDataset& dataset = *h.file->getDataset();
  OFCondition status = dataset.chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
  if (status.bad()) throw std::runtime_error(status.text());
  if (!dataset.canWriteXfer(EXS_LittleEndianExplicit)) throw std::runtime_error("Error: no conversion to transfer syntax");
  status = dataset.loadAllDataIntoMemory();
  if (status.bad()) throw std::runtime_error(status.text());
  DcmElement* pixels = nullptr;
  if (dataset.findAndGetElement(DCM_PixelData, pixels).bad() || pixels == nullptr) {
    throw std::runtime_error("Error: no image data element");
  }
  Uint16* words = nullptr;
  if (pixels->getUint16Array(words).bad() || words == nullptr) throw std::runtime_error("Error: no image data");
  if (pixels->getLength() < uint64_t{h.columns} * h.rows * 2u) throw std::runtime_error("Error: data element to small");
  CopyPixels(words, h.columns, reduction, target.voxels, target.stride, target.w, target.h, rescale);
}

// body(i) for i in [0, count) on the arena's threads, one file per task; every finished file
// wakes the calling thread.
void RunSlices(tbb::task_arena& arena, int count, const std::function<void(int)>& body, std::mutex& mutex,
               std::condition_variable& wake, const std::atomic<bool>& abort) {
  arena.execute([&] {
    tbb::parallel_for(
        tbb::blocked_range<int>(0, count, 1),
        [&](const tbb::blocked_range<int>& range) {
          for (int i = range.begin(); i != range.end(); ++i) {
            if (abort.load(std::memory_order_relaxed)) return;
            body(i);
            std::lock_guard<std::mutex> lock(mutex);
            wake.notify_all();
          }
        },
        tbb::simple_partitioner());
  });
}

// Runs body(i) for i in [0, count) on the arena's threads while the calling thread waits and
// reports progress.  Returns false when aborted; throws std::bad_alloc when the scheduler failed.
bool RunWithProgress(tbb::task_arena& arena, int count, const std::function<void(int)>& body,
                     const std::atomic<int>& done, const DicomSeriesReader::Progress& progress,
                     std::atomic<bool>& abort) {
  std::mutex mutex;
  std::condition_variable wake;
  bool finished = false;
  std::atomic<bool> broken{false};
  const auto work = [&] {
    try {
      RunSlices(arena, count, body, mutex, wake, abort);
    } catch (...) {
      broken.store(true);  // the scheduler itself failed (out of memory): nothing more is read
    }
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    wake.notify_all();
  };
  std::thread runner;
  try {
    runner = std::thread(work);
  } catch (const std::system_error&) {
    work();  // no thread to spare: read without progress reports
    if (broken.load()) throw std::bad_alloc();
    return !abort.load();
  }

  int reported = done.load();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait_for(lock, kProgressInterval, [&] { return finished || done.load() != reported; });
      if (finished) break;
    }
    reported = done.load();
    if (progress && !abort.load() && !CallProgress(progress, reported, count)) abort.store(true);
  }
  runner.join();
  if (broken.load()) throw std::bad_alloc();
  return !abort.load();
}

int TruncToInt(double value) {
  if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0)) return 0;
  return static_cast<int>(std::trunc(value));
}

void ReadHeaderSafely(const QByteArray& path, SliceHeader& header) {
  try {
    ReadHeader(path, header);
  } catch (const std::bad_alloc&) {
    Fail(header, HeaderFailure::Open, "Error: not enough memory");
  }
}

}  // namespace

int DicomSeriesReader::SliceCount(int fileCount, int step) {
  if (fileCount <= 0) return 0;
  step = std::max(step, 1);
  return fileCount / step + (fileCount % step != 0 ? 1 : 0);
}

DicomSeriesReader::Result DicomSeriesReader::Read(const Request& request) {
  try {
    return ReadSeries(request);
  } catch (const std::bad_alloc&) {
    Result result;
    result.status = Status::OutOfMemory;
    return result;
  }
}

DicomSeriesReader::Result DicomSeriesReader::ReadSeries(const Request& request) {
  Result result;  // Aborted until the end
  const int count = static_cast<int>(request.files.size());
  const int step = std::max(request.step, 1);
  const int reduction = std::max(request.reduction, 1);
  const int n = SliceCount(count, step);

  std::vector<QByteArray> paths(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) paths[k] = QFile::encodeName(request.files[count - 1 - k * step]);

  if (request.progress && !CallProgress(request.progress, 0, n)) return result;
  if (n == 0) {
    result.status = Status::Ok;
    return result;
  }

  // The first file sizes the volume, as a read in sequence sizes it; files that turn out smaller
  // are cropped into it, and the volume is packed to the smallest size at the end.
  std::vector<SliceHeader> headers(static_cast<size_t>(n));
  std::vector<std::string> pixelErrors(static_cast<size_t>(n));
  std::vector<char> pixelFailed(static_cast<size_t>(n), 0);
  ReadHeaderSafely(paths[0], headers[0]);
  const int width = headers[0].columns / reduction;
  const int height = headers[0].rows / reduction;
  const size_t sliceVoxels = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto first = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*first);
  bool firstRead = false;
  std::atomic<bool> abort{false};

  if (headers[0].failure == HeaderFailure::None) {
    const size_t voxelCount = sliceVoxels * static_cast<size_t>(n);
    int16_t* voxels = nullptr;
    if (voxelCount > 0) {
      try {
        voxels = request.allocate ? request.allocate(voxelCount) : nullptr;
      } catch (...) {
        voxels = nullptr;  // an allocator that throws has no memory to give either
      }
      if (voxels == nullptr) {
        result.status = Status::OutOfMemory;
        return result;
      }
    }
    result.voxels = voxels;

    // Every file's header and pixels, in parallel, each straight into its slice.
    RegisterDicomDecoders();
    tbb::task_arena arena(request.threads > 0 ? request.threads : tbb::task_arena::automatic);
    RescaleTables tables;
    std::atomic<int> done{0};
    tbb::enumerable_thread_specific<std::vector<uint16_t>> scratches;  // rows of reduced or cropped files
    const auto readSlice = [&](int k) {
      SliceHeader& h = headers[k];
      try {
        // Fresh memory is left to fault page by page as the read fills it, on every thread at
        // once: on the virtual machines measured that supplies the pages faster than mapping each
        // slice in one call (which many threads at a time slowed down), and asking for huge pages
        // let the kernel stop the read to compact memory (several times slower under load).
        if (k > 0) ReadHeaderSafely(paths[k], h);
        if (h.failure == HeaderFailure::None && voxels != nullptr) {
          SliceTarget target{reinterpret_cast<uint16_t*>(voxels) + sliceVoxels * static_cast<size_t>(k),
                             static_cast<size_t>(width), std::min(h.columns / reduction, width),
                             std::min(h.rows / reduction, height)};
          if (k == 0) {
            // The first file goes through the file reader itself: its record carries the texts the
            // loader shows, and its pixels come rescaled.
            DicomImageFile file;
            std::string error;
            if (!file.Open(paths[0].constData(), *first, error)) throw std::runtime_error(error);
            if (first->pixelData == nullptr) throw std::runtime_error("Error: no image data");
            target.w = std::min(first->columns / reduction, width);
            target.h = std::min(first->rows / reduction, height);
            CopyPixels(first->pixelData, first->columns, reduction, target.voxels, target.stride, target.w, target.h,
                       Rescale{});
            first->pixelData = nullptr;
            firstRead = true;
          } else {
            const Rescale rescale = tables.For(h);
            if (h.pixelTail < 0 || !ReadDirect(paths[k], h, reduction, target, rescale, scratches.local())) {
              ReadWithDcmtk(paths[k], h, reduction, target, rescale);
            }
          }
        }
      } catch (const std::bad_alloc&) {
        pixelFailed[k] = 1;
        pixelErrors[k] = "Error: not enough memory";
      } catch (const std::exception& e) {
        pixelFailed[k] = 1;
        pixelErrors[k] = e.what();
      } catch (...) {
        pixelFailed[k] = 1;
        pixelErrors[k] = "Error: unexpected failure";
      }
      h.file.reset();
      done.fetch_add(1);
    };
    if (!RunWithProgress(arena, n, readSlice, done, request.progress, abort)) {
      result.voxels = nullptr;
      return result;  // Aborted
    }
  }

  // The first failure in reading order, whether its header or its pixels gave it away.
  int failIndex = n;
  for (int k = 0; k < n; ++k) {
    if (headers[k].failure != HeaderFailure::None || pixelFailed[k]) {
      failIndex = k;
      break;
    }
  }
  Status failure = Status::Ok;
  std::string error;
  if (failIndex < n) {
    const SliceHeader& h = headers[failIndex];
    HeaderFailure kind = pixelFailed[failIndex] ? HeaderFailure::Open : h.failure;
    error = pixelFailed[failIndex] ? pixelErrors[failIndex] : h.error;
    if (kind == HeaderFailure::Open || kind == HeaderFailure::MultiFrame) {
      // The file reader's own words for it, as OpenDicomFile gives them (a multi-frame file fails
      // only at the copy when the reader takes it).
      try {
        auto record = std::make_unique<ImageDicomData>();
        ClearImageDicomData(*record);
        DicomImageFile file;
        std::string readerError;
        if (!file.Open(paths[failIndex].constData(), *record, readerError)) {
          error = readerError;
          kind = HeaderFailure::Open;
        } else {
          kind = HeaderFailure::MultiFrame;  // readable after all: its pixels could not be copied
        }
      } catch (const std::bad_alloc&) {
      }
    }
    failure = kind == HeaderFailure::Not16Bit     ? Status::Not16Bit
              : kind == HeaderFailure::MultiFrame ? Status::CopyFailed
                                                  : Status::OpenFailed;
  }

  // The series in reading order, as a read in sequence meets it: volume size, pixel size,
  // window, warnings and positions up to the failing file (whose own checks still run when only
  // its copy fails).
  const int checked = failure == Status::CopyFailed && headers[failIndex].failure == HeaderFailure::MultiFrame
                          ? failIndex + 1
                          : failIndex;
  int dims0 = width, dims1 = height;
  double filePixelSize[2] = {1, 1};
  bool pixelSizeWarned = false;
  result.slicePositions.assign(static_cast<size_t>(3) * n, 0.0);
  for (int k = 0; k < checked; ++k) {
    const SliceHeader& h = headers[k];
    const int w = h.columns / reduction;
    const int hgt = h.rows / reduction;
    for (int i = 0; i < 2; ++i) {
      // A zero pixel spacing keeps the previous file's pixel size (for the first: the volume's).
      if (h.pixelSize[i] != 0) filePixelSize[i] = h.pixelSize[i] * reduction;
    }
    if (k == 0) {
      for (int i = 0; i < 2; ++i) {
        if (h.pixelSize[i] != 0) result.spacing[i] = reduction * h.pixelSize[i];
      }
      if (request.windowFromFiles) {
        result.windowRead = true;
        result.windowWidth = TruncToInt(h.windowWidth);
        result.windowLevel = TruncToInt(h.windowCenter);
      }
    } else if (request.windowFromFiles && h.windowWidth > result.windowWidth) {
      result.windowWidth = TruncToInt(h.windowWidth);
      result.windowLevel = TruncToInt(h.windowCenter);
    }
    if ((result.spacing[0] != filePixelSize[0] || result.spacing[1] != filePixelSize[1]) && !pixelSizeWarned) {
      result.warnings.push_back(Warning::PixelSizeDiffers);
      pixelSizeWarned = true;
      result.spacing[0] = filePixelSize[0];
      result.spacing[1] = filePixelSize[1];
    }
    if (w != dims0 || hgt != dims1) {
      result.warnings.push_back(Warning::DimensionsDiffer);
      dims0 = std::min(dims0, w);
      dims1 = std::min(dims1, hgt);
    }
    if (k < failIndex) {
      for (int c = 0; c < 3; ++c) result.slicePositions[static_cast<size_t>(c) * n + k] = h.position[c];
    }
  }
  if (firstRead) {
    for (int i = 0; i < 3; ++i) {
      result.rowDirection[i] = first->imageOrientation[i];
      result.columnDirection[i] = first->imageOrientation[3 + i];
    }
    result.firstSlice = std::move(first);
  }
  result.dims[0] = dims0;
  result.dims[1] = dims1;
  result.dims[2] = n;

  if (failure != Status::Ok) {
    result.status = failure;
    result.failedPath = request.files[count - 1 - failIndex * step];
    if (failure == Status::OpenFailed) result.errorText = QString::fromLocal8Bit(error.c_str());
    return result;
  }

  if ((dims0 != width || dims1 != height) && result.voxels != nullptr) {
    // Smaller files shrank the volume: pack the slices to its size.  Every row moves towards the
    // start of the buffer, so moving them in order overwrites nothing still needed.
    for (int k = 0; k < n; ++k) {
      for (int r = 0; r < dims1; ++r) {
        std::memmove(result.voxels + (static_cast<size_t>(k) * dims1 + r) * dims0,
                     result.voxels + sliceVoxels * k + static_cast<size_t>(r) * width,
                     static_cast<size_t>(dims0) * sizeof(int16_t));
      }
    }
  }

  // The last report may still abort, as Escape pressed at the very end would.
  if (request.progress && !CallProgress(request.progress, n, n)) return Result{};
  result.status = Status::Ok;
  return result;
}

}  // namespace vl
