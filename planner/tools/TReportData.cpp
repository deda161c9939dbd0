/*
 * Fills the report's key-value store, with patient and study texts under fixed INFO:: keys and
 * report tabs under numbered TAB_ prefixes. SetPatientInfo and GetPatientInfo use the same seven
 * keys, so a key changed in one must change in the other. AddReportTab also moves the two public
 * prefixes, so whatever is written through them afterwards belongs to the newest tab.
 */
#include "TReportData.h"

TReportData* tReportData = nullptr;

TReportData::TReportData() = default;

void TReportData::SetPatientInfo(const QString& name, const QString& id, const QString& birthDate,
                                 const QString& studyId, const QString& studyDate, const QString& institution,
                                 const QString& referringPhysician, bool commandLine) {
  // The conditional yields an int and so selects the int overload; passing the bool itself would
  // call this function again without end.
  SetPatientInfo(name, id, birthDate, studyId, studyDate, institution, referringPhysician, commandLine ? 1 : 0);
}

void TReportData::SetPatientInfo(const QString& name, const QString& id, const QString& birthDate,
                                 const QString& studyId, const QString& studyDate, const QString& institution,
                                 const QString& referringPhysician, int flag) {
  store.SetStringData(QStringLiteral("INFO::PATIENT_NAME"), name);
  store.SetStringData(QStringLiteral("INFO::PATIENT_ID"), id);
  store.SetStringData(QStringLiteral("INFO::PATIENT_DOB"), birthDate);
  store.SetStringData(QStringLiteral("INFO::STUDY_NAME"), studyId);
  store.SetStringData(QStringLiteral("INFO::STUDY_DATE"), studyDate);
  store.SetStringData(QStringLiteral("INFO::INSTITUTION_NAME"), institution);
  store.SetStringData(QStringLiteral("INFO::REF_PHYSICIAN"), referringPhysician);
  // The flag lives in a member, not in the store, so it is not found under the INFO:: keys.
  patientInfoFlag = flag;
}

void TReportData::GetPatientInfo(QString& name, QString& id, QString& birthDate, QString& studyId,
                                 QString& studyDate, QString& institution, QString& referringPhysician,
                                 int& flag) const {
  const auto read = [this](const char* key, QString& value) {
    // Cleared first so that a caller's old text is not taken for stored data if the lookup writes
    // nothing.
    value.clear();
    store.GetStringData(QString::fromLatin1(key), value);
    if (value.isNull()) value = QString();
  };
  read("INFO::PATIENT_NAME", name);
  read("INFO::PATIENT_ID", id);
  read("INFO::PATIENT_DOB", birthDate);
  read("INFO::STUDY_NAME", studyId);
  read("INFO::STUDY_DATE", studyDate);
  read("INFO::INSTITUTION_NAME", institution);
  read("INFO::REF_PHYSICIAN", referringPhysician);
  flag = patientInfoFlag;
}

void TReportData::AddReportTab(TReportData* data, const QString& tabType) {
  if (!data) return;
  int count = 0;
  // A store without tabs counts as 0.
  if (data->store.GetIntData(QStringLiteral("TAB_COUNT"), count) != 0) count = 0;
  // The old count is the new tab's index: with TAB_COUNT 2 the tab becomes 2, the count 3 and the
  // image prefix "TAB_2::IMAGES::".
  const int tab = count;
  data->store.SetIntData(QStringLiteral("TAB_COUNT"), count + 1);
  const QString tabPrefix = QStringLiteral("TAB_%1::").arg(tab);
  data->imagePrefix = tabPrefix + QStringLiteral("IMAGES::");
  data->objectPrefix = tabPrefix + QStringLiteral("OBJECTS::");
  data->store.SetStringData(tabPrefix + QStringLiteral("TAB_TYPE"), tabType);
  data->store.SetIntData(data->imagePrefix + QStringLiteral("IMAGE_COUNT"), 0);
  data->store.SetIntData(data->objectPrefix + QStringLiteral("OBJECTS_COUNT"), 0);
}
