/*
 * Implements the exported calls that open, close and decode DICOM files. OpenDicomFile and
 * CloseDicomFile share one process-wide slot, guarded by its mutex, whose DicomImageFile owns the
 * memory that the filled record's pixelData points into. GetMultiFrameImage works on its own copy
 * of the file, apart from that slot: it checks nesting and layout, then has DicomImage decode one
 * frame at a time into the caller's buffer. Failures return 0 and pass their reason through
 * SetError.
 */
#include "DicomFile.h"

#include "DicomAttributes.h"
#include "DicomLoad.h"
#include "DicomCodecs.h"
#include "DicomImageFile.h"
#include "DicomImageLayout.h"
#include "DicomNesting.h"
#include "ErrorReporting.h"
#include "TSimpleLogger.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmimgle/dipixel.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>

#include <QString>

namespace {

// Values longer than this stay on disk until DCMTK decodes the frames.
constexpr Uint32 kMaxReadLength = 4096;

// The open-file slot: the file OpenDicomFile read last, where its record's pixelData points.
struct OpenFileSlot {
  std::mutex mutex;
  vl::DicomImageFile file;
};

// The function-local static is built on the first call, which C++ makes thread-safe, and later
// calls return the same object.
OpenFileSlot& Slot() {
  static OpenFileSlot slot;
  return slot;
}

// The size is tested while still signed: cast to size_t, a negative size would become a huge one
// and defeat the limit given to CopyText.
void SetError(const std::string& text, char* errorText, int errorTextSize) {
  if (errorText != nullptr && errorTextSize > 0) {
    vl::dicom::CopyText(text, errorText, static_cast<size_t>(errorTextSize));
  }
}

// Goes through long long so that every source type used here, up to Uint32, fits before the clamp.
// A Uint16 of 40000 becomes 32767, where a plain cast would wrap it to -25536.
template <typename T>
void CopySaturated(const void* source, int16_t* target, size_t count) {
  const T* values = static_cast<const T*>(source);
  for (size_t i = 0; i < count; ++i) {
    const auto v = static_cast<long long>(values[i]);
    target[i] = static_cast<int16_t>(std::clamp<long long>(v, std::numeric_limits<int16_t>::min(),
                                                           std::numeric_limits<int16_t>::max()));
  }
}

// Copies the frame DCMTK holds now as signed 16-bit values; false when its internal
// representation is missing or shorter than a frame.
bool CopyFrame(const DicomImage& image, int16_t* target, size_t pixels) {
  const DiPixel* inter = image.getInterData();
  // getCount is in pixels, not bytes, so it compares directly with the wanted count. This check
  // keeps the copies below inside DCMTK's buffer.
  if (inter == nullptr || inter->getData() == nullptr || inter->getCount() < pixels) return false;
  const void* data = inter->getData();
  switch (inter->getRepresentation()) {
    case EPR_Uint8: CopySaturated<Uint8>(data, target, pixels); return true;
    case EPR_Sint8: CopySaturated<Sint8>(data, target, pixels); return true;
    case EPR_Uint16: CopySaturated<Uint16>(data, target, pixels); return true;
    // Already the target type, so nothing needs clamping and the bytes are copied whole.
    case EPR_Sint16: std::memcpy(target, data, pixels * sizeof(int16_t)); return true;
    case EPR_Uint32: CopySaturated<Uint32>(data, target, pixels); return true;
    case EPR_Sint32: CopySaturated<Sint32>(data, target, pixels); return true;
  }
  return false;
}

int FailFrames(const std::string& text, char* errorText, int errorTextSize) {
  SetError(text, errorText, errorTextSize);
  return 0;
}

}  // namespace

int OpenDicomFile(const char* fileName, ImageDicomData& data, char* errorText, int errorTextSize) {
  OpenFileSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  std::string error;
  // The lock is held for the whole load, so a second opener waits and then replaces this file.
  if (slot.file.Open(fileName, data, error)) return 1;
  SetError(error, errorText, errorTextSize);
  GlobalLog(QStringLiteral("OpenDicomFile failed: ") + QString::fromStdString(error) + QStringLiteral(" (") +
            QString::fromUtf8(fileName != nullptr ? fileName : "") + QStringLiteral(")"));
  return 0;
}

