#pragma once
// TReportData: the implant report's data container.  The main window makes the one instance at
// construction (published in tReportData) and deletes it at destruction; the report exporters
// write below its two prefixes into its store.
//
// Built so far: the prefixes, the patient-info flag and the patient information under "INFO::".
//
// TReportData: the prefixes, the patient-info flag and the patient information under INFO::.

#include "CXml.h"

#include <QString>

class TReportData {
 public:
  TReportData();

  // Writes the patient and study texts as INFO::PATIENT_NAME, PATIENT_ID, PATIENT_DOB,
  // STUDY_NAME, STUDY_DATE, INSTITUTION_NAME and REF_PHYSICIAN and keeps the command-line flag.
  void SetPatientInfo(const QString& name, const QString& id, const QString& birthDate, const QString& studyId,
                      const QString& studyDate, const QString& institution, const QString& referringPhysician,
                      bool commandLine);

  // A new report tab of the type: TAB_COUNT grows by one (a store without it counts 0), the
  // prefixes become "TAB_<n>::IMAGES::" and "TAB_<n>::OBJECTS::" for the new tab n (from 0), and
  // the tab's TAB_TYPE, IMAGE_COUNT 0 and OBJECTS_COUNT 0 are written.  Nothing without data.
  static void AddReportTab(TReportData* data, const QString& tabType);

  QString imagePrefix;
  QString objectPrefix;
  // 1 when the planner was started from the command line, as SetPatientInfo was told.
  int patientInfoFlag = 0;
  CXml store;
};

// The planner's one report data container; null while no main window exists.
extern TReportData* tReportData;
