#include "GuideToolProjectCopy.h"

#include "CXml.h"
#include "GuideToolRecords.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"

#include <QSettings>

#include <algorithm>

namespace vl::guidetools {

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
int ChildCount(const CXml* xml, const QString& key) {
  const QString node = key.endsWith("::") ? key.chopped(2) : key;
  const CXml* tag = xml->FindTag(node.toUtf8().constData());
  int count = 0;
  for (const CXml* child = tag ? tag->FirstChild() : nullptr; child; child = child->NextSibling()) ++count;
  return count;
}

}  // namespace

bool CollectToolUsers(const TItem3DCollection* items, const QString& name, QList<TImplant*>& users,
                      QList<int>& uses) {
  users.clear();
  uses.clear();
  if (!items || name.isEmpty()) return false;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    auto* implant = qobject_cast<TImplant*>(item);
    // A deleted implant is not saved, so it uses nothing in the project.
    if (!implant || implant->IsDeleted() || item->GetType() != _IMPLANT) continue;
    int use = 0;
    if (implant->GetSleeveName() == name)
      use = kSleeveUse;
    else if (implant->GetModelToolName() == name)
      use = kModelToolUse;
    else if (implant->GetGuideName() == name)
      use = kGuideUse;
    if (use == 0) continue;
    users.append(implant);
    uses.append(use);
  }
  return !users.isEmpty();
}

void ClearProjectToolNames(const TItem3DCollection* items) {
  for (int i = 0; items && i < items->GetCount(); ++i) {
    if (auto* implant = qobject_cast<TImplant*>(items->GetItem(i))) {
      implant->SetProjectSleeveName(QString());
      implant->SetProjectModelToolName(QString());
      implant->SetProjectGuideName(QString());
    }
  }
}

int SaveFamily(CXml* xml, const QString& prefix, const QStringList& groups, QSettings* library,
               const TItem3DCollection* items, const QString& suffix) {
  if (!xml || !library) return 0;
  int count = 0;
  for (const QString& name : groups) {
    QList<TImplant*> users;
    QList<int> uses;
    if (!CollectToolUsers(items, name, users, uses)) continue;
    const QString projectName = ProjectToolName(name, suffix);
    for (int u = 0; u < users.size(); ++u) {
      switch (uses[u]) {
        case kSleeveUse: users[u]->SetProjectSleeveName(projectName); break;
        case kModelToolUse: users[u]->SetProjectModelToolName(projectName); break;
        default: users[u]->SetProjectGuideName(projectName); break;
      }
    }
    library->beginGroup(name);
    const QStringList keys = library->childKeys();
    const QString key = prefix + "Group_" + QString::number(count) + "::";
    xml->SetIntData(key + "Elements", keys.size());
    xml->SetStringData(key + "Name", projectName);
    xml->SetIntData(key + "FromProject", 1);
    for (int j = 0; j < keys.size(); ++j) {
      const QString element = key + "Element_" + QString::number(j) + "::";
      xml->SetStringData(element + "Name", keys[j]);
      xml->SetStringData(element + "Value", ValueText(library->value(keys[j])));
    }
    library->endGroup();
    ++count;
  }
  xml->SetIntData(prefix + "Elements", count);
  return count;
}

int LoadFamily(const CXml* xml, const QString& prefix, QSettings* library, const QString& suffix) {
  if (!xml || !library) return 0;
  // Every group is one entry beside the count.
  const int groups = std::min(ReadInt(xml, prefix + "Elements"), std::max(0, ChildCount(xml, prefix) - 1));
  int taken = 0;
  for (int i = 0; i < groups; ++i) {
    const QString key = prefix + "Group_" + QString::number(i) + "::";
    const QString name = ReadText(xml, key + "Name");
    // A group without a name would spill its keys into the file's top level, where they belong
    // to no tool: it is left out.
    if (name.isEmpty()) {
      GlobalLog("A project tool without a name in " + prefix + " is left out");
      continue;
    }
    // Only a name of a project copy is taken: any other would overwrite the user's own tool of
    // that name, and closing the planner would then remove it with the copies.
    if (!IsProjectToolName(name, suffix)) {
      GlobalLog("The project tool " + name + " in " + prefix + " is not named as a project copy and is left out");
      continue;
    }
    // The group's own keys (count, name, mark) and one entry per element.
    const int elements = std::min(ReadInt(xml, key + "Elements"), ChildCount(xml, key));
    library->beginGroup(name);
    library->setValue("FromProject", 1);
    for (int j = 0; j < elements; ++j) {
      const QString element = key + "Element_" + QString::number(j) + "::";
      const QString keyName = ReadText(xml, element + "Name");
      if (keyName.isEmpty()) continue;
      library->setValue(keyName, ReadText(xml, element + "Value"));
    }
    library->endGroup();
    ++taken;
  }
  library->sync();
  return taken;
}

QStringList RemoveProjectCopies(QSettings* library, const QString& suffix) {
  QStringList added;
  if (!library) return added;
  for (const QString& name : library->childGroups()) {
    const int fromProject = library->value(name + "/FromProject", 0).toInt();
    if (fromProject > 0 || name.contains(suffix)) {
      GlobalLog("Will remove " + name + " from sleeve/guides/models");
      added << name;
    }
  }
  for (const QString& name : added) library->remove(name);
  library->sync();
  return added;
}

}  // namespace vl::guidetools
