/*
 * Builds a CT image in memory as a DCMTK dataset and saves it as one explicit little-endian file,
 * with no external tool involved. The study, series and frame-of-reference ids come from the
 * caller: one set from Generate, passed with each image, keeps a series together. The instance UID
 * is made anew in each call. Texts go in as UTF-8 and numbers as decimal strings, matching the
 * character set and value types the dataset declares.
 */
#include "SeriesDicomWriter.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

// Decimal strings (DS) hold at most 16 characters.
std::string Decimal(double v) {
  if (std::fabs(v) < 1e-12) v = 0;  // no "-0" or "1e-17" from rounding noise
  // Ten significant digits are what the limit allows: -1.234567891e-05 takes exactly 16
  // characters. The C locale keeps the decimal separator a point whatever the user's language.
  return QLocale::c().toString(v, 'g', 10).left(16).toStdString();
}

// Joins the numbers into one multi-valued text: 1, 0, 0 becomes 1\0\0.
std::string Decimals(const double* v, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += '\\';
    out += Decimal(v[i]);
  }
  return out;
}

// A backslash separates values in DICOM: inside one text it would split it.
std::string SingleValue(const QString& text) {
  // UTF-8 here must agree with the ISO_IR 192 character set the dataset declares, or names with
  // accents would be misread.
  return QString(text).replace(QLatin1Char('\\'), QLatin1Char(' ')).toUtf8().toStdString();
}

// DCMTK returns a pointer into the local buffer; the std::string result copies the text before the
// buffer goes out of scope.
std::string NewUid() {
  char uid[100];
  return dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT);
}

bool Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

// Makes the ids and time stamp shared by the images of one series. Call it once per series: a
// second set would put later images into another study and series.
TSeriesDicomIds TSeriesDicomIds::Generate() {
  char uid[100];
  TSeriesDicomIds ids;
  // The one buffer serves both calls, because each result is copied into its field before the next
  // call overwrites it.
  ids.studyUid = dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT);
  ids.seriesUid = dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT);
  ids.frameOfReferenceUid = NewUid();
  // Date and time come from a single clock reading, so they still belong together when the export
  // starts around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  ids.date = now.date().toString(QStringLiteral("yyyyMMdd")).toStdString();
  ids.time = now.time().toString(QStringLiteral("HHmmss")).toStdString();
  return ids;
}

