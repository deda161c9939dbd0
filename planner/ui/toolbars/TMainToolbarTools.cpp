// TMainToolbar: the guide-tool library files and the copies of their tools that a project carries.

#include "TMainToolbar.h"

#include "CXml.h"
#include "MessageSink.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"
#include "DataFolder.h"
#include "GuideToolRecords.h"

#include <QSettings>

#include <algorithm>

namespace {

// The text of a value as the file holds it; a value the INI format split at its commas is joined
// again.
QString ValueText(const QVariant& value) {
  if (value.type() == QVariant::StringList) return value.toStringList().join(',');
  return value.toString();
}

int ReadInt(const CXml* xml, const QString& key) {
  int value = 0;
  return xml->GetIntData(key, value) == 0 ? value : 0;
}

QString ReadText(const CXml* xml, const QString& key) {
  QString text;
  return xml->GetStringData(key, text) == 0 ? text : QString();
}

// The number of entries below a node of the store ("<prefix>Group_3" without the closing "::");
// a count the store claims beyond that is damage, and reading it would only spin on absent keys.
int ChildCount(const CXml* xml, const QString& node) {
  const CXml* tag = xml->FindTag(node.toUtf8().constData());
  int count = 0;
  for (const CXml* child = tag ? tag->FirstChild() : nullptr; child; child = child->NextSibling()) ++count;
  return count;
}

QString WithoutSeparator(const QString& key) { return key.endsWith("::") ? key.chopped(2) : key; }

}  // namespace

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
  users.clear();
  kinds.clear();
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items || name.isEmpty()) return false;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    auto* implant = qobject_cast<TImplant*>(item);
    // A deleted implant is not saved, so it uses nothing in the project.
    if (!implant || implant->IsDeleted() || item->GetType() != _IMPLANT) continue;
    int kind = 0;
    if (implant->GetSleeveName() == name)
      kind = 1;
    else if (implant->GetModelToolName() == name)
      kind = 2;
    else if (implant->GetGuideName() == name)
      kind = 3;
    if (kind == 0) continue;
    users.append(implant);
    kinds.append(kind);
  }
  return !users.isEmpty();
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
  if (TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr) {
    for (int i = 0; i < items->GetCount(); ++i) {
      if (auto* implant = qobject_cast<TImplant*>(items->GetItem(i))) {
        implant->SetProjectSleeveName(QString());
        implant->SetProjectModelToolName(QString());
        implant->SetProjectGuideName(QString());
      }
    }
  }
  for (const auto& family : families) {
    saveToolToXML(xml, prefix + family.section, family.library->childGroups(), family.library);
  }
}

void TMainToolbar::saveToolToXML(CXml* xml, QString prefix, QStringList group, QSettings* currentIni) {
  if (!xml || !currentIni) return;
  int count = 0;
  for (const QString& name : group) {
    QList<TImplant*> users;
    QList<int> kinds;
    if (!CollectToolUsers(name, users, kinds)) continue;
    const QString projectName = ProjectToolName(name);
    for (int u = 0; u < users.size(); ++u) {
      switch (kinds[u]) {
        case 1: users[u]->SetProjectSleeveName(projectName); break;
        case 2: users[u]->SetProjectModelToolName(projectName); break;
        default: users[u]->SetProjectGuideName(projectName); break;
      }
    }
    currentIni->beginGroup(name);
    const QStringList keys = currentIni->childKeys();
    const QString key = prefix + "Group_" + QString::number(count) + "::";
    xml->SetIntData(key + "Elements", keys.size());
    xml->SetStringData(key + "Name", projectName);
    xml->SetIntData(key + "FromProject", 1);
    for (int j = 0; j < keys.size(); ++j) {
      const QString element = key + "Element_" + QString::number(j) + "::";
      xml->SetStringData(element + "Name", keys[j]);
      xml->SetStringData(element + "Value", ValueText(currentIni->value(keys[j])));
    }
    currentIni->endGroup();
    ++count;
  }
  xml->SetIntData(prefix + "Elements", count);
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
  // Every group is one entry beside the count.
  const int groups = std::min(ReadInt(xml, prefix + "Elements"), std::max(0, ChildCount(xml, WithoutSeparator(prefix)) - 1));
  for (int i = 0; i < groups; ++i) {
    const QString key = prefix + "Group_" + QString::number(i) + "::";
    const QString name = ReadText(xml, key + "Name");
    // A group without a name would spill its keys into the file's top level, where they belong
    // to no tool: it is left out.
    if (name.isEmpty()) {
      GlobalLog("A project tool without a name in " + prefix + " is left out");
      continue;
    }
    // Only a name of a project copy ("<counter>_<name> (from Project)") is taken: any other
    // would overwrite the user's own tool of that name, and closing the planner would then
    // remove it with the copies.
    if (!vl::guidetools::IsProjectToolName(name, fromProjectSuffix_)) {
      GlobalLog("The project tool " + name + " in " + prefix + " is not named as a project copy and is left out");
      continue;
    }
    // The group's own keys (count, name, mark) and one entry per element.
    const int elements = std::min(ReadInt(xml, key + "Elements"), ChildCount(xml, WithoutSeparator(key)));
    currentIni->beginGroup(name);
    currentIni->setValue("FromProject", 1);
    for (int j = 0; j < elements; ++j) {
      const QString element = key + "Element_" + QString::number(j) + "::";
      const QString keyName = ReadText(xml, element + "Name");
      if (keyName.isEmpty()) continue;
      currentIni->setValue(keyName, ReadText(xml, element + "Value"));
    }
    currentIni->endGroup();
  }
  currentIni->sync();
}

// ---- removing the project copies --------------------------------------------------------------

void TMainToolbar::removeAddedTools() {
  for (QSettings* library : {ImplantSleeveLibrary(), ImplantModelLibrary(), PinSleeveLibrary(), PinModelLibrary()})
    library->sync();
  for (QSettings* library : {ImplantSleeveLibrary(), PinSleeveLibrary(), ImplantModelLibrary(), PinModelLibrary()})
    removeAddedTool(library);
}

void TMainToolbar::removeAddedTool(QSettings* currentIni) {
  if (!currentIni) return;
  QStringList added;
  for (const QString& name : currentIni->childGroups()) {
    const int fromProject = currentIni->value(name + "/FromProject", 0).toInt();
    if (fromProject > 0 || name.contains(fromProjectSuffix_)) {
      GlobalLog("Will remove " + name + " from sleeve/guides/models");
      added << name;
    }
  }
  for (const QString& name : added) currentIni->remove(name);
  currentIni->sync();
}
