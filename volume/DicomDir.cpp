// ParseDicomDIR: the record tree of a DICOMDIR as key=value text.
//
// The tree is followed through the records' offsets (first record of the root, next record,
// lower-level records) here rather than through DcmDicomDir: a damaged DICOMDIR whose offsets
// form a loop, or a chain of many thousand records, must end the walk, not recurse without end,
// and reading a DICOMDIR must never write one.

#include "DicomDump.h"

#include "DicomAttributes.h"
#include "DicomLoad.h"
#include "DicomKeyValueText.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdirrec.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using vl::dicom::Scope;

enum class Kind { Text, Date, Time };

struct DirKey {
  const char* key;
  DcmTagKey tag;
  Kind kind;
};

const DirKey kPatientKeys[] = {
    {"DCM_PatientID", DCM_PatientID, Kind::Text},
    {"DCM_PatientName", DCM_PatientName, Kind::Text},
    {"DCM_PatientBirthDate", DCM_PatientBirthDate, Kind::Date},
};
const DirKey kStudyKeys[] = {
    {"DCM_StudyInstanceUID", DCM_StudyInstanceUID, Kind::Text},
    {"DCM_StudyID", DCM_StudyID, Kind::Text},
    {"DCM_AccessionNumber", DCM_AccessionNumber, Kind::Text},
    {"DCM_ReferringPhysicianName", DCM_ReferringPhysicianName, Kind::Text},
    {"DCM_StudyDescription", DCM_StudyDescription, Kind::Text},
    {"DCM_StudyDate", DCM_StudyDate, Kind::Date},
    {"DCM_StudyTime", DCM_StudyTime, Kind::Time},
    {"DCM_ModalitiesInStudy", DCM_ModalitiesInStudy, Kind::Text},
};
const DirKey kSeriesKeys[] = {
    {"DCM_SeriesDescription", DCM_SeriesDescription, Kind::Text},
    {"DCM_SeriesInstanceUID", DCM_SeriesInstanceUID, Kind::Text},
    {"DCM_SeriesNumber", DCM_SeriesNumber, Kind::Text},
    {"DCM_Modality", DCM_Modality, Kind::Text},
};
const DirKey kImageKeys[] = {
    {"DCM_ReferencedFileID", DCM_ReferencedFileID, Kind::Text},
    {"DCM_InstanceNumber", DCM_InstanceNumber, Kind::Text},
};

template <size_t N>
void AddRecord(DcmItem& record, const DirKey (&keys)[N], vl::dicom::DicomKeyValueText& dump) {
  for (const DirKey& k : keys) {
    std::string value;
    const bool present = vl::dicom::FindText(record, k.tag, Scope::Nested, value);
    switch (k.kind) {
      case Kind::Text: dump.AddText(k.key, value); break;
      case Kind::Date: dump.AddDate(k.key, present, value); break;
      case Kind::Time: dump.AddTime(k.key, present, value); break;
    }
  }
}

Uint32 Offset(DcmItem& item, const DcmTagKey& tag) {
  Uint32 offset = 0;
  item.findAndGetUint32(tag, offset);
  return offset;
}

}  // namespace

int ParseDicomDIR(const char* path, char* text, int textSize) {
  if (text == nullptr || textSize < 1) return 0;
  text[0] = '\0';
  if (path == nullptr || *path == '\0') return 0;

  std::string error;
  DcmFileFormat file;
  if (!vl::dicom::LoadDicomFile(file, path, 4096, error)) return 0;
  DcmDataset& dataset = *file.getDataset();
  DcmSequenceOfItems* records = nullptr;
  if (dataset.findAndGetSequence(DCM_DirectoryRecordSequence, records).bad() || records == nullptr) return 0;

  // Every record by its position in the file, where the offsets point.
  std::unordered_map<Uint32, DcmDirectoryRecord*> byOffset;
  for (unsigned long i = 0; i < records->card(); ++i) {
    DcmItem* item = records->getItem(i);
    if (item != nullptr && item->ident() == EVR_dirRecord) {
      auto* record = static_cast<DcmDirectoryRecord*>(item);
      byOffset.emplace(record->getFileOffset(), record);
    }
  }

  vl::dicom::DicomKeyValueText dump;
  int counter = 0;
  std::unordered_set<Uint32> visited;
  // Depth-first, each record before its lower levels, its lower levels before its next sibling.
  std::vector<std::pair<Uint32, int>> pending{{Offset(dataset, DCM_OffsetOfTheFirstDirectoryRecordOfTheRootDirectoryEntity), 1}};
  while (!pending.empty()) {
    const auto [offset, depth] = pending.back();
    pending.pop_back();
    const auto found = byOffset.find(offset);
    if (offset == 0 || found == byOffset.end() || !visited.insert(offset).second) continue;
    DcmDirectoryRecord& record = *found->second;
    pending.emplace_back(Offset(record, DCM_OffsetOfTheNextDirectoryRecord), depth);
    pending.emplace_back(Offset(record, DCM_OffsetOfReferencedLowerLevelDirectoryEntity), depth + 1);

    const E_DirRecType type = record.getRecordType();
    if (type != ERT_Patient && type != ERT_Study && type != ERT_Series && type != ERT_Image) continue;
    ++counter;
    dump.SetRecord(0);
    dump.AddLine("DCMType" + std::to_string(counter), std::to_string(depth));
    dump.SetRecord(counter);
    switch (type) {
      case ERT_Patient: AddRecord(record, kPatientKeys, dump); break;
      case ERT_Study: AddRecord(record, kStudyKeys, dump); break;
      case ERT_Series: AddRecord(record, kSeriesKeys, dump); break;
      default: AddRecord(record, kImageKeys, dump); break;
    }
  }
  return dump.CopyTo(text, textSize) ? 1 : 0;
}
