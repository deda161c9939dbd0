/*
 * Looks up tool values in an INI settings object by group and key, and splits, builds and checks
 * the names tools are stored under. Value lookups first resolve the spelling of the group, then
 * that of the key inside it, so all readers share one matching rule. The sleeve and model-tool
 * readers stand on the number, flag and text readers and return plain structs in which a flag
 * survives only as a minus sign. Nothing is cached here, so a changed library shows at the next
 * call.
 */
#include "GuideToolRecords.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

#include <cmath>

namespace vl::guidetools {

namespace {

// The file's own spelling of a group or key: the same name, else one that differs only in
// letter case (the files are shared with workstations whose INI reading ignores case).
QString Spelling(const QStringList& names, const QString& wanted) {
  // The exact name wins over a case variant: with both "Seat" and "seat" in the file, each is
  // still reachable under its own spelling.
  if (names.contains(wanted)) return wanted;
  for (const QString& name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
  return wanted;
}

QVariant Value(const QSettings* library, const QString& group, const QString& key) {
  // The invalid value returned here counts as a missing key, so ReadNumber gives its fallback and
  // ReadFlag gives off.
  if (!library || group.isEmpty()) return {};
  return library->value(LibraryKeyPath(library, group, key));
}

QString TextOf(const QVariant& value) {
  // QSettings reads an unquoted "a,b" as a list, and toString() on a list of several entries would
  // give an empty text.
  if (value.type() == QVariant::StringList) return value.toStringList().join(',');
  return value.toString();
}

}  // namespace

QString LibraryGroup(const QSettings* library, const QString& group) {
  if (!library) return group;
  return Spelling(library->childGroups(), group);
}

// With "Acme__5.0/dExtSleeve" in the file, "acme__5.0" and "DEXTSLEEVE" give
// "Acme__5.0/dExtSleeve". The path is relative to the group the settings object is in, so use it
// before entering or leaving one.
QString LibraryKeyPath(const QSettings* library, const QString& group, const QString& key) {
  if (!library) return group + "/" + key;
  // Entering a group changes only where the settings object reads; it leaves it as it was.
  auto* settings = const_cast<QSettings*>(library);
  const QString g = LibraryGroup(library, group);
  settings->beginGroup(g);
  // childKeys() lists only the keys of the current group, which is why the group is entered first.
  const QString k = Spelling(settings->childKeys(), key);
  settings->endGroup();
  return g + "/" + k;
}

QString FileName(Family family) {
  switch (family) {
    case Family::ImplantSleeves: return QStringLiteral("sleeves.imp");
    case Family::PinSleeves: return QStringLiteral("sleeves.pin");
    case Family::ImplantModels: return QStringLiteral("models.imp");
    case Family::PinModels: return QStringLiteral("models.pin");
  }
  return {};
}

QStringList FileNames() {
  return {FileName(Family::ImplantSleeves), FileName(Family::PinSleeves), FileName(Family::ImplantModels),
          FileName(Family::PinModels)};
}

double ReadNumber(const QSettings* library, const QString& group, const QString& key, double fallback) {
  const QVariant value = Value(library, group, key);
  if (!value.isValid()) return fallback;
  bool ok = false;
  // The C locale keeps "." as the decimal point whatever the workstation's language settings are.
  const double number = QLocale::c().toDouble(TextOf(value).trimmed(), &ok);
  // "nan" and "inf" convert successfully, so the finite check is what turns them into the
  // fallback.
  return ok && std::isfinite(number) ? number : fallback;
}

bool ReadFlag(const QSettings* library, const QString& group, const QString& key) {
  const QString text = TextOf(Value(library, group, key)).trimmed();
  // The word is tested before the number because "true" fails the conversion below and would read
  // as off.
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  bool ok = false;
  const double number = QLocale::c().toDouble(text, &ok);
  return ok && number != 0;
}

QString ReadText(const QSettings* library, const QString& group, const QString& key) {
  return TextOf(Value(library, group, key));
}

bool HasKey(const QSettings* library, const QString& group, const QString& key) {
  if (!library || group.isEmpty()) return false;
  return library->contains(LibraryKeyPath(library, group, key));
}

SleeveParameters ReadSleeve(const QSettings* library, const QString& group, bool pin) {
  SleeveParameters p;
  auto number = [&](const char* key) { return ReadNumber(library, group, key); };
  // A pin returns early with its drill lengths empty, not "0" as for an implant sleeve without the
  // key.
  if (pin) {
    p.outer = number("dExtSleevePin");
    p.inner = number("dIntSleevePin");
    p.length = number("lSlSleevePin");
    p.offset = number("lPinSleeve");
    return p;
  }
  p.outer = number("dExtSleeve");
  p.inner = number("dIntSleeve");
  p.length = number("lSlSleeve");
  p.offset = number("hSlSleeve");
  // HasKey tells an absent key from an empty one: absent gives "0", while a present empty text
  // stays empty.
  p.drillLengths = HasKey(library, group, "drillLengthSleeve") ? ReadText(library, group, "drillLengthSleeve")
                                                               : QStringLiteral("0");
  p.reduction = number("reductionSystemSleeve");
  p.hexagon = number("hexagon_diameterGuide");
  // A diameter of 8 with the flag on becomes -8. Without a diameter the flag leaves no trace,
  // since -0 equals 0.
  if (ReadFlag(library, group, "cylinder_hexagonGuide")) p.hexagon = -p.hexagon;
  p.lip = number("lip_heightGuide");
  p.cut = number("cut_sizeGuide");
  if (ReadFlag(library, group, "double_cutGuide")) p.cut = -p.cut;
  return p;
}

ModelToolParameters ReadModelTool(const QSettings* library, const QString& group, bool pin) {
  ModelToolParameters p;
  // Set before the pin branch because implants and pins share this length; the 30 below is for
  // implants only.
  p.bottomLength = 40;
  if (pin) {
    p.bottom = ReadNumber(library, group, "dModelPin");
    return p;
  }
  p.support = ReadNumber(library, group, "supportRModel", 6.2);
  p.topLength = 30;
  p.diameter1 = ReadNumber(library, group, "d1Model");
  p.diameter2 = ReadNumber(library, group, "d2Model");
  p.length1 = ReadNumber(library, group, "l1Model");
  p.length2 = ReadNumber(library, group, "l2Model");
  p.bottom = ReadNumber(library, group, "bottomExtrusionRModel", 2.2);
  p.cut = ReadNumber(library, group, "cutSizeModel");
  if (ReadFlag(library, group, "doubleCutModel")) p.cut = -p.cut;
  return p;
}

QList<double> DrillLengths(const QString& text) {
  QList<double> lengths;
  // Empty parts fail the conversion, so "" and "16;;20" need no special case; the default "0"
  // offers no length.
  for (const QString& part : text.split(';')) {
    bool ok = false;
    const double value = QLocale::c().toDouble(part.trimmed(), &ok);
    if (ok && std::isfinite(value) && value > 0) lengths << value;
  }
  return lengths;
}

bool SplitSleeveName(const QString& group, QString* company, QString* size) {
  const QStringList parts = group.split(QStringLiteral("__"));
  // On false neither output is written, and either pointer may be null. "Alpha__" still succeeds,
  // with an empty size.
  if (parts.size() < 2) return false;
  if (company) *company = parts.at(0);
  if (size) *size = parts.at(1);
  return true;
}

QString ProjectToolName(const QString& name, const QString& suffix) {
  // The first copy of "Seat" gets counter 0; copying "9_Seat" plus suffix again gives "10_Seat"
  // plus suffix, so suffixes do not pile up.
  if (!name.contains(suffix)) return "0_" + name + suffix;
  const int cut = name.indexOf('_');
  bool number = false;
  const int counter = cut < 0 ? 0 : name.left(cut).toInt(&number);
  // A name without a counter before its first "_" counts as 0.
  const QString rest = cut < 0 ? name : name.mid(cut + 1);
  return QString::number((number ? counter : 0) + 1) + "_" + rest;
}

bool IsProjectToolName(const QString& name, const QString& suffix) {
  // With an empty suffix a user's own "12_Seat" would pass as a project copy.
  if (suffix.isEmpty()) return false;
  // The suffix is escaped because its parentheses would otherwise form a group. ".+" demands a
  // name between the counter and the suffix.
  const QRegularExpression form("^[0-9]+_.+" + QRegularExpression::escape(suffix) + "$");
  return form.match(name).hasMatch();
}

}  // namespace vl::guidetools
