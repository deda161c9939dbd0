#pragma once
// TReportData: the report store of the planner's free-form report.  The main window makes the one
// instance at construction (published in tReportData) and deletes it at destruction; views add
// images and objects below the two prefixes, and the external report editor opens the store.
//
// Store: INFO::PATIENT_NAME, PATIENT_ID, PATIENT_DOB, STUDY_NAME, STUDY_DATE, INSTITUTION_NAME,
// REF_PHYSICIAN (texts); IMAGES::IMAGE_COUNT with IMAGES::IMAGE_<k>::..., OBJECTS::OBJECTS_COUNT
// with OBJECTS::OBJECT_<m>::...; TAB_COUNT with TAB_<t>::TAB_TYPE and the tab's own IMAGES:: and
// OBJECTS:: sections.  Each appended record takes the current count as its index.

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
  // The same with the flag as it is handed to the report editor.
  void SetPatientInfo(const QString& name, const QString& id, const QString& birthDate, const QString& studyId,
                      const QString& studyDate, const QString& institution, const QString& referringPhysician,
                      int flag);
  // The seven INFO:: texts (empty when missing) and the flag.
  void GetPatientInfo(QString& name, QString& id, QString& birthDate, QString& studyId, QString& studyDate,
                      QString& institution, QString& referringPhysician, int& flag) const;

  // A new report tab of the type: TAB_COUNT grows by one (a store without it counts 0), the
  // prefixes become "TAB_<n>::IMAGES::" and "TAB_<n>::OBJECTS::" for the new tab n (from 0), and
  // the tab's TAB_TYPE, IMAGE_COUNT 0 and OBJECTS_COUNT 0 are written.  Nothing without data.
  static void AddReportTab(TReportData* data, const QString& tabType);

  QString imagePrefix;
  QString objectPrefix;
  // The flag SetPatientInfo was given (1 when the planner was started from the command line),
  // passed unchanged to the report editor.
  int patientInfoFlag = 0;
  CXml store;
};

// The planner's one report data container; null while no main window exists.
extern TReportData* tReportData;
