#include "TReportData.h"

TReportData* tReportData = nullptr;

TReportData::TReportData() = default;

void TReportData::SetPatientInfo(const QString& name, const QString& id, const QString& birthDate,
                                 const QString& studyId, const QString& studyDate, const QString& institution,
                                 const QString& referringPhysician, bool commandLine) {
  store.SetStringData(QStringLiteral("INFO::PATIENT_NAME"), name);
  store.SetStringData(QStringLiteral("INFO::PATIENT_ID"), id);
  store.SetStringData(QStringLiteral("INFO::PATIENT_DOB"), birthDate);
  store.SetStringData(QStringLiteral("INFO::STUDY_NAME"), studyId);
  store.SetStringData(QStringLiteral("INFO::STUDY_DATE"), studyDate);
  store.SetStringData(QStringLiteral("INFO::INSTITUTION_NAME"), institution);
  store.SetStringData(QStringLiteral("INFO::REF_PHYSICIAN"), referringPhysician);
  patientInfoFlag = commandLine ? 1 : 0;
}
