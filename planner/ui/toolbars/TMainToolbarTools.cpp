// TMainToolbar: the guide-tool library files and the copies of their tools that a project carries.
// The algorithms live in the guide-tool library (GuideToolProjectCopy.h); the toolbar owns the
// four files and hands them over.

#include "TMainToolbar.h"

#include "CXml.h"
#include "DataFolder.h"
#include "GuideToolProjectCopy.h"
#include "GuideToolRecords.h"
#include "MessageSink.h"
#include "TfrmMainForm.h"

#include <QSettings>

// ---- the library files -----------------------------------------------------------------------

QSettings* TMainToolbar::Library(std::unique_ptr<QSettings>& library, const char* file) {
  if (!library) library = std::make_unique<QSettings>(DataFolder() + file, QSettings::IniFormat);
  return library.get();
}

QSettings* TMainToolbar::PinSleeveLibrary() { return Library(pinSleeves_, "sleeves.pin"); }
QSettings* TMainToolbar::PinModelLibrary() { return Library(pinModels_, "models.pin"); }
QSettings* TMainToolbar::ImplantSleeveLibrary() { return Library(implantSleeves_, "sleeves.imp"); }
QSettings* TMainToolbar::ImplantModelLibrary() { return Library(implantModels_, "models.imp"); }

// ---- the users of a tool ---------------------------------------------------------------------

bool TMainToolbar::CollectToolUsers(const QString& name, QList<TImplant*>& users, QList<int>& kinds) const {
  return vl::guidetools::CollectToolUsers(frmmainform ? frmmainform->GetItem3DCollection() : nullptr, name, users,
                                          kinds);
}

QString TMainToolbar::ProjectToolName(const QString& name) const {
  return vl::guidetools::ProjectToolName(name, fromProjectSuffix_);
}

// ---- saving ----------------------------------------------------------------------------------

void TMainToolbar::saveSleevesGuidesModelsToXML(CXml* xml, QString prefix) {
  if (!xml) return;
  const struct {
    const char* section;
    QSettings* library;
  } families[] = {
      {"ImplantSleeves::", ImplantSleeveLibrary()},
      {"PinSleeves::", PinSleeveLibrary()},
      {"ImplantModels::", ImplantModelLibrary()},
      {"PinModels::", PinModelLibrary()},
  };
  // Copies named by an earlier save go: only the tools used now get project names.
  vl::guidetools::ClearProjectToolNames(frmmainform ? frmmainform->GetItem3DCollection() : nullptr);
  for (const auto& family : families) {
    saveToolToXML(xml, prefix + family.section, family.library->childGroups(), family.library);
  }
}

void TMainToolbar::saveToolToXML(CXml* xml, QString prefix, QStringList group, QSettings* currentIni) {
  vl::guidetools::SaveFamily(xml, prefix, group, currentIni, frmmainform ? frmmainform->GetItem3DCollection() : nullptr,
                             fromProjectSuffix_);
}

// ---- reading ---------------------------------------------------------------------------------

void TMainToolbar::loadSleevesGuidesModelsFromXML(CXml* xml, QString prefix) {
  if (!xml) return;
  loadToolFromXML(xml, prefix + "ImplantSleeves::", ImplantSleeveLibrary());
  loadToolFromXML(xml, prefix + "PinSleeves::", PinSleeveLibrary());
  loadToolFromXML(xml, prefix + "ImplantModels::", ImplantModelLibrary());
  loadToolFromXML(xml, prefix + "PinModels::", PinModelLibrary());
  LoadPinSleeveList();
  LoadPinModelList();
  LoadImplantSleeveList();
  LoadImplantModelList();
}

void TMainToolbar::loadToolFromXML(CXml* xml, QString prefix, QSettings* currentIni) {
  if (!xml) return;
  if (!currentIni) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Error loading Tools from project"), tr("ini does not exist"));
    return;
  }
  vl::guidetools::LoadFamily(xml, prefix, currentIni, fromProjectSuffix_);
}

// ---- removing the project copies --------------------------------------------------------------

void TMainToolbar::removeAddedTools() {
  for (QSettings* library : {ImplantSleeveLibrary(), ImplantModelLibrary(), PinSleeveLibrary(), PinModelLibrary()})
    library->sync();
  for (QSettings* library : {ImplantSleeveLibrary(), PinSleeveLibrary(), ImplantModelLibrary(), PinModelLibrary()})
    removeAddedTool(library);
}

void TMainToolbar::removeAddedTool(QSettings* currentIni) {
  vl::guidetools::RemoveProjectCopies(currentIni, fromProjectSuffix_);
}
