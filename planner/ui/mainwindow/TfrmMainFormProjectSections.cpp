// TfrmMainForm: the project sections whose owners are other parts of the window.

#include "TfrmMainForm.h"

#include "CXml.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TObject3D.h"
#include "TProjectFileSet.h"
#include "TReportData.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QDir>
#include <QPushButton>

#include <algorithm>

namespace {

QString NameOf(const TObject3D* object) { return object ? object->GetName() : QString(); }

// The first item of the name that is not deleted; null for an empty name.
TObject3D* FindLiveItem(TItem3DCollection* items, const QString& name) {
  if (!items || name.isEmpty()) return nullptr;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->GetName() == name) return item;
  }
  return nullptr;
}

}  // namespace

// The guide-tool families the implants use; a project without the section reads as one that
// uses none.
void TfrmMainForm::SaveProjectToolSection(CXml& store) {
  if (mainToolbar) mainToolbar->saveSleevesGuidesModelsToXML(&store, QStringLiteral("TOOLS::"));
}

void TfrmMainForm::LoadProjectToolSection(CXml& store) {
  if (mainToolbar) mainToolbar->loadSleevesGuidesModelsFromXML(&store, QStringLiteral("TOOLS::"));
}

void TfrmMainForm::SaveProjectLayoutSections(CXml& store) {
  if (tLayoutManager) {
    tLayoutManager->SaveLayoutToXML(&store, QStringLiteral("BOOKMARKS::"));
    tLayoutManager->SaveUserMatrixToXML(&store, QStringLiteral("USER_MATRIX::"));
  }
  store.SetIntData(QStringLiteral("FINISH_WIZARD_REACHED"), tLayoutManager && tLayoutManager->finishReached ? 1 : 0);
  double direction[3] = {0, 0, 0};
  GetUndercutOrientation(direction);
  store.SetDoubleArrayData(QStringLiteral("UndercutOrientation"), direction, 3);
  store.SetStringData(QStringLiteral("UNDERCUT_SOURCE"), NameOf(qobject_cast<TObject3D*>(guideSourceObject.data())));
  store.SetStringData(QStringLiteral("TRAY_SOURCE"), NameOf(traySourceObject.data()));
}

void TfrmMainForm::LoadProjectLayoutSections(CXml& store) {
  if (tLayoutManager) {
    tLayoutManager->LoadLayoutFromXML(&store, QStringLiteral("BOOKMARKS::"));
    tLayoutManager->LoadUserMatrixFromXML(&store, QStringLiteral("USER_MATRIX::"));
    int reached = 0;
    if (store.GetIntData(QStringLiteral("FINISH_WIZARD_REACHED"), reached) == 0) tLayoutManager->finishReached = reached != 0;
  }
  double direction[3];
  if (store.GetDoubleArrayData(QStringLiteral("UndercutOrientation"), direction, 3) == 0) {
    SetUndercutOrientationStandIn(direction);
    if (tLayoutManager) std::copy(direction, direction + 3, tLayoutManager->undercutDirection);
  }
}

void TfrmMainForm::LoadProjectSourceObjects(CXml& store) {
  QString name;
  if (store.GetStringData(QStringLiteral("UNDERCUT_SOURCE"), name) == 0) {
    if (TObject3D* found = FindLiveItem(tItem3DCollection.get(), name)) guideSourceObject = found;
  }
  if (store.GetStringData(QStringLiteral("TRAY_SOURCE"), name) == 0) {
    if (TObject3D* found = FindLiveItem(tItem3DCollection.get(), name)) traySourceObject = found;
  }
}

void TfrmMainForm::PassProjectDicomText(const QString& text) {
  // The project's own patient texts name the patient (the browser opening a project knows only
  // its path); the report's command-line flag stays what the host said.  A project saved
  // without a name does not take away the one the host gave.
  const QString storedName = text.section('\n', 0, 0).section('=', 1);
  if (storedName.isEmpty() && !PatientName().isEmpty()) return;
  const int commandLine = tReportData ? tReportData->patientInfoFlag : 0;
  SetPatientTexts(text);
  if (tReportData) tReportData->patientInfoFlag = commandLine;
}

void TfrmMainForm::OpenProjectInCad(const TProjectFileSet& files) {
  xKelmoCAD::Instance().SetProjectPath(QDir(files.Folder()).absolutePath(), files.Name());
}

void TfrmMainForm::SaveProjectInCad(const QString& name) {
  if (xKelmoCAD::Instance().IsCreated()) xKelmoCAD::Instance().SaveProject(projectsFolder, name);
}

QWidget* TfrmMainForm::SendProjectButton() const { return ui ? ui->sendProjectBtn : nullptr; }
