/*
 * Turns one DICOM file into key=value text in a caller's buffer. A fixed table drives the work:
 * each row pairs an output key with a tag, a value kind and a search scope. ParseDicomFile walks
 * the rows in order, looks each tag up in the loaded data set and hands the value to a
 * DicomKeyValueText. The text goes to the caller's buffer in one step after the last row, so a
 * load failure leaves that buffer as it was.
 */
#include "DicomDump.h"

#include "DicomAttributes.h"
#include "DicomLoad.h"
#include "DicomKeyValueText.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <string>

namespace {

using vl::dicom::Scope;

// Selects the Add call a row goes through in ParseDicomFile. A Text row gives one line; a Date or
// Time row gives three, so DCM_StudyDate comes out as DCM_StudyDateYear, DCM_StudyDateMonth and
// DCM_StudyDateDay. The switch there has no default, so a new kind without its own case would drop
// its rows from the dump without an error.
enum class Kind { Text, Date, Time };

// The key is written out literally and plays no part in the lookup, which goes by tag and scope;
// respelling a key changes the output format and nothing else.
struct DumpKey {
  const char* key;
  DcmTagKey tag;
  Kind kind;
  Scope scope;
};

constexpr Scope kNested = Scope::Nested;
// Used for the study and series UIDs, the study ID and the series number. Sequence items can carry
// these tags for other, referenced studies or series, so a nested match could report the wrong
// one.
constexpr Scope kTop = Scope::TopLevel;

// The identifying attributes, in the order of the dump.
const DumpKey kFileKeys[] = {
    {"DCM_PatientID", {0x0010, 0x0020}, Kind::Text, kNested},
    {"DCM_PatientsName", {0x0010, 0x0010}, Kind::Text, kNested},
    {"DCM_PatientsSex", {0x0010, 0x0040}, Kind::Text, kNested},
    {"DCM_PatientsInsurancePlanCodeSequence", {0x0010, 0x0050}, Kind::Text, kNested},
    {"DCM_OtherPatientNames", {0x0010, 0x1001}, Kind::Text, kNested},
    {"DCM_PatientsSize", {0x0010, 0x1020}, Kind::Text, kNested},
    {"DCM_PatientsWeight", {0x0010, 0x1030}, Kind::Text, kNested},
    {"DCM_PatientsAddress", {0x0010, 0x1040}, Kind::Text, kNested},
    {"DCM_PatientsTelephoneNumbers", {0x0010, 0x2154}, Kind::Text, kNested},
    {"DCM_SmokingStatus", {0x0010, 0x21A0}, Kind::Text, kNested},
    {"DCM_AdditionalPatientHistory", {0x0010, 0x21B0}, Kind::Text, kNested},
    {"DCM_PatientComments", {0x0010, 0x4000}, Kind::Text, kNested},
    {"DCM_MedicalAlerts", {0x0010, 0x2000}, Kind::Text, kNested},
    {"DCM_Occupation", {0x0010, 0x2180}, Kind::Text, kNested},
    {"DCM_PatientsBirthDate", {0x0010, 0x0030}, Kind::Date, kNested},
    {"DCM_StudyInstanceUID", {0x0020, 0x000D}, Kind::Text, kTop},
    {"DCM_StudyID", {0x0020, 0x0010}, Kind::Text, kTop},
    {"DCM_StudyDescription", {0x0008, 0x1030}, Kind::Text, kNested},
    {"DCM_AccessionNumber", {0x0008, 0x0050}, Kind::Text, kNested},
    {"DCM_ModalitiesInStudy", {0x0008, 0x0061}, Kind::Text, kNested},
    {"DCM_InstitutionName", {0x0008, 0x0080}, Kind::Text, kNested},
    {"DCM_InstitutionAddress", {0x0008, 0x0081}, Kind::Text, kNested},
    {"DCM_InstitutionCodeSequence", {0x0008, 0x0082}, Kind::Text, kNested},
    {"DCM_InstitutionalDepartmentName", {0x0008, 0x1040}, Kind::Text, kNested},
    {"DCM_PhysiciansOfRecord", {0x0008, 0x1048}, Kind::Text, kNested},
    {"DCM_PhysiciansOfRecordIdentificationSequence", {0x0008, 0x1049}, Kind::Text, kNested},
    {"DCM_PerformingPhysiciansName", {0x0008, 0x1050}, Kind::Text, kNested},
    {"DCM_PerformingPhysicianIdentificationSequence", {0x0008, 0x1052}, Kind::Text, kNested},
    {"DCM_NameOfPhysiciansReadingStudy", {0x0008, 0x1060}, Kind::Text, kNested},
    {"DCM_PhysiciansReadingStudyIdentificationSequence", {0x0008, 0x1062}, Kind::Text, kNested},
    {"DCM_OperatorsName", {0x0008, 0x1070}, Kind::Text, kNested},
    {"DCM_OperatorIdentificationSequence", {0x0008, 0x1072}, Kind::Text, kNested},
    {"DCM_AdmittingDiagnosesDescription", {0x0008, 0x1080}, Kind::Text, kNested},
    {"DCM_AdmittingDiagnosesCodeSequence", {0x0008, 0x1084}, Kind::Text, kNested},
    {"DCM_ReferringPhysiciansName", {0x0008, 0x0090}, Kind::Text, kNested},
    {"DCM_ReferringPhysiciansAddress", {0x0008, 0x0092}, Kind::Text, kNested},
    {"DCM_ReferringPhysiciansTelephoneNumbers", {0x0008, 0x0094}, Kind::Text, kNested},
    {"DCM_ReferringPhysicianIdentificationSequence", {0x0008, 0x0096}, Kind::Text, kNested},
    {"DCM_StudyDate", {0x0008, 0x0020}, Kind::Date, kNested},
    {"DCM_StudyTime", {0x0008, 0x0030}, Kind::Time, kNested},
    {"DCM_SeriesDescription", {0x0008, 0x103E}, Kind::Text, kNested},
    {"DCM_Modality", {0x0008, 0x0060}, Kind::Text, kNested},
    {"DCM_SeriesInstanceUID", {0x0020, 0x000E}, Kind::Text, kTop},
    {"DCM_SeriesNumber", {0x0020, 0x0011}, Kind::Text, kTop},
    {"DCM_SeriesDate", {0x0008, 0x0021}, Kind::Date, kNested},
    {"DCM_SeriesTime", {0x0008, 0x0031}, Kind::Time, kNested},
    {"DCM_SpacingBetweenSlices", {0x0018, 0x0088}, Kind::Text, kNested},
    {"DCM_SliceThickness", {0x0018, 0x0050}, Kind::Text, kNested},
    {"DCM_NumberOfFrames", {0x0028, 0x0008}, Kind::Text, kNested},
    {"DCM_InstanceNumber", {0x0020, 0x0013}, Kind::Text, kNested},
    {"DCM_ImageComments", {0x0020, 0x4000}, Kind::Text, kNested},
};

}  // namespace

int ParseDicomFile(const char* path, char* text, int textSize) {
  if (path == nullptr || *path == '\0' || text == nullptr || textSize < 1) return 0;
  std::string error;
  DcmFileFormat file;
  // The reason in error is dropped, since the caller gets only 0 or 1. Values longer than 4096
  // bytes stay on disk until they are asked for.
  if (!vl::dicom::LoadDicomFile(file, path, 4096, error)) return 0;
  DcmDataset& dataset = *file.getDataset();

  vl::dicom::DicomKeyValueText dump;
  for (const DumpKey& k : kFileKeys) {
    std::string value;
    // Dates and times also get the present flag, because an empty string alone cannot tell an
    // absent attribute from one stored without a value.
    const bool present = vl::dicom::FindText(dataset, k.tag, k.scope, value);
    switch (k.kind) {
      case Kind::Text: dump.AddText(k.key, value); break;
      case Kind::Date: dump.AddDate(k.key, present, value); break;
      case Kind::Time: dump.AddTime(k.key, present, value); break;
    }
  }
  return dump.CopyTo(text, textSize) ? 1 : 0;
}
