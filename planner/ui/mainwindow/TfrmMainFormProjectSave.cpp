// TfrmMainForm: the save button, the hand-over of a project to the browser and the default
// dental templates.

#include "TfrmMainForm.h"

#include "ErrorReporting.h"
#include "MessageSink.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TProjectDialogs.h"
#include "TProjectFileSet.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TVLViewerToolbar.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <exception>

namespace {

// The layouts of the guide, undercut and tray wizards: their half-made objects are no state a
// project can hold.
bool IsUnfinishedCadTask(int layoutType) {
  return layoutType == 27 || layoutType == 28 || layoutType == 33 || layoutType == 34;
}

}  // namespace

void TfrmMainForm::MarkProjectSaved() {
  if (tItem3DCollection) tItem3DCollection->SetModified(0);
  if (tItem2DCollection) tItem2DCollection->SetModified(0);
  if (rawData_) rawData_->SetModified(0);
}

int TfrmMainForm::SaveProjectFile() {
  const int layoutType = tLayoutManager ? tLayoutManager->currentLayoutType : GetLayoutType();
  if (IsUnfinishedCadTask(layoutType)) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"),
                      tr("Please Finish the current task before saving Project file."));
    return 0;
  }
  bool ok = false;
  QString name = AskProjectName(this, projectFileName.isEmpty() ? QStringLiteral("project1") : projectFileName, &ok);
  QCoreApplication::processEvents();
  if (VolumeMode == kVolumeModeNoVolume) {
    projectsFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/";
    const QString folder = ok ? AskProjectFolder(this, projectsFolder) : QString();
    if (folder.isEmpty()) return 0;
    projectsFolder = folder.endsWith('/') ? folder : folder + "/";
  }
  if (!ok || name.isEmpty()) return 0;
  // Whatever goes wrong from here is reported, and the save counts as not done: the caller (the
  // close question among them) must not take the work for saved.
  try {
    name = TProjectFileSet::SanitizedName(name);
    // A plan never saved in this run may carry the name of the project the browser handed over.
    const QString savedName = projectFileName.isEmpty()
                                  ? QSettings(PlannerDataFolder() + "patientinfo.xml", QSettings::IniFormat)
                                        .value("PROJECT_NAME").toString()
                                  : projectFileName;
    if (WriteProjectFiles(name) == 0) return 0;
    MarkProjectSaved();
    // A registration export is a by-product of the matching step, not the project the user works on.
    const bool byProduct = TProjectFileSet::IsRegistrationExportName(name);
    if (!TProjectFileSet::WriteLastModified(PlannerDataFolder(), QDate::currentDate(), tr("MM/dd/yyyy")) ||
        (!byProduct && !TProjectFileSet::WriteProjectName(PlannerDataFolder(), name))) {
      GlobalLog("SaveProjectFile: patientinfo.xml could not be written");
    }
    SaveProjectInCad(name);
    if (!byProduct) ShowSavedProject(savedName, name);
  } catch (const std::exception& e) {
    CatchException(tr("Error saving project file!"), &e);
    return 0;
  } catch (...) {
    CatchException(tr("Error saving project file!"));
    return 0;
  }
  return 1;
}

QString TfrmMainForm::ProjectLabelAfterSave(const QString& label, const QString& oldName, const QString& newName) {
  // The browser names the project after the patient: "<patient> - <project>".
  // A label that already names the new project (a second save) is only trimmed back to it.
  QString base = label;
  for (const QString& name : {oldName, newName}) {
    if (name.isEmpty()) continue;
    const QString suffix = " - " + name;
    if (base.endsWith(suffix)) {
      base.chop(suffix.size());
      break;
    }
    if (base == name) {
      base.clear();
      break;
    }
  }
  return base.isEmpty() ? newName : base + " - " + newName;
}

void TfrmMainForm::ShowProjectInLabel(const QString& oldName, const QString& newName) {
  // Once a save or the CAD module's open has named a project, the label ends in that one, which
  // need not be the planner's own project any more.
  const QString shown = labelProjectName.isEmpty() ? oldName : labelProjectName;
  if (viewerToolbar) viewerToolbar->SetProjectLabel(ProjectLabelAfterSave(viewerToolbar->GetProjectLabel(), shown, newName));
  labelProjectName = newName;
}

void TfrmMainForm::ShowOpenedProject(const QString& name) {
  if (name.isEmpty()) return;
  // As for a save: a plan never saved in this run carries the project the browser handed over.
  const QString current = projectFileName.isEmpty()
                              ? QSettings(PlannerDataFolder() + "patientinfo.xml", QSettings::IniFormat)
                                    .value("PROJECT_NAME").toString()
                              : projectFileName;
  ShowProjectInLabel(current, name);
}

void TfrmMainForm::ShowSavedProject(const QString& oldName, const QString& newName) {
  ShowProjectInLabel(oldName, newName);
  const TProjectFileSet files(projectsFolder, newName);
  vl::MessageRequest told;
  told.kind = vl::MessageKind::Information;
  told.parent = this;
  told.title = tr("Save Project");
  told.text = tr("The project \"%1\" was saved to:\n%2").arg(newName, QDir::toNativeSeparators(files.StorePath()));
  vl::ShowMessage(told);
}

int TfrmMainForm::sendProjectToDentist() {
  if (IsProjectModified()) {
    vl::MessageRequest ask;
    ask.kind = vl::MessageKind::Warning;
    ask.parent = this;
    ask.title = tr("Save Project?");
    ask.text = tr("Do you want to save the changes into Project file?");
    ask.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const int answer = vl::ShowMessage(ask);
    if (answer == QMessageBox::Yes) {
      if (SaveProjectFile() == 0) return 0;
    } else if (answer != QMessageBox::No) {
      return 0;
    }
  }
  const PlannerTextCallback send = RegisteredSendProjectCallback();
  // Only a project that exists on disk is handed over: a window never saved has no project, and
  // "<folder>/.pr" would send the browser after a file that is not there.
  const QString path = projectFileName.isEmpty() ? QString() : projectsFolder + projectFileName + ".pr";
  if (!send || path.isEmpty() || !QFileInfo(path).isFile()) {
    GlobalLog("sendProjectToDentist: nothing to hand over (" + path + ")");
    return 0;
  }
  QWidget* button = SendProjectButton();
  if (button) button->setEnabled(false);
  // The browser reads the path as UTF-8, so every folder name arrives as it is.
  const QByteArray text = path.toUtf8();
  send(text.constData());
  if (button) button->setEnabled(true);
  return 1;
}

void TfrmMainForm::CopyDefaultDentalTemplates() {
  if ((startFlags & 0x01) != 0) return;  // a patient CD's data folder is not ours to change
  // A fresh data folder takes the templates the installation ships.
  TProjectFileSet::SeedWizardTemplates(PlannerDataFolder(), TProjectFileSet::ShippedTemplateFolder());
  TProjectFileSet::CopyDefaultDentalTemplates(PlannerDataFolder());
}
