// TfrmMainForm: reading a planning project into the running window.

#include "TfrmMainForm.h"

#include "BusyCursor.h"
#include "CXml.h"
#include "MessageSink.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TProjectFileSet.h"
#include "TProjectReportTabs.h"
#include "TReportData.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The start flag of a run from a patient CD: the data folder is not ours to change there.
constexpr int kPatientCdFlag = 0x01;

void ShowLoadError(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("TfrmMainForm", "Error"), text);
}

}  // namespace

int TfrmMainForm::LoadProjectFile(QString fname) {
  BusyCursor busy;
  GlobalLog("LoadProjectFile->Start " + fname);
  CXml store;
  // A store that cannot be read, or reads as something else than a project (no volume header),
  // changes nothing: no template is replaced, no item is added.
  if (store.LoadFromFile(fname) != 0 || !store.HasTag("DIM_0")) {
    ShowLoadError(tr("Can not load project file!") + "\n" + fname);
    return 0;
  }

  if ((startFlags & kPatientCdFlag) == 0 && !TProjectFileSet::ExtractDentalTemplates(store, PlannerDataFolder())) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Incompatible Project File"),
                      tr("You are using old project file which might result in unexpected\n"
                         "behaviour and missing Objects, Implants, Nerves or Curves!"));
  }

  LoadProjectToolSection(store);
  if (tItem2DCollection) tItem2DCollection->LoadFromXML(&store, QStringLiteral("COLLECTION_2D::"));
  LoadProjectLayoutSections(store);
  if (tReportData) TProjectReportTabs::Load(store, tReportData->store);

  // The 3D items: from the ".stlinfo" file beside the store, or from the store itself for a
  // project written before that file existed.
  const TProjectFileSet files = TProjectFileSet::FromStorePath(fname);
  // The next save proposes the name of the project it came from.
  projectFileName = files.Name();
  unreadItemsFile_.clear();
  if (tItem3DCollection) {
    if (QFileInfo::exists(files.ItemsPath())) {
      CXml items;
      if (items.LoadFromFile(files.ItemsPath()) != 0) {
        ShowLoadError(tr("Can not load project file!"));
        // Its objects are not here: a save over it must not be all that is left of them.
        unreadItemsFile_ = QFileInfo(files.ItemsPath()).absoluteFilePath();
      } else {
        tItem3DCollection->LoadFromXML(&items, QStringLiteral("COLLECTION_3D::"));
      }
    } else {
      tItem3DCollection->LoadFromXML(&store, QStringLiteral("COLLECTION_3D::"));
    }
    ContinueImplantNumbering();
  }

  if (rawData_) {
    QString text;
    if (store.GetStringData(QStringLiteral("PATIENT_DATA"), text) == 0) rawData_->SetText(TRawData::kPatientText, text);
    if (store.GetStringData(QStringLiteral("SERIES_DATA"), text) == 0) rawData_->SetText(TRawData::kSeriesText, text);
    if (store.HasTag("DICOM_DATA") && store.GetStringData(QStringLiteral("DICOM_DATA"), text) == 0) {
      rawData_->SetText(TRawData::kDicomText, text);
      PassProjectDicomText(text);
    }
  }
  LoadProjectSourceObjects(store);
  OpenProjectInCad(files);
  GlobalLog("LoadProjectFile->End");
  return 1;
}

int TfrmMainForm::LoadProjectFile() {
  if (!projectPath.isEmpty() && QFileInfo(projectPath).isFile()) {
    // The layout initialisation and the host's notice both open the handed-over project; the
    // second must not add its items again.
    if (openedProject_ == projectPath) return 1;
    openedProject_ = projectPath;
    return LoadProjectFile(projectPath);
  }
  projectFileName.clear();
  if ((startFlags & kPlannerFlagCreateStl) == 0) CopyDefaultDentalTemplates();
  return 0;
}
