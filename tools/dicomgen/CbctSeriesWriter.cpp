/*
 * Writes a generated phantom series to a folder as DICOM, either as one file per slice or as a
 * single multi-frame file. WriteCbctSeries checks the options, settles the UIDs and file names on
 * the calling thread, and then has FillCommon plus FillSlice or FillMultiFrame build each data set
 * before Save encodes and writes it. Pixels come from StoredSlice and are computed in parallel. In
 * the per-slice layout each task owns its DcmFileFormat, and the tasks share only read-only inputs
 * and a FirstError. The JPEG encoders have to be registered before Save is asked for lossless
 * output.
 */
#include "CbctSeriesWriter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <random>

namespace vl::dicomgen {

namespace {

// Decimal strings hold at most 16 characters; ten significant digits keep every value of ours
// within that, written in the C locale whatever the process locale is.
std::string Ds(double value) {
  // to_chars does not terminate the text, so the string is built from the end pointer it returns.
  // The longest usual case, such as -1.234567891e-05, is exactly 16 characters.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  return std::string(buffer, result.ptr);
}

std::string Ds(const Vec3& v) { return Ds(v.x) + "\\" + Ds(v.y) + "\\" + Ds(v.z); }

// Six values, the row direction followed by the column direction; x and y axes give 1\0\0\0\1\0.
// Swapping the two would flip the slice normal that readers derive from their cross product.
std::string Orientation(const SeriesGeometry& g) {
  const Vec3 r = g.RowDirection();
  const Vec3 c = g.ColumnDirection();
  return Ds(r) + "\\" + Ds(c);
}

std::string NewUid(const char* root) {
  char uid[100];
  // The generator returns a pointer into the local buffer; the conversion to std::string copies
  // the text before that buffer goes away.
  return dcmGenerateUniqueIdentifier(uid, root);
}

// Codec registration is global to the process, so the once flag lets WriteCbctSeries be called
// repeatedly, even from several threads, while registering a single time.
void RegisterEncoders() {
  static std::once_flag once;
  std::call_once(once, [] { DJEncoderRegistration::registerCodecs(); });
}

// Collects the first failure of the parallel writers.
class FirstError {
 public:
  // Later failures leave the stored text alone, so the message is that of whichever task got here
  // first, not necessarily of the lowest slice. The flag is set after the text and is atomic,
  // which lets Failed() be polled without taking the lock.
  void Set(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (text_.empty()) text_ = text;
    failed_ = true;
  }
  bool Failed() const { return failed_; }
  // Returns a reference without locking, so call it only once the parallel loop has finished and
  // no task can still be in Set.
  const std::string& Text() const { return text_; }

 private:
  std::mutex mutex_;
  std::string text_;
  std::atomic<bool> failed_{false};
};

// Chains insertions into a data set or sequence item and remembers whether one failed. A failure
// does not stop the chain: later values are still put, and Ok() stays false from then on. It holds
// only a reference, so the item must outlive it.
class DatasetBuilder {
 public:
  explicit DatasetBuilder(DcmItem& item) : item_(item) {}
  DatasetBuilder& Put(const DcmTagKey& tag, const std::string& value) {
    if (item_.putAndInsertString(DcmTag(tag), value.c_str()).bad()) ok_ = false;
    return *this;
  }
  DatasetBuilder& Put(const DcmTagKey& tag, uint16_t value) {
    if (item_.putAndInsertUint16(DcmTag(tag), value).bad()) ok_ = false;
    return *this;
  }
  bool Ok() const { return ok_; }

