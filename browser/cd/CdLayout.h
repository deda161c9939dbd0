#pragma once
// The patient CD folder's names and fixed contents: the folder names of the interactive and the
// command-line runs, the translation catalogues that go along, the edits made to the copied
// settings, and the CD writer's argument list.
//
// The CD is handed to a patient, so the settings copied onto it keep nothing that names another
// patient or the practice's accounts (see DropForeignSettings).

#include <QString>
#include <QStringList>

namespace vl::cd {

// The label every patient CD carries.
inline constexpr const char* kVolumeLabel = "KelmoView3D";

// The folder name of an interactive run: patient ID, "_", patient name, "_", series description,
// reduced to Latin-1 (other characters become "?"), then "/" and "\" become "-", "?" and "*"
// become "__", blanks and dots "_".
QString CdFolderName(const QString& patientId, const QString& patientName, const QString& seriesDescription);

// The first path of `path`, `path`_2, `path`_3, ... under which nothing exists.
QString FirstFreeFolder(const QString& path);

// The study name of the command-line folder run: the modality, "_" and the study key of the
// patient's name and study UID, every "^" turned into "-".  The modality comes from the file and
// is made a safe folder-name part like the keys' parts (a value such as "../x" never climbs out of
// the target folder).
QString FolderRunStudyName(const QString& modality, const QString& patientName, const QString& studyUid);

// The 20 translation catalogues a CD carries: for "it", "ru", "de", "fr", "es" in this order the
// report editor's, the browser's, the planner's and Qt's catalogue.
QStringList CatalogueNames();

// Removes from an INI file the keys that belong to the practice or to other patients: the
// liability form's defaults ("LiabilityForm/*", a doctor's and the last patient's names), the
// upload account's user name ("FTPUserName") and the command lines of earlier starts
// ("MainSettings/argv*", which name other patients' list files).  False when the file could not
// be written.
bool DropForeignSettings(const QString& iniFile);

// The viewer's settings on a CD: no login dialog (KelmoOpen.ini), no text under the icons and no
// graphics processor for the volume (options.ini), each copy without the foreign keys.  False
// when a file could not be written.
bool EditCdSettings(const QString& browserIni, const QString& optionsIni);

// The CD writer's arguments: write `folder` as the root of a new image labelled kVolumeLabel to
// `target` (a drive such as /dev/sr0, or the path of an image file), every file readable and
// every folder searchable by all on the disc (the folder's patient files are owner-only here).
QStringList CdWriterArguments(const QString& target, const QString& folder);

// The CD writer program named by a setting: a path, or a name looked up on the PATH.  Empty when
// no executable file answers to it.
QString ResolveCdWriter(const QString& setting);

}  // namespace vl::cd
