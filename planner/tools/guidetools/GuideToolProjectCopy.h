#pragma once
// The copy of the guide tools a planning project carries.
//
// Saving writes every tool some implant uses, family by family, under a project name of its own
// ("0_<name> (from Project)", or the counter of a copy raised by one) and gives the implants
// those names as their project tool names.  Reading adds the tools to the library files under
// their project names, marked FromProject; only names of that form are taken, so a damaged or
// foreign project cannot overwrite (and, at close, remove) a tool of the user's own.  Closing
// the planner removes the marked copies again.
//
// Store keys below `prefix` (a family's section, e.g. "TOOLS::ImplantSleeves::"): "Elements"
// (number of groups), "Group_<i>::Elements", "::Name", "::FromProject" (1), and per key
// "Group_<i>::Element_<j>::Name" and "::Value".
//
// @sa TMainToolbar::saveSleevesGuidesModelsToXML, loadSleevesGuidesModelsFromXML, removeAddedTools

#include <QList>
#include <QString>
#include <QStringList>

class CXml;
class QSettings;
class TImplant;
class TItem3DCollection;

namespace vl::guidetools {

// How an implant uses a tool.
enum ToolUse { kSleeveUse = 1, kModelToolUse = 2, kGuideUse = 3 };

// The live implants of the collection (kind 8, in collection order) that use the tool, each with
// its use; true when there is at least one.
bool CollectToolUsers(const TItem3DCollection* items, const QString& name, QList<TImplant*>& users,
                      QList<int>& uses);

// Empties the project tool names of every implant: only tools used now get new ones.
void ClearProjectToolNames(const TItem3DCollection* items);

// Writes the family's used tools (`groups` in the library's order); returns how many.
int SaveFamily(CXml* xml, const QString& prefix, const QStringList& groups, QSettings* library,
               const TItem3DCollection* items, const QString& suffix);

// Adds the family's tools to the library (a count larger than the store holds reads what it
// holds); returns how many were taken.
int LoadFamily(const CXml* xml, const QString& prefix, QSettings* library, const QString& suffix);

// Removes the groups marked FromProject or named with `suffix`; returns their names.
QStringList RemoveProjectCopies(QSettings* library, const QString& suffix);

}  // namespace vl::guidetools