 private:
  DcmItem& item_;
  bool ok_ = true;
};

struct SeriesUids {
  std::string study, series, frameOfReference;
};

// Patient, study, series, equipment, frame of reference and the parts of the image that every
// file of the series shares.
bool FillCommon(DcmDataset& d, const CbctSeriesOptions& o, const SeriesUids& uids, const char* sopClass) {
  // The pixel description set here has to agree with StoredSlice: 16 bits stored, high bit 15 and
  // representation 0 (unsigned). Rescale slope and intercept are the ones StoredSlice divides by
  // and subtracts, so a reader can get back to Hounsfield units.
  const SeriesGeometry& g = o.geometry;
  DatasetBuilder b(d);
  b.Put(DCM_SpecificCharacterSet, "ISO_IR 192")
      .Put(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL")
      .Put(DCM_SOPClassUID, sopClass)
      .Put(DCM_StudyDate, o.studyDate)
      .Put(DCM_SeriesDate, o.studyDate)
      .Put(DCM_AcquisitionDate, o.studyDate)
      .Put(DCM_ContentDate, o.studyDate)
      .Put(DCM_StudyTime, o.studyTime)
      .Put(DCM_SeriesTime, o.studyTime)
      .Put(DCM_AcquisitionTime, o.studyTime)
      .Put(DCM_ContentTime, o.studyTime)
      .Put(DCM_AccessionNumber, o.accessionNumber)
      .Put(DCM_Modality, "CT")
      .Put(DCM_Manufacturer, "Varnolith")
      .Put(DCM_InstitutionName, o.institutionName)
      .Put(DCM_ReferringPhysicianName, o.referringPhysicianName)
      .Put(DCM_StudyDescription, o.studyDescription)
      .Put(DCM_SeriesDescription, o.seriesDescription)
      .Put(DCM_ManufacturerModelName, "dicomgen phantom")
      .Put(DCM_PatientName, o.patientName)
      .Put(DCM_PatientID, o.patientId)
      .Put(DCM_PatientBirthDate, o.patientBirthDate)
      .Put(DCM_PatientSex, o.patientSex)
      .Put(DCM_BodyPartExamined, "HEAD")
      .Put(DCM_KVP, "90")
      .Put(DCM_ProtocolName, "Dental CBCT")
      .Put(DCM_XRayTubeCurrent, "8")
      .Put(DCM_ExposureTime, "14000")
      .Put(DCM_PatientPosition, "HFS")
      .Put(DCM_StudyInstanceUID, uids.study)
      .Put(DCM_SeriesInstanceUID, uids.series)
      .Put(DCM_StudyID, o.studyId)
      .Put(DCM_SeriesNumber, std::to_string(o.seriesNumber))
      .Put(DCM_FrameOfReferenceUID, uids.frameOfReference)
      .Put(DCM_PositionReferenceIndicator, "")
      .Put(DCM_SamplesPerPixel, uint16_t{1})
      .Put(DCM_PhotometricInterpretation, "MONOCHROME2")
      .Put(DCM_Rows, static_cast<uint16_t>(g.rows))
      .Put(DCM_Columns, static_cast<uint16_t>(g.columns))
      .Put(DCM_BitsAllocated, uint16_t{16})
      .Put(DCM_BitsStored, uint16_t{16})
      .Put(DCM_HighBit, uint16_t{15})
      .Put(DCM_PixelRepresentation, uint16_t{0})
      .Put(DCM_WindowCenter, Ds(o.windowCenter))
      .Put(DCM_WindowWidth, Ds(o.windowWidth))
      .Put(DCM_RescaleIntercept, Ds(o.rescaleIntercept))
      .Put(DCM_RescaleSlope, Ds(o.rescaleSlope))
      .Put(DCM_RescaleType, "HU");
  return b.Ok();
}

// One CT image per slice.
bool FillSlice(DcmDataset& d, const CbctSeriesOptions& o, int slice, const std::string& sopInstanceUid) {
  const SeriesGeometry& g = o.geometry;
  const Vec3 position = g.Position(slice);
  const Vec3 n = g.Normal();
  DatasetBuilder b(d);
  // The instance number follows the slice index, not the file number, so the true order survives
  // shuffled names. The slice location is the position projected on the normal: position (-75,
  // -75, -60) with normal (0, 0, 1) gives -60. Pixel spacing lists the distance between rows
  // first, then between columns.
  b.Put(DCM_SOPInstanceUID, sopInstanceUid)
      .Put(DCM_InstanceNumber, std::to_string(slice + 1))
      .Put(DCM_ImagePositionPatient, Ds(position))
      .Put(DCM_ImageOrientationPatient, Orientation(g))
      .Put(DCM_SliceThickness, Ds(g.sliceSpacing))
      .Put(DCM_SpacingBetweenSlices, Ds(g.sliceSpacing))
      .Put(DCM_SliceLocation, Ds(position.x * n.x + position.y * n.y + position.z * n.z))
      .Put(DCM_PixelSpacing, Ds(g.rowSpacing) + "\\" + Ds(g.columnSpacing))
      .Put(DCM_ImageComments, "Generated phantom slice " + std::to_string(slice + 1));
  // Checked before the pixels, so a failed attribute does not cost the computation of a whole
  // slice.
  if (!b.Ok()) return false;
  const std::vector<uint16_t> pixels = StoredSlice(o, slice);
  return d.putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size())).good();
}

// An enhanced multi-frame CT: spacing, thickness, orientation and rescale in the shared
// functional groups, each frame's position in its own; the rescale, window, spacing and
// orientation are repeated at the top level as many scanners do.
bool FillMultiFrame(DcmDataset& d, const CbctSeriesOptions& o, const std::string& sopInstanceUid) {
  const SeriesGeometry& g = o.geometry;
  DatasetBuilder b(d);
  b.Put(DCM_SOPInstanceUID, sopInstanceUid)
      .Put(DCM_InstanceNumber, "1")
      .Put(DCM_NumberOfFrames, std::to_string(g.slices))
      .Put(DCM_ImageOrientationPatient, Orientation(g))
      .Put(DCM_PixelSpacing, Ds(g.rowSpacing) + "\\" + Ds(g.columnSpacing))
      .Put(DCM_ImageComments, "Generated phantom, " + std::to_string(g.slices) + " frames");
  if (!b.Ok()) return false;

  // Item number 0 means the first item of a sequence, created when absent. The group pointer is
  // reused for one nested item after another, so each must be filled before the next lookup moves
  // it.
  DcmItem* shared = nullptr;
  DcmItem* group = nullptr;
  if (d.findOrCreateSequenceItem(DCM_SharedFunctionalGroupsSequence, shared, 0).bad()) return false;
  if (shared->findOrCreateSequenceItem(DCM_PixelMeasuresSequence, group, 0).bad()) return false;
  DatasetBuilder(*group)
      .Put(DCM_PixelSpacing, Ds(g.rowSpacing) + "\\" + Ds(g.columnSpacing))
      .Put(DCM_SliceThickness, Ds(g.sliceSpacing))
      .Put(DCM_SpacingBetweenSlices, Ds(g.sliceSpacing));
  if (shared->findOrCreateSequenceItem(DCM_PlaneOrientationSequence, group, 0).bad()) return false;
  DatasetBuilder(*group).Put(DCM_ImageOrientationPatient, Orientation(g));
  if (shared->findOrCreateSequenceItem(DCM_PixelValueTransformationSequence, group, 0).bad()) return false;
  DatasetBuilder(*group)
      .Put(DCM_RescaleIntercept, Ds(o.rescaleIntercept))
      .Put(DCM_RescaleSlope, Ds(o.rescaleSlope))
      .Put(DCM_RescaleType, "HU");

  for (int k = 0; k < g.slices; ++k) {
    DcmItem* frame = nullptr;
    // Item number -2 appends a new item, unlike the 0 used elsewhere. The items therefore line up
    // with the frames in the pixel data, and item k must carry the position of slice k.
    if (d.findOrCreateSequenceItem(DCM_PerFrameFunctionalGroupsSequence, frame, -2).bad()) return false;
    if (frame->findOrCreateSequenceItem(DCM_PlanePositionSequence, group, 0).bad()) return false;
    DatasetBuilder(*group).Put(DCM_ImagePositionPatient, Ds(g.Position(k)));
    if (frame->findOrCreateSequenceItem(DCM_FrameContentSequence, group, 0).bad()) return false;
    DatasetBuilder(*group).Put(DCM_InStackPositionNumber, std::to_string(k + 1));
  }

  const size_t frameSize = size_t(g.columns) * size_t(g.rows);
  std::vector<uint16_t> pixels(frameSize * size_t(g.slices));
  // Each task writes only its own range of the preallocated buffer, so no lock is needed. With 4 x
  // 3 pixels a frame is 12 values, and slice 2 fills elements 24 to 35. The whole volume is in
  // memory at once, at two bytes per voxel.
  tbb::parallel_for(0, g.slices, [&](int k) {
    const std::vector<uint16_t> slice = StoredSlice(o, k);
    std::copy(slice.begin(), slice.end(), pixels.begin() + static_cast<std::ptrdiff_t>(frameSize * size_t(k)));
  });
  return d.putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size())).good();
}

