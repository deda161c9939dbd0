/*
 * Loads one DICOM file, fills an ImageDicomData record from its attributes and keeps the data set
 * alive in file_, because pixelData points straight into it. Open runs in a fixed order: refuse
 * layouts the volume cannot hold, decompress, load everything into memory, take and rescale the
 * pixels, then read geometry, texts and the uptake factor. The helpers rely on record fields set
 * earlier, such as the frame count and the rescale slope. Each failure goes through Fail, which
 * leaves no file open.
 */
#include "DicomImageFile.h"

#include "DicomAttributes.h"
#include "DicomLoad.h"
#include "DicomCodecs.h"
#include "DicomImageLayout.h"
#include "DicomRescale.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcstack.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>
#include <cmath>

namespace vl {

using dicom::CopyText;
using dicom::FindNumber;
using dicom::FindText;
using dicom::FindUint16;
using dicom::Scope;
using dicom::Text;

namespace {

// Values longer than this stay on disk until the whole data set is loaded.
constexpr Uint32 kMaxReadLength = 4096;

// The private element that some PET scanners use for the standardised-uptake factor.
const DcmTagKey kSuvFactorTag(0x7053, 0x1000);

void ReadDate(DcmItem& item, const DcmTagKey& tag, DicomDateParts& parts) {
  std::string value;
  int year = 0, month = 0, day = 0;
  if (!FindText(item, tag, Scope::Nested, value) || !dicom::ParseDate(value, year, month, day)) {
    // A year of -1 marks a date that is missing or cannot be parsed.
    parts.year = -1;  // month and day stay as the caller left them
    return;
  }
  parts.year = year;
  parts.month = month;
  parts.day = day;
}

// Walks every element, nested sequences included, and stores the Image Position (Patient) values
// by component.  Positions beyond the frame count (or the table) are counted but not stored, so a
// count that differs from the frame count tells the caller not to trust the table.
void ReadFramePositions(DcmDataset& dataset, ImageDicomData& data) {
  const int frames = data.numberOfFrames;
  DcmStack stack;
  // OFTrue makes the walk descend into sequences, which is where enhanced files keep one position
  // per frame.
  while (dataset.nextObject(stack, OFTrue).good()) {
    DcmObject* object = stack.top();
    if (object == nullptr || object->getTag() != DCM_ImagePositionPatient) continue;
    auto* element = dynamic_cast<DcmElement*>(object);
    if (element == nullptr) continue;
    const int count = data.framePositionCount;
    // Both limits guard the table: the first keeps the index within one component's block, the
    // second keeps the blocks within the supported frame count.
    if (count < frames && frames <= kMaxDicomFrames) {
      for (int c = 0; c < 3; ++c) {
        Float64 v = 0;
        if (element->getFloat64(v, static_cast<unsigned long>(c)).good()) {
          // The table holds all x values, then all y, then all z. With 10 frames, the second
          // position (count 1) goes to entries 1, 11 and 21.
          data.framePositions[c * frames + count] = v;
        }
      }
    }
    // Stops at INT32_MAX, since going past it would be signed overflow.
    if (data.framePositionCount < INT32_MAX) ++data.framePositionCount;
  }
}

// Needs rescaleSlope to be set already. A result of 0 means that no factor could be found or
// computed.
void ReadSuvFactor(DcmDataset& dataset, ImageDicomData& data) {
  data.suvFactor = 0;
  if (dataset.tagExists(kSuvFactorTag)) {
    double factor = 0;
    FindNumber(dataset, kSuvFactorTag, 0, Scope::TopLevel, factor);
    // Only a slope above 1 is divided out: a factor of 6 gives 3 with slope 2, but stays 6 with
    // slope 0.5. The return below then skips the dose, tube and exposure fields, which keep what
    // the caller had in them.
    data.suvFactor = data.rescaleSlope > 1 ? factor / data.rescaleSlope : factor;
    return;
  }
  // FindNumber leaves its target alone when the attribute is absent, so -1 remains as the mark for
  // a missing value here and for kvp.
  data.doseAreaProduct = -1;
  FindNumber(dataset, DCM_ImageAndFluoroscopyAreaDoseProduct, 0, Scope::TopLevel, data.doseAreaProduct);
  CopyText(Text(dataset, DCM_XRayTubeCurrent, Scope::Nested), data.tubeCurrentText);
  data.kvp = -1;
  FindNumber(dataset, DCM_KVP, 0, Scope::TopLevel, data.kvp);
  CopyText(Text(dataset, DCM_ExposureTime, Scope::Nested), data.exposureTimeText);

  // Body-weight SUV: weight x 1000 / injected dose decayed to the acquisition time.
  double weight = 0, halfLife = 0, totalDose = 0, acquisition = 0, start = 0;
  FindNumber(dataset, DCM_PatientWeight, 0, Scope::Nested, weight);
  FindNumber(dataset, DCM_RadionuclideHalfLife, 0, Scope::Nested, halfLife);
  FindNumber(dataset, DCM_RadionuclideTotalDose, 0, Scope::Nested, totalDose);
  dicom::ParseTimeOfDay(Text(dataset, DCM_AcquisitionTime, Scope::TopLevel), acquisition);
  dicom::ParseTimeOfDay(Text(dataset, DCM_RadiopharmaceuticalStartTime, Scope::Nested), start);
  // Without a half-life the decay cannot be computed, and the division below would be by zero.
  if (halfLife != 0) {
    // The dose halves for each half-life between injection and acquisition. After exactly one,
    // 370,000,000 decays to 185,000,000, and a weight of 70 gives 70000 / 185,000,000, about
    // 0.000378.
    const double decayed = totalDose * std::pow(2.0, -((acquisition - start) / halfLife));
    // A zero dose or an overflowing power would give a meaningless factor, so suvFactor stays 0.
    if (decayed != 0 && std::isfinite(decayed)) data.suvFactor = weight * 1000.0 / decayed;
  }
}

}  // namespace

DicomImageFile::DicomImageFile() = default;
// Destroying file_ needs the complete DcmFileFormat type, which the dcfilefo.h include supplies
// here.
DicomImageFile::~DicomImageFile() = default;

// Also frees the memory behind the pixelData of the last record filled. Calling it with nothing
// open does nothing.
void DicomImageFile::Close() { file_.reset(); }

// The reason may be the error string itself, as in the layout check of Open; assigning a
// std::string to itself is harmless. The constant false lets Open report and return in one
// statement.
bool DicomImageFile::Fail(std::string& error, const std::string& reason) {
  error = reason;
  Close();
  return false;
}

// On failure pixelData is null, but other fields may already be filled. Attributes read with
// FindNumber and no default set here, such as the window or the image position, keep the caller's
// values when the file lacks them, so the record should come in initialised.
bool DicomImageFile::Open(const char* fileName, ImageDicomData& data, std::string& error) {
  data.framePositionCount = 0;
  data.pixelData = nullptr;
  RegisterDicomDecoders();

  if (!dcmDataDict.isDictionaryLoaded()) return Fail(error, "Warning: no data dictionary loaded!");
  if (fileName == nullptr || *fileName == '\0') return Fail(error, "Error: invalid filename: <empty string>");

  Close();
  file_ = std::make_unique<DcmFileFormat>();
  std::string loadError;
  if (!dicom::LoadDicomFile(*file_, fileName, kMaxReadLength, loadError)) return Fail(error, loadError);

  DcmDataset& dataset = *file_->getDataset();

  // The image must be what the 16-bit grey volume can hold; checked before decompression.
  dicom::DicomImageLayout layout;
  if (!dicom::ReadImageLayout(dataset, layout, error)) return Fail(error, error);
  const long frames = layout.frames;
  const uint64_t needed = layout.totalBytes;
  // The narrowing is lossless only while ReadImageLayout refuses frame counts above 65535.
  data.numberOfFrames = static_cast<uint16_t>(frames);
  data.bitsAllocated = layout.bitsAllocated;
  data.columns = layout.columns;
  data.rows = layout.rows;
  FindUint16(dataset, DCM_SamplesPerPixel, Scope::TopLevel, data.samplesPerPixel);

  // Decompresses encapsulated pixel data, so the code below can treat the pixels as plain
  // little-endian words.
  OFCondition status = dataset.chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
  if (status.bad()) return Fail(error, status.text());
  if (!dataset.canWriteXfer(EXS_LittleEndianExplicit)) return Fail(error, "Error: no conversion to transfer syntax");
  // Brings in the long values that the first load left on disk, the pixel data among them.
  status = dataset.loadAllDataIntoMemory();
  if (status.bad()) return Fail(error, status.text());

  // Slope 1 and intercept 0 leave pixels unchanged, so they stand in for absent attributes.
  data.rescaleIntercept = 0;
  data.rescaleSlope = 1;
  FindNumber(dataset, DCM_RescaleIntercept, 0, Scope::TopLevel, data.rescaleIntercept);
  FindNumber(dataset, DCM_RescaleSlope, 0, Scope::TopLevel, data.rescaleSlope);
  CopyText(Text(dataset, DCM_Modality, Scope::Nested), data.modality);

  // The pixel data, whole.  Only single frames are handed out here; multi-frame files are
  // decoded frame by frame by GetMultiFrameImage.
  DcmElement* pixels = nullptr;
  if (dataset.findAndGetElement(DCM_PixelData, pixels).bad() || pixels == nullptr) {
    return Fail(error, "Error: no image data element");
  }
  if (frames == 1) {
    Uint16* words = nullptr;
    // The array belongs to the element inside file_; nothing is copied, so the pointer lives only
    // as long as the open file.
    if (pixels->getUint16Array(words).bad() || words == nullptr) return Fail(error, "Error: no image data");
    if (pixels->getLength() < needed) return Fail(error, "Error: data element to small");
    // Set after the last check that can fail for a single frame, which is why a failed Open never
    // hands out a pointer. Multi-frame files keep it null.
    data.pixelData = words;
  } else if (pixels->getLength() < needed) {
    return Fail(error, "Error: data element to small");
  }

  // Rescale in place, single-frame 16-bit data only (PET counts are unsigned).
  const double slope = data.rescaleSlope;
  const double intercept = data.rescaleIntercept;
  // Skips the loop when there is nothing to change; slope 0 with intercept 0 counts as no rescale.
  // Slope 1 with intercept -1024 does run it.
  if (data.pixelData != nullptr && ((slope != 1 && slope != 0) || intercept != 0)) {
    // Depends on the modality text copied above. Signedness matters from 32768 up: the same word
    // reads as 40000 unsigned or -25536 signed.
    const bool unsignedValues = data.modality[0] == 'P' || data.modality[0] == 'p';
    // Widening the first operand makes the product a size_t; 65535 x 65535 would not fit in an
    // int.
    const size_t count = size_t{data.columns} * data.rows;
    for (size_t i = 0; i < count; ++i) {
      data.pixelData[i] = RescaleDicomWord(data.pixelData[i], unsignedValues, slope, intercept);
    }
  }

  // Window and geometry.
  FindNumber(dataset, DCM_WindowWidth, 0, Scope::TopLevel, data.windowWidth);
  FindNumber(dataset, DCM_WindowCenter, 0, Scope::TopLevel, data.windowCenter);
  if (FindNumber(dataset, DCM_PixelSpacing, 0, Scope::Nested, data.pixelSpacing[0])) {
    // A single value means square pixels; never leave a zero spacing behind.
    if (!FindNumber(dataset, DCM_PixelSpacing, 1, Scope::Nested, data.pixelSpacing[1])) {
      data.pixelSpacing[1] = data.pixelSpacing[0];
    }
  } else {
    data.pixelSpacing[0] = 1;
    data.pixelSpacing[1] = 1;
  }
  if (dataset.tagExists(DCM_ImageOrientationPatient, OFTrue)) {
    for (unsigned long i = 0; i < 6; ++i) {
      FindNumber(dataset, DCM_ImageOrientationPatient, i, Scope::Nested, data.imageOrientation[i]);
    }
  } else {
    // Rows along x and columns along y, the default for files without an orientation.
    const double axial[6] = {1, 0, 0, 0, 1, 0};
    std::copy(axial, axial + 6, data.imageOrientation);
  }
  for (unsigned long i = 0; i < 3; ++i) {
    FindNumber(dataset, DCM_ImagePositionPatient, i, Scope::Nested, data.imagePosition[i]);
  }

  // Identity texts and dates.
  CopyText(Text(dataset, DCM_PatientID, Scope::Nested), data.patientId);
  CopyText(Text(dataset, DCM_PatientName, Scope::Nested), data.patientName);
  CopyText(Text(dataset, DCM_PatientSex, Scope::Nested), data.patientSex);
  CopyText(Text(dataset, DCM_PatientWeight, Scope::Nested), data.patientWeightText);
  CopyText(Text(dataset, DCM_PatientBirthDate, Scope::Nested), data.patientBirthDateText);
  CopyText(Text(dataset, DCM_AccessionNumber, Scope::Nested), data.accessionNumber);
  CopyText(Text(dataset, DCM_InstitutionName, Scope::Nested), data.institutionName);
  CopyText(Text(dataset, DCM_ReferringPhysicianName, Scope::Nested), data.referringPhysicianName);
  // Study ID and the study and series UIDs are read at the top level only, since sequence items
  // may name other studies or series.
  CopyText(Text(dataset, DCM_StudyID, Scope::TopLevel), data.studyId);
  CopyText(Text(dataset, DCM_StudyInstanceUID, Scope::TopLevel), data.studyInstanceUid);
  CopyText(Text(dataset, DCM_StudyDescription, Scope::Nested), data.studyDescription);
  ReadDate(dataset, DCM_StudyDate, data.studyDate);
  // Kept beside the parsed parts, so a date that ReadDate cannot parse is still available as text.
  CopyText(Text(dataset, DCM_StudyDate, Scope::Nested), data.studyDateText);
  CopyText(Text(dataset, DCM_StudyTime, Scope::Nested), data.studyTimeText);
  CopyText(Text(dataset, DCM_SeriesDescription, Scope::Nested), data.seriesDescription);
  CopyText(Text(dataset, DCM_SeriesNumber, Scope::Nested), data.seriesNumberText);
  ReadDate(dataset, DCM_SeriesDate, data.seriesDate);
  CopyText(Text(dataset, DCM_SeriesInstanceUID, Scope::TopLevel), data.seriesInstanceUid);
  CopyText(Text(dataset, DCM_SpacingBetweenSlices, Scope::Nested), data.spacingBetweenSlicesText);

  // Slice thickness; enhanced multi-frame files keep it (and the positions) per frame.
  CopyText(Text(dataset, DCM_SliceThickness, Scope::Nested), data.sliceThicknessText);
  // A top-level thickness also means the position table is skipped and framePositionCount stays 0.
  // Otherwise a nested value is tried, then 1, and the positions are collected; that step needs
  // numberOfFrames, set above.
  if (!FindNumber(dataset, DCM_SliceThickness, 0, Scope::TopLevel, data.sliceThickness)) {
    if (!FindNumber(dataset, DCM_SliceThickness, 0, Scope::Nested, data.sliceThickness)) data.sliceThickness = 1;
    ReadFramePositions(dataset, data);
  }

  CopyText(Text(dataset, DCM_InstanceNumber, Scope::Nested), data.instanceNumberText);
  CopyText(Text(dataset, DCM_ImageComments, Scope::Nested), data.imageComments);
  CopyText(Text(dataset, DCM_ProtocolName, Scope::Nested), data.protocolName);
  CopyText(Text(dataset, DCM_BodyPartExamined, Scope::Nested), data.bodyPartExamined);

  // Has to come after the rescale slope is read, because the private factor may be divided by it.
  ReadSuvFactor(dataset, data);
  return true;
}

}  // namespace vl