int CloseDicomFile() {
  OpenFileSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  // Frees the pixel memory but does not touch the record: its pixelData still holds the old
  // address and must not be read any more.
  slot.file.Close();
  return 1;
}

int GetMultiFrameImage(const char* fileName, int16_t* buffer, int32_t frameCount, int32_t frameBytes,
                       char* errorText, int32_t frameIndex, int errorTextSize) {
  if (fileName == nullptr || *fileName == '\0') {
    return FailFrames("Error: invalid filename: <empty string>", errorText, errorTextSize);
  }
  // Samples are two bytes, so an odd size cannot be a whole frame. Requiring at least one frame
  // also keeps the later cast of frameCount to unsigned long from wrapping.
  if (buffer == nullptr || frameCount < 1 || frameBytes < 2 || frameBytes % 2 != 0) {
    return FailFrames("Error: invalid frame buffer", errorText, errorTextSize);
  }
  vl::RegisterDicomDecoders();

  // The layout is checked on the attributes first, so a file that claims a huge image is refused
  // before DCMTK decompresses (and allocates) anything.
  std::string loadError;
  DcmFileFormat file;
  if (!vl::dicom::CheckDicomNesting(fileName, loadError)) return FailFrames(loadError, errorText, errorTextSize);
  if (!vl::dicom::LoadDicomFile(file, fileName, kMaxReadLength, loadError)) {
    CatchException("Unrecognised multiframe image format.");
    return FailFrames("Error: the file cannot be read as DICOM", errorText, errorTextSize);
  }
  vl::dicom::DicomImageLayout layout;
  std::string layoutError;
  if (!vl::dicom::ReadImageLayout(*file.getDataset(), layout, layoutError)) {
    return FailFrames(layoutError, errorText, errorTextSize);
  }
  // Frames count from 0: with 10 frames, 9 is the last index accepted and 10 is refused. A
  // negative index passes and selects all frames.
  if (frameIndex >= layout.frames) {
    return FailFrames("Error: the image has no frame " + std::to_string(frameIndex), errorText, errorTextSize);
  }

  const unsigned long first = frameIndex < 0 ? 0 : static_cast<unsigned long>(frameIndex);
  // Starts at the first wanted frame and holds one frame at a time; processNextFrames in the loop
  // below moves on to the next.
  DicomImage image(&file, EXS_Unknown, CIF_UsePartialAccessToPixelData | CIF_DecompressCompletePixelData, first, 1);
  if (image.getStatus() != EIS_Normal) {
    CatchException("Unrecognised multiframe image format.");
    return FailFrames(std::string("Error: ") + DicomImage::getString(image.getStatus()), errorText, errorTextSize);
  }
  if (!image.isMonochrome()) {
    return FailFrames("Error: only grey-scale images can be loaded", errorText, errorTextSize);
  }

  const unsigned long total = image.getNumberOfFrames();
  const unsigned long wanted = frameIndex < 0 ? total : 1;
  if (wanted > static_cast<unsigned long>(frameCount)) {
    return FailFrames("Error: the image has " + std::to_string(total) + " frames, the buffer holds " +
                          std::to_string(frameCount),
                      errorText, errorTextSize);
  }

  const size_t pixels = static_cast<size_t>(frameBytes) / 2;
  unsigned long copied = 0;
  for (;;) {
    // The size is in bytes at 16 bits per sample: a 512 x 512 frame must give 524288.
    if (image.getOutputDataSize(16) != static_cast<unsigned long>(frameBytes)) {
      return FailFrames("Error: frame " + std::to_string(first + copied) + " has another size",
                        errorText, errorTextSize);
    }
    // The offset counts samples, not bytes: with 262144 pixels per frame, the third frame (copied
    // is 2) starts at element 524288.
    if (!CopyFrame(image, buffer + copied * pixels, pixels)) {
      return FailFrames("Error: frame " + std::to_string(first + copied) + " cannot be decoded",
                        errorText, errorTextSize);
    }
    ++copied;
    // Testing the count first avoids decoding a frame beyond the last one wanted.
    if (copied >= wanted || !image.processNextFrames(1)) break;
  }
  // Decoding can stop early. The frames copied so far then stay in the buffer although the result
  // is 0.
  if (copied != wanted) {
    return FailFrames("Error: only " + std::to_string(copied) + " of " + std::to_string(wanted) +
                          " frames could be decoded",
                      errorText, errorTextSize);
  }
  return 1;
}