bool Save(DcmFileFormat& file, const std::string& path, bool jpegLossless, std::string& error) {
  DcmDataset& d = *file.getDataset();
  E_TransferSyntax xfer = EXS_LittleEndianExplicit;
  if (jpegLossless) {
    const DJ_RPLossless parameters(1, 0);  // process 14, first-order prediction, no point transform
    xfer = EXS_JPEGProcess14SV1;
    // Compression works on the pixel data already in the data set, so Save must come after the
    // fill functions. It also needs a registered encoder; canWriteXfer confirms that the data set
    // can really be written in the chosen syntax.
    const OFCondition status = d.chooseRepresentation(xfer, &parameters);
    if (status.bad() || !d.canWriteXfer(xfer)) {
      error = "JPEG lossless compression failed for " + path + ": " + status.text();
      return false;
    }
  }
  const OFCondition status = file.saveFile(path.c_str(), xfer);
  if (status.bad()) {
    error = "Cannot write " + path + ": " + status.text();
    return false;
  }
  return true;
}

std::string SliceFileName(int number) {
  char name[32];
  // Number 7 becomes IMG00007.dcm. Five digits is a minimum width, so 100000 simply gets six and
  // names stay distinct.
  std::snprintf(name, sizeof name, "IMG%05d.dcm", number);
  return name;
}

}  // namespace

