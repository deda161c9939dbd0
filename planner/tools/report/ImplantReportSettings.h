#pragma once
// The implant report's settings files, between the report settings form and the PDF composer:
//   implantSettings.xml  a CXml store of the form's values and the per-tooth notes
//                        ("ImplantNotes::<tooth>"), all keys at the top level;
//   implantSettings.ini  PatientName, ProjectName and DoctorName for the composer (INI, no group);
//   patientinfo.xml      the project's patient and exam texts (INI, no group), only read here;
//   options.ini          group ImplantReport: the planning defaults ("Save Defaults": 0 means
//                        "Yes" for the four yes/no questions) and the style choices (OK).
// In implantSettings.xml the yes/no integers are the other way round: 1 "Yes", 0 "No".
//
// Every function works on the form alone, so the toolbar's slots stay thin.  GUI thread.

#include <QColor>
#include <QString>

class CXml;
struct Ui_implantReportAdvanced;

namespace implantreport {

// File names in the data folder.
inline constexpr const char* kSettingsXml = "implantSettings.xml";
inline constexpr const char* kSettingsIni = "implantSettings.ini";
inline constexpr const char* kPatientInfo = "patientinfo.xml";
inline constexpr const char* kReportXml = "implantReport.xml";

// The texts of patientinfo.xml, empty when missing (a missing file gives all empty).
struct PatientInfo {
  QString name, dateOfBirth, doctor, examDate, images, sliceThickness, projectName, description,
      lastModified;
};
PatientInfo ReadPatientInfo(const QString& path);

// "ImplantNotes::" + tooth.
QString NotesKey(const QString& tooth);

// The form's values into the store, in the order and with the types the composer reads.
void WriteSettingsStore(const Ui_implantReportAdvanced& form, CXml& store);
// implantSettings.ini: an old file is removed first; false (and no file) when it cannot be written.
bool WriteSettingsIni(const Ui_implantReportAdvanced& form, const QString& path);

// The planning radio buttons from and to options.ini's ImplantReport group.  A stored value
// outside the listed ones leaves its group as it is.
void LoadDefaults(Ui_implantReportAdvanced& form);
void SaveDefaults(const Ui_implantReportAdvanced& form);

// The style choices of OK (FontColor, BackColor, Template, ZOOM_3D) and their reading back.
void SaveStyleChoices(const Ui_implantReportAdvanced& form);
void LoadStyleChoices(Ui_implantReportAdvanced& form);

// "#rrggbb" in lower case.
QString ColourText(const QColor& colour);

}  // namespace implantreport
