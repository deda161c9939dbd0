#pragma once
// The guide-tool library's records: the four INI files of the planner's data folder (implant
// sleeves, pin sleeves, implant model tools, pin model tools), one group per tool, and the values
// an implant or fixation pin receives from a group.
//
// A tool's lengths and diameters are millimetres.  The readers here take every value the way the
// implant takes it: a missing or unreadable number reads as its default (0, or 2.2 and 6.2 for the
// model tool's bottom and support diameters); the sleeve's cylinder and double-cut flags and the
// model tool's double cut travel only as the sign of their companion value.  A flag counts as on
// for "true" or any non-zero number, whichever way it was written.
//
// @sa TMainToolbar (owns the four QSettings objects), TImplant::SetSleeveParameters,
//     TImplant::SetModelToolParameters
//
// The guide-tool library (vl::guidetools records, UpdateSleevesGuidesModels,
// ExportArchive/ImportArchive, the project copy SaveFamily/LoadFamily/RemoveProjectCopies;
// TMainToolbar::updateSleevesGuidesModels, exportModelTools, importModelTools), TSleeveLibrary:
// the records of the four library files (values an implant or pin receives, defaults of absent
// keys, flags as signs, "true" or a number as a flag, group and key names matched without case);
// the pass handing every implant and pin its tools' values and refilling the open tool tables
// (run by the settings dialog's OK once it exists); the ZIP exchange as "Export Guide Tools..."
// and "Import Guide Tools..." of the Tools menu (7z through TTutorialArchive::RunArchiver:
// argument list, time-out, exit code; only the four root files unpacked into a fresh temporary
// folder and checked before they replace the library; archives written fresh beside the target;
// failures reported, library unchanged; the export does not save the settings pages first);
// project tool groups not named as copies are left out and damaged counts read what the store
// holds; the sleeve dialog (form sleeveLibraryForm.ui: company and size lists, the 3D preview of
// the object's body with the candidate sleeve and its dimensions, made only where a window
// system exists, Apply, apply to all implants or pins with an empty choice refused, the isolate
// switch acting only on a change), opened by the sleeve panel's "Add" buttons.

#include <QString>
#include <QStringList>

class QSettings;

namespace vl::guidetools {

// The family of a library file; the order is the one the planner services number them in.
enum class Family { ImplantSleeves = 0, PinSleeves = 1, ImplantModels = 2, PinModels = 3 };

// "sleeves.imp", "sleeves.pin", "models.imp", "models.pin".
QString FileName(Family family);
// The four file names, in the order above.
QStringList FileNames();

// What TImplant::SetSleeveParameters takes, in its order.
struct SleeveParameters {
  double outer = 0;
  double inner = 0;
  double length = 0;
  double offset = 0;  // the implant's sleeve offset, for a pin its pin length
  QString drillLengths;
  double reduction = 0;
  double hexagon = 0;  // negative: a cylindrical outer form
  double lip = 0;
  double cut = 0;  // negative: double cut
  bool operator==(const SleeveParameters& o) const {
    return outer == o.outer && inner == o.inner && length == o.length && offset == o.offset &&
           drillLengths == o.drillLengths && reduction == o.reduction && hexagon == o.hexagon && lip == o.lip &&
           cut == o.cut;
  }
};

// What TImplant::SetModelToolParameters takes, in its order (the tolerance apart).
struct ModelToolParameters {
  double support = 0;
  double topLength = 0;
  double diameter1 = 0;
  double diameter2 = 0;
  double length1 = 0;
  double length2 = 0;
  double bottom = 0;
  double bottomLength = 0;
  double cut = 0;  // negative: double cut
  bool operator==(const ModelToolParameters& o) const {
    return support == o.support && topLength == o.topLength && diameter1 == o.diameter1 &&
           diameter2 == o.diameter2 && length1 == o.length1 && length2 == o.length2 && bottom == o.bottom &&
           bottomLength == o.bottomLength && cut == o.cut;
  }
};

// Within a library file, group and key names are matched without regard to letter case (the files
// are shared with workstations whose INI reading ignores case); every reader and writer of the
// library goes through these two, so a page shows what an implant receives.
// The file's spelling of a group: the name itself when the file has it, else a group whose name
// differs only in case, else the name as given (a new group).
QString LibraryGroup(const QSettings* library, const QString& group);
// "<group>/<key>" as the file spells both, by the same rule.
QString LibraryKeyPath(const QSettings* library, const QString& group, const QString& key);

// A number of `group` ("<group>/<key>"); missing, unreadable or not finite: `fallback`.
double ReadNumber(const QSettings* library, const QString& group, const QString& key, double fallback = 0);
// A flag: "true" or a non-zero number is on; "false", "0", anything else or missing is off.
bool ReadFlag(const QSettings* library, const QString& group, const QString& key);
// A text as the file holds it (a value the INI format split at its commas joined again).
QString ReadText(const QSettings* library, const QString& group, const QString& key);
// Whether `group` exists in the library and holds `key` (group and key without regard to case).
bool HasKey(const QSettings* library, const QString& group, const QString& key);

// The sleeve values of `group` of a sleeve file: an implant's from `sleeves.imp` (drill lengths
// "0" when the group has none), a pin's from `sleeves.pin` (only its four keys; the rest 0).
SleeveParameters ReadSleeve(const QSettings* library, const QString& group, bool pin);
// The model-tool values of `group` of a model file; fixed lengths 30 and 40 for an implant, a pin
// gets only its diameter as the bottom diameter and the fixed length 40.
ModelToolParameters ReadModelTool(const QSettings* library, const QString& group, bool pin);

// The drill lengths a sleeve offers (mm): the ";"-separated numbers greater than 0, in order.
QList<double> DrillLengths(const QString& text);

// A sleeve's group name is company, "__" and size.  False for a name without "__"; a name with
// more parts gives the part between the first and the second "__" as the size.
bool SplitSleeveName(const QString& group, QString* company, QString* size);

// The name under which a project carries a tool ("0_<name><suffix>", or the counter of a copy
// raised by one).
QString ProjectToolName(const QString& name, const QString& suffix);
// Whether a name has the form of a project copy: a decimal counter, "_", a name and the suffix.
bool IsProjectToolName(const QString& name, const QString& suffix);

}  // namespace vl::guidetools