bool WriteCbctSeries(const CbctSeriesOptions& options, const std::string& folder, WrittenCbctSeries& written,
                     std::string& error) {
  const SeriesGeometry& g = options.geometry;
  // Rows and columns are written as 16-bit attributes, so anything above 65535 would wrap in the
  // casts of FillCommon.
  if (g.columns < 1 || g.rows < 1 || g.columns > 65535 || g.rows > 65535 || g.slices < 1 || g.slices > 100000) {
    error = "Invalid series size";
    return false;
  }
  // The negated comparisons also reject NaN, which a plain <= 0 test would let through.
  if (!(g.columnSpacing > 0) || !(g.rowSpacing > 0) || !(g.sliceSpacing > 0) || options.rescaleSlope == 0) {
    error = "Invalid spacing or rescale slope";
    return false;
  }
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "Cannot create " + folder + ": " + ec.message();
    return false;
  }
  if (options.jpegLossless) RegisterEncoders();

  // Settled once, before any file is built, because the files form one series only if they share
  // these values. UIDs given in the options are kept; only empty ones are generated.
  SeriesUids uids{options.studyInstanceUid, options.seriesInstanceUid, options.frameOfReferenceUid};
  if (uids.study.empty()) uids.study = NewUid(SITE_STUDY_UID_ROOT);
  if (uids.series.empty()) uids.series = NewUid(SITE_SERIES_UID_ROOT);
  if (uids.frameOfReference.empty()) uids.frameOfReference = NewUid(SITE_SERIES_UID_ROOT);
  written = WrittenCbctSeries{};
  written.studyInstanceUid = uids.study;
  written.seriesInstanceUid = uids.series;

  if (options.multiFrame) {
    const std::string path = (std::filesystem::path(folder) / "CBCT_MF.dcm").string();
    DcmFileFormat file;
    if (!FillCommon(*file.getDataset(), options, uids, UID_EnhancedCTImageStorage) ||
        !FillMultiFrame(*file.getDataset(), options, NewUid(SITE_INSTANCE_UID_ROOT))) {
      error = "Cannot build the multi-frame data set";
      return false;
    }
    if (!Save(file, path, options.jpegLossless, error)) return false;
    // One entry per slice here too, all naming the same file, so callers can index files by slice
    // in either layout.
    written.files.assign(size_t(g.slices), path);
    return true;
  }

  // File numbers: in slice order, or a seeded permutation of them.
  std::vector<int> numbers(size_t(g.slices));
  // numbers[k] is the file number of slice k: with 3, 1, 2 the first slice goes to IMG00003.dcm.
  // Being a permutation, it never gives two slices the same name.
  std::iota(numbers.begin(), numbers.end(), 1);
  if (options.shuffleFileNames) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(options.seed));
  std::vector<std::string> instanceUids(size_t(g.slices));
  for (auto& uid : instanceUids) uid = NewUid(SITE_INSTANCE_UID_ROOT);  // the UID counter is not thread-safe
  written.files.resize(size_t(g.slices));
  for (int k = 0; k < g.slices; ++k) {
    // The entry of a missing slice stays an empty string rather than being removed, which keeps
    // the index equal to the slice index. The default of -1 matches no slice.
    if (k != options.missingSlice) {
      written.files[size_t(k)] = (std::filesystem::path(folder) / SliceFileName(numbers[size_t(k)])).string();
    }
  }

  FirstError firstError;
  tbb::parallel_for(0, g.slices, [&](int k) {
    // After a failure, tasks that have not started yet return at once, while those already running
    // finish. Files written before that stay in the folder.
    if (k == options.missingSlice || firstError.Failed()) return;
    DcmFileFormat file;
    std::string sliceError;
    if (!FillCommon(*file.getDataset(), options, uids, UID_CTImageStorage) ||
        !FillSlice(*file.getDataset(), options, k, instanceUids[size_t(k)])) {
      firstError.Set("Cannot build the data set of slice " + std::to_string(k + 1));
    } else if (!Save(file, written.files[size_t(k)], options.jpegLossless, sliceError)) {
      firstError.Set(sliceError);
    }
  });
  // parallel_for has returned, so no task can still change the text read here.
  if (firstError.Failed()) {
    error = firstError.Text();
    return false;
  }
  return true;
}

}  // namespace vl::dicomgen