bool WriteSeriesDicomImage(const QString& file, const TSeriesDicomImage& image, const TDicomExportTexts& texts,
                           const TSeriesDicomIds& ids, QString* error) {
  // Rows and Columns are unsigned 16-bit values in DICOM; a width of 65536 would turn into 0 in
  // the casts below.
  if (!image.pixels || image.width <= 0 || image.height <= 0 || image.width > 65535 || image.height > 65535)
    return Fail(error, QCoreApplication::translate("SeriesDicomWriter", "The image is empty."));
  DcmFileFormat format;
  // The dataset belongs to the file format object and must not be deleted here.
  DcmDataset* d = format.getDataset();
  const std::string instanceUid = NewUid();
  // Ids made without Generate carry no stamp: such an image takes the present one.
  const QDateTime now = QDateTime::currentDateTime();
  const std::string date =
      ids.date.empty() ? now.date().toString(QStringLiteral("yyyyMMdd")).toStdString() : ids.date;
  const std::string time =
      ids.time.empty() ? now.time().toString(QStringLiteral("HHmmss")).toStdString() : ids.time;
  d->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
  d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  // Writing the same image twice gives two distinct instances, since this UID is new in each call.
  d->putAndInsertString(DCM_SOPInstanceUID, instanceUid.c_str());
  d->putAndInsertString(DCM_StudyInstanceUID, ids.studyUid.c_str());
  d->putAndInsertString(DCM_SeriesInstanceUID, ids.seriesUid.c_str());
  d->putAndInsertString(DCM_FrameOfReferenceUID, ids.frameOfReferenceUid.c_str());
  d->putAndInsertString(DCM_Modality, "CT");
  d->putAndInsertString(DCM_ImageType, "DERIVED\\SECONDARY\\REFORMATTED");
  d->putAndInsertString(DCM_StudyDate, date.c_str());
  d->putAndInsertString(DCM_StudyTime, time.c_str());
  d->putAndInsertString(DCM_SeriesDate, date.c_str());
  d->putAndInsertString(DCM_SeriesTime, time.c_str());
  d->putAndInsertString(DCM_PatientName, SingleValue(texts.patientName).c_str());
  d->putAndInsertString(DCM_PatientID, SingleValue(texts.patientId).c_str());
  d->putAndInsertString(DCM_SeriesDescription, SingleValue(texts.seriesDescription).c_str());
  if (!texts.comment.isEmpty()) d->putAndInsertString(DCM_ImageComments, SingleValue(texts.comment).c_str());
  d->putAndInsertString(DCM_SeriesNumber, "1");
  d->putAndInsertString(DCM_InstanceNumber, std::to_string(image.instanceNumber).c_str());
  d->putAndInsertString(DCM_ImagesInAcquisition, std::to_string(image.imageCount).c_str());
  d->putAndInsertString(DCM_ImagePositionPatient, Decimals(image.position, 3).c_str());
  d->putAndInsertString(DCM_ImageOrientationPatient, Decimals(image.directions, 6).c_str());
  // Pixel Spacing is row spacing (between rows, along a column) first, then column spacing.
  const double pixelSpacing[2] = {image.pixelSpacing[1], image.pixelSpacing[0]};
  // With an x spacing of 0.5 and a y spacing of 0.7 this writes 0.7\0.5.
  d->putAndInsertString(DCM_PixelSpacing, Decimals(pixelSpacing, 2).c_str());
  d->putAndInsertString(DCM_SliceThickness, Decimal(image.sliceThickness).c_str());
  d->putAndInsertString(DCM_SpacingBetweenSlices, Decimal(image.sliceSpacing).c_str());
  // Width and centre only make sense together, so if either text is empty neither tag is written.
  if (!texts.windowWidth.isEmpty() && !texts.windowCenter.isEmpty()) {
    d->putAndInsertString(DCM_WindowWidth, SingleValue(texts.windowWidth).c_str());
    d->putAndInsertString(DCM_WindowCenter, SingleValue(texts.windowCenter).c_str());
  }
  // An identity rescale: a stored -1000 is read back as -1000, with the unit left unspecified.
  d->putAndInsertString(DCM_RescaleIntercept, "0");
  d->putAndInsertString(DCM_RescaleSlope, "1");
  d->putAndInsertString(DCM_RescaleType, "US");
  d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  d->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(image.height));
  d->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(image.width));
  d->putAndInsertUint16(DCM_BitsAllocated, 16);
  d->putAndInsertUint16(DCM_BitsStored, 16);
  d->putAndInsertUint16(DCM_HighBit, 15);
  // 1 declares signed two's complement, matching the 16-bit voxels; with 0, a voxel of -1000 would
  // be read as 64536.
  d->putAndInsertUint16(DCM_PixelRepresentation, 1);
  // Both factors are widened first, because 65535 x 65535 is 4294836225, more than an int holds.
  const unsigned long count = static_cast<unsigned long>(image.width) * static_cast<unsigned long>(image.height);
  // The cast only changes how the words are typed; their bits go in as they are, and the pixel
  // representation above gives them their sign.
  if (d->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(image.pixels), count).bad())
    return Fail(error, QCoreApplication::translate("SeriesDicomWriter", "Not enough memory for the image."));

  const QByteArray name = QFile::encodeName(file);
  const OFCondition status = format.saveFile(name.constData(), EXS_LittleEndianExplicit);
  if (status.bad()) {
    // A failed save can leave a partly written file, which must not stay behind as if it were an
    // image.
    QFile::remove(file);
    return Fail(error, QString::fromLocal8Bit(status.text()));
  }
  return true;
}
