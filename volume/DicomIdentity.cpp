#include "DicomIdentity.h"

#include "DicomAttributes.h"
#include "DicomCodecs.h"
#include "DicomImageLayout.h"
#include "DicomLoad.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <QFile>

namespace {

using vl::dicom::Scope;

// Values longer than this stay on disk: the pixel data is never read.
constexpr Uint32 kHeaderReadLength = 4096;

// Values are UTF-8 after a successful conversion of the data set; where the conversion could
// not be done (an unknown character set), bytes that are not UTF-8 are taken as Latin-1.
QString ToQString(const std::string& value) {
  const QByteArray bytes = QByteArray::fromStdString(value);
  const QString text = QString::fromUtf8(bytes);
  if (!text.contains(QChar::ReplacementCharacter)) return text;
  return QString::fromLatin1(bytes);
}

}  // namespace

int ReadDicomFileIdentity(const QString& path, StudyRowTexts& study, SeriesRowTexts& series, ImageRowTexts& image) {
  if (path.isEmpty()) return 0;
  const QByteArray fileName = QFile::encodeName(path);
  std::string error;
  DcmFileFormat file;
  if (!vl::dicom::LoadDicomFile(file, fileName.constData(), kHeaderReadLength, error)) return 0;
  DcmDataset& d = *file.getDataset();
  d.convertToUTF8();  // best effort; see ToQString

  const auto text = [&d](const DcmTagKey& tag, Scope scope = Scope::Nested) {
    return ToQString(vl::dicom::Text(d, tag, scope));
  };

  study.patientId = text(DCM_PatientID);
  study.patientName = text(DCM_PatientName);
  study.patientSex = text(DCM_PatientSex);
  study.patientBirthDate = text(DCM_PatientBirthDate);
  study.studyInstanceUid = text(DCM_StudyInstanceUID, Scope::TopLevel);
  study.studyId = text(DCM_StudyID, Scope::TopLevel);
  study.studyDescription = text(DCM_StudyDescription);
  study.modality = text(DCM_Modality);
  study.institutionName = text(DCM_InstitutionName);
  study.referringPhysicianName = text(DCM_ReferringPhysicianName);
  study.studyDate = text(DCM_StudyDate);
  study.studyTime = text(DCM_StudyTime);
  study.accessionNumber = text(DCM_AccessionNumber);

  // Series that share a UID but differ in number are filed apart.
  series.seriesIdentity = text(DCM_SeriesInstanceUID, Scope::TopLevel) + text(DCM_SeriesNumber, Scope::TopLevel);
  series.seriesDescription = text(DCM_SeriesDescription);
  series.modality = text(DCM_Modality);
  series.seriesDate = text(DCM_SeriesDate);
  series.spacingBetweenSlices = text(DCM_SpacingBetweenSlices);
  series.sliceThickness = text(DCM_SliceThickness);
  series.numberOfFrames = text(DCM_NumberOfFrames);
  series.seriesInstanceUid = text(DCM_SeriesInstanceUID, Scope::TopLevel);
  series.seriesTime = text(DCM_SeriesTime);
  series.bodyPartExamined = text(DCM_BodyPartExamined);
  series.protocolName = text(DCM_ProtocolName);

  image.instanceNumber = text(DCM_InstanceNumber);
  image.imageComments = text(DCM_ImageComments);
  image.imageType = text(DCM_ImageType);
  image.contentDate = text(DCM_ContentDate);
  image.contentTime = text(DCM_ContentTime);
  return 1;
}

int ReadDicomImageIdentity(const QString& path, DicomImageIdentity& identity) {
  if (path.isEmpty() || !dcmDataDict.isDictionaryLoaded()) return 0;
  vl::RegisterDicomDecoders();
  const QByteArray fileName = QFile::encodeName(path);
  std::string error;
  DcmFileFormat file;
  if (!vl::dicom::LoadDicomFile(file, fileName.constData(), kHeaderReadLength, error)) return 0;
  DcmDataset& d = *file.getDataset();

  // The checks the file reader makes before and while it decodes, answered from the header.
  vl::dicom::DicomImageLayout layout;
  if (!vl::dicom::ReadImageLayout(d, layout, error)) return 0;
  const E_TransferSyntax xfer = d.getOriginalXfer();
  if (DcmXfer(xfer).isEncapsulated() && !DcmCodecList::canChangeCoding(xfer, EXS_LittleEndianExplicit)) return 0;
  DcmElement* pixels = nullptr;
  if (d.findAndGetElement(DCM_PixelData, pixels).bad() || pixels == nullptr) return 0;
  if (layout.frames == 1 && !DcmXfer(xfer).isEncapsulated() && pixels->getLengthField() < layout.totalBytes) return 0;

  DicomImageIdentity read;
  if (d.tagExists(DCM_ImageOrientationPatient, OFTrue)) {
    // A component the file lacks keeps its default, as in the file reader's record.
    for (unsigned long i = 0; i < 6; ++i) {
      vl::dicom::FindNumber(d, DCM_ImageOrientationPatient, i, Scope::Nested, read.orientation[i]);
    }
  }
  read.instanceNumber = ToQString(vl::dicom::Text(d, DCM_InstanceNumber, Scope::Nested)).trimmed();
  identity = read;
  return 1;
}
