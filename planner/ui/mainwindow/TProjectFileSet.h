#pragma once
// TProjectFileSet: the files of one planning project and the pieces of saving and opening it
// that do not need the main window.
//
// A project N in folder F (ending in "/") is F + N + ".pr" (the CXml store: volume header,
// screenshot, the sections of the main window, the collections and the layout manager, the
// embedded dental templates), F + N + ".prinfo" (the raw voxels, TProjectVoxelFile) and
// F + N + ".stlinfo" (a CXml store with only COLLECTION_3D::).  A name containing "_reg_x" is a
// registration export: no ".stlinfo", no templates, no overwrite question.
//
// Write() replaces the three files only when all of them could be written: each goes into a
// temporary file first, and the renames follow one after the other once every write succeeded,
// so a full disk or a read-only folder leaves an older project whole.
//
// Planning projects (TfrmMainForm::WriteProjectFiles, LoadProjectFile, SaveProjectFile,
// sendProjectToDentist, bookmarks; TProjectFileSet, TProjectVoxelFile): the whole file set:
// volume header, screenshot, 2D and 3D items, the layout manager's bookmarks, window states and
// matrices, the guide and tray sources and the embedded dental templates, the guide-tool
// families (TOOLS::), bookmarks with the panoramic frame's position and angle; the installation
// ships four wizard volume templates (tools/volumetemplates, copied into a fresh data folder at
// the first start); a project's DICOM text is not yet handed on to the patient texts and report
// data, and the last values of the guide and undercut sliders are not written back
// (SaveDefaultValues) until those sliders exist.

#include "TProjectVoxelFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CXml;

class TProjectFileSet {
 public:
  // The project's files from its folder (a "/" is added when missing) and name.
  TProjectFileSet(const QString& folder, const QString& name);
  // The files of a ".pr" path: the same folder, its name without the last extension.
  static TProjectFileSet FromStorePath(const QString& storePath);

  QString Folder() const { return folder_; }
  QString Name() const { return name_; }
  QString StorePath() const { return folder_ + name_ + ".pr"; }
  QString VoxelPath() const { return folder_ + name_ + ".prinfo"; }
  QString ItemsPath() const { return folder_ + name_ + ".stlinfo"; }
  bool IsRegistrationExport() const { return IsRegistrationExportName(name_); }

  static bool IsRegistrationExportName(const QString& name);
  // The name with each of < > : " | ? * \ / replaced by "_".
  static QString SanitizedName(const QString& name);

  // ---- the dental volume-rendering templates -------------------------------------------------
  // "X-Ray", "Bones", "Soft Tissues", "Teeth", "Default", in this order.
  static const QStringList& DentalTemplateNames();
  // dataFolder + "3D_Templates/CT/Dental/" + name + ".3dv" (dataFolder ends in "/").
  static QString DentalTemplatePath(const QString& dataFolder, const QString& name);
  // Embeds the five templates under tags named like them; a template that cannot be embedded
  // is reported as "Error writing template:" + its path through CatchException and left out.
  // Answers how many were embedded.
  static int EmbedDentalTemplates(CXml& store, const QString& dataFolder);
  // Writes the embedded templates back over the data folder's ones, in order.  A tag without an
  // embedded file (a project from before templates were embedded) stops the extraction: false,
  // and the templates extracted before it stay.
  static bool ExtractDentalTemplates(const CXml& store, const QString& dataFolder);
  // Copies the four wizard templates "Wizard_Template_<i>.3dv" to the working dental templates
  // ("X-Ray", "Bones", "Soft Tissues", "Teeth"), then "Wizard_Template_0.3dv" to "Default",
  // through a private temporary file.  Failures are reported; the other templates go on.
  static void CopyDefaultDentalTemplates(const QString& dataFolder);
  // The wizard templates the installation ships: <program folder>/../Resources-VL/3D_Templates/.
  static QString ShippedTemplateFolder();
  // Copies each shipped "Wizard_Template_<i>.3dv" (i = 0..3) that dataFolder + "3D_Templates/"
  // lacks; the user's own templates are never replaced.  Answers how many were copied.
  static int SeedWizardTemplates(const QString& dataFolder, const QString& shippedFolder);

  // ---- patientinfo.xml -------------------------------------------------------------------------
  // Sets LAST_MODIFIED in dataFolder + "/patientinfo.xml" (an INI file; the browser's own keys
  // stay) to the date in the pattern.  False when the file cannot be written.
  static bool WriteLastModified(const QString& dataFolder, const QDate& date, const QString& pattern);
  // Sets PROJECT_NAME there (the report names the project by it).  False as above.
  static bool WriteProjectName(const QString& dataFolder, const QString& name);

  // ---- writing ---------------------------------------------------------------------------------
  // Progress of the voxel file, in percent after each chunk.
  using Progress = std::function<void(int percent)>;
  // Writes the voxel file into a temporary file (nothing is replaced yet).  False with *error set
  // when it cannot be written.
  bool WriteVoxels(const char* voxels, qint64 voxelBytes, const Progress& progress, QString* error);
  // Writes the ".stlinfo" store (when `items` is given) and the ".pr" store into temporary files,
  // then renames the voxel file (when WriteVoxels ran), the items and the store into place, the
  // store last.  False with *error set when any of them fails; the old files then stay.
  bool WriteStores(const CXml& store, const CXml* items, QString* error);
  // Both in one call.
  bool Write(const char* voxels, qint64 voxelBytes, const CXml& store, const CXml* items,
             const Progress& progress, QString* error);

 private:
  std::unique_ptr<TProjectVoxelFile> voxelFile_;
 private:
  QString folder_;
  QString name_;
};
