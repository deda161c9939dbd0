/*
 * Copies report tabs leaf by leaf between the report store, where they sit at the top level, and
 * one section of the project store. Saving and loading share the same copy routine and differ in
 * prefixes and numbering: saving renumbers from 0, while loading numbers on from the tabs the
 * report already has.
 */
#include "TProjectReportTabs.h"

#include "CXml.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("REPORT_TABS::");

QString TabKey(int tab) { return QStringLiteral("TAB_%1").arg(tab); }

int TabCount(const CXml& store, const QString& prefix) {
  int count = 0;
  // A count that is missing or negative reads as 0, so the callers' loops do nothing.
  if (store.GetIntData(prefix + QStringLiteral("TAB_COUNT"), count) != 0 || count < 0) return 0;
  return count;
}

// Every leaf below `node` into `target` under `path` + its own names.
void CopyLeaves(const CXml* node, const QString& path, CXml& target) {
  for (const CXml* child = node->FirstChild(); child; child = child->NextSibling()) {
    const QString key = path + "::" + QString::fromStdString(child->Name());
    // A node may hold a value and children at once, so the recursion below runs either way.
    if (child->HasValue()) target.SetBinaryData(key, child->Value(), child->Length());
    CopyLeaves(child, key, target);
  }
}

// Copies tab `from` of `source` (below sourcePrefix) to tab `to` of `target` (below targetPrefix);
// false when the source has no such tab.
bool CopyTab(const CXml& source, const QString& sourcePrefix, int from, CXml& target, const QString& targetPrefix,
             int to) {
  const CXml* tab = source.FindTag((sourcePrefix + TabKey(from)).toUtf8().constData());
  if (!tab) return false;
  CopyLeaves(tab, targetPrefix + TabKey(to), target);
  return true;
}

}  // namespace

void TProjectReportTabs::Save(const CXml& report, CXml& project) {
  const int count = TabCount(report, QString());
  if (count == 0) return;
  int written = 0;
  for (int i = 0; i < count; ++i) {
    // The target number advances only after a successful copy: with a count of 3 and only tabs 0
    // and 2 present, they are written as 0 and 1, and the count becomes 2.
    if (CopyTab(report, QString(), i, project, kSection, written)) ++written;
  }
  project.SetIntData(kSection + QStringLiteral("TAB_COUNT"), written);
}

int TProjectReportTabs::Load(const CXml& project, CXml& report) {
  const int stored = TabCount(project, kSection);
  const int first = TabCount(report, QString());
  int added = 0;
  for (int i = 0; i < stored; ++i) {
    if (CopyTab(project, kSection, i, report, QString(), first + added)) ++added;
  }
  if (added > 0) report.SetIntData(QStringLiteral("TAB_COUNT"), first + added);
  return added;
}
