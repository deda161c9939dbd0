// TfrmMainForm: the project sections whose owners are other parts of the window.

#include "TfrmMainForm.h"

#include "CXml.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TProjectFileSet.h"

void TfrmMainForm::SaveProjectToolSection(CXml&) {}

void TfrmMainForm::LoadProjectToolSection(CXml&) {}

void TfrmMainForm::SaveProjectLayoutSections(CXml& store) {
  store.SetIntData(QStringLiteral("FINISH_WIZARD_REACHED"), 0);
  store.SetDoubleArrayData(QStringLiteral("UndercutOrientation"), undercutOrientation_, 3);
  store.SetStringData(QStringLiteral("UNDERCUT_SOURCE"), QString());
  store.SetStringData(QStringLiteral("TRAY_SOURCE"), QString());
}

void TfrmMainForm::LoadProjectLayoutSections(CXml& store) {
  double direction[3];
  if (store.GetDoubleArrayData(QStringLiteral("UndercutOrientation"), direction, 3) == 0) {
    SetUndercutOrientationStandIn(direction);
  }
}

void TfrmMainForm::LoadProjectSourceObjects(CXml&) {}

void TfrmMainForm::PassProjectDicomText(const QString&) {}

void TfrmMainForm::OpenProjectInCad(const TProjectFileSet&) {}

void TfrmMainForm::SaveProjectInCad(const QString&) {}

QWidget* TfrmMainForm::SendProjectButton() const { return nullptr; }
