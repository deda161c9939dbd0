/*
 * Carries a guide tool's values between the tool library and the controls of one settings page.
 * Each factory function builds a list of fields that ties a library key to a widget, a storage
 * kind and a number for a missing key. Show fills the widgets and remembers both the stored value
 * and what the widget made of it; Write compares against that memory, so an untouched field keeps
 * its stored form. Write therefore relies on an earlier Show to tell edited fields from untouched
 * ones.
 */
#include "SettingsToolPageValues.h"

#include "GuideToolRecords.h"
#include "Ui_settingsDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSettings>

namespace {

using Kind = SettingsToolPageValues::Kind;

// The text of a value as the INI file holds it (a value split at its commas is joined again).
QString TextOf(const QVariant& value) {
  // QSettings reads an unquoted 2,5 from an INI file as the list "2" and "5"; joining gives back
  // "2,5".
  if (value.type() == QVariant::StringList) return value.toStringList().join(',');
  return value.toString();
}

bool BoolOf(const QVariant& value) {
  const QString text = TextOf(value).trimmed().toLower();
  return text == "true" || text == "1";
}

}  // namespace

// `missing` applies only when the key is absent. Text that is present but is not a number gives 0.
double SettingsToolPageValues::NumberOf(const QVariant& value, double missing) {
  if (!value.isValid()) return missing;
  bool ok = false;
  const double number = TextOf(value).trimmed().replace(',', '.').toDouble(&ok);
  return ok ? number : 0.0;
}

SettingsToolPageValues SettingsToolPageValues::ImplantSleeves(const Ui_settingsDialog& f) {
  return SettingsToolPageValues({{"dExtSleeve", f.dExtSleeve, Kind::Number, 0},
                                 {"dIntSleeve", f.dIntSleeve, Kind::Number, 0},
                                 {"lSlSleeve", f.lSlSleeve, Kind::Number, 0},
                                 {"hSlSleeve", f.hSlSleeve, Kind::Number, 0},
                                 {"drillLengthSleeve", f.drillLengthSleeve, Kind::Text, 0},
                                 {"reductionSystemSleeve", f.reductionSystemSleeve, Kind::Number, 0},
                                 {"hexagon_diameterGuide", f.hexagon_diameterGuide, Kind::Number, 0},
                                 {"lip_heightGuide", f.lip_heightGuide, Kind::Number, 0},
                                 {"cut_sizeGuide", f.cut_sizeGuide, Kind::Number, 0},
                                 {"double_cutGuide", f.double_cutGuide, Kind::Flag, 0},
                                 {"cylinder_hexagonGuide", f.cylinder_hexagonGuide, Kind::Flag, 0}});
}

SettingsToolPageValues SettingsToolPageValues::PinSleeves(const Ui_settingsDialog& f) {
  return SettingsToolPageValues({{"dExtSleevePin", f.dExtSleevePin, Kind::Number, 0},
                                 {"dIntSleevePin", f.dIntSleevePin, Kind::Number, 0},
                                 {"lPinSleeve", f.lPinSleeve, Kind::Number, 0},
                                 {"lSlSleevePin", f.lSlSleevePin, Kind::Number, 0}});
}

// Some keys differ from their widget's name, as cutSizeModel and modelcutSizeModel do; the key is
// what the library holds. The last two numbers, 2.2 and 6.2, appear only when a tool lacks the
// key.
SettingsToolPageValues SettingsToolPageValues::ImplantModels(const Ui_settingsDialog& f) {
  return SettingsToolPageValues({{"l1Model", f.l1Model, Kind::Number, 0},
                                 {"l2Model", f.l2Model, Kind::Number, 0},
                                 {"d1Model", f.d1Model, Kind::Number, 0},
                                 {"d2Model", f.d2Model, Kind::Number, 0},
                                 {"cutSizeModel", f.modelcutSizeModel, Kind::Number, 0},
                                 {"doubleCutModel", f.modeldoubleCutModel, Kind::Bool, 0},
                                 {"bottomExtrusionRModel", f.modelbottomExtrusionRModel, Kind::Number, 2.2},
                                 {"supportRModel", f.modelsupportRModel, Kind::Number, 6.2}});
}

SettingsToolPageValues SettingsToolPageValues::PinModels(const Ui_settingsDialog& f) {
  return SettingsToolPageValues({{"dModelPin", f.dModelPin, Kind::Number, 0}});
}

// The casts are unchecked, so a field's kind must match its widget: a spin box for Number, a line
// edit for Text and a check box for Flag and Bool.
QVariant SettingsToolPageValues::WidgetValue(const Field& field) {
  switch (field.kind) {
    case Kind::Number:
      return static_cast<QDoubleSpinBox*>(field.widget)->value();
    case Kind::Text:
      return static_cast<QLineEdit*>(field.widget)->text();
    case Kind::Flag:
    case Kind::Bool:
      return static_cast<QCheckBox*>(field.widget)->isChecked();
  }
  return {};
}

void SettingsToolPageValues::Show(QSettings& library, const QString& tool) {
  shownTool_ = tool;
  shown_.clear();
  for (const Field& field : fields_) {
    // Without a tool name nothing is looked up: numbers take their missing value, texts become
    // empty and boxes are unchecked.
    const QVariant stored =
        tool.isEmpty() ? QVariant() : library.value(vl::guidetools::LibraryKeyPath(&library, tool, field.key));
    switch (field.kind) {
      case Kind::Number:
        static_cast<QDoubleSpinBox*>(field.widget)->setValue(NumberOf(stored, field.missing));
        break;
      case Kind::Text:
        static_cast<QLineEdit*>(field.widget)->setText(stored.isValid() ? TextOf(stored) : QString());
        break;
      case Kind::Flag:
        // Only a number equal to 1 checks the box; the word "true" is no number and leaves it
        // unchecked, unlike a Bool field.
        static_cast<QCheckBox*>(field.widget)->setChecked(stored.isValid() && NumberOf(stored, 0) == 1.0);
        break;
      case Kind::Bool:
        static_cast<QCheckBox*>(field.widget)->setChecked(stored.isValid() && BoolOf(stored));
        break;
    }
    // The widget is read back after it was set, because a spin box may round: with two decimals a
    // stored 1.256 becomes 1.26. Comparing with 1.256 later would take the untouched field for an
    // edited one.
    shown_.insert(field.key, Shown{stored, WidgetValue(field)});
  }
}

// `tool` may differ from the tool shown; untouched fields then carry the shown tool's stored
// values over to it.
void SettingsToolPageValues::Write(QSettings& library, const QString& tool) const {
  for (const Field& field : fields_) {
    // Into the key as the file spells it: a second spelling of a key would leave two values.
    const QString path = vl::guidetools::LibraryKeyPath(&library, tool, field.key);
    const QVariant now = WidgetValue(field);
    // A field that was never shown, or whose key was absent, is written from its widget.
    const auto it = shown_.constFind(field.key);
    // Untouched since it was shown: the stored value goes back as the file held it.
    if (it != shown_.constEnd() && it->stored.isValid() && it->shown == now) {
      library.setValue(path, it->stored);
      continue;
    }
    switch (field.kind) {
      case Kind::Number:
        library.setValue(path, now.toDouble());
        break;
      case Kind::Text:
        library.setValue(path, now.toString());
        break;
      case Kind::Flag:
        // Must be a number: a bool is saved as the word "true", which Show would read as 0 for
        // this kind.
        library.setValue(path, now.toBool() ? 1 : 0);
        break;
      case Kind::Bool:
        library.setValue(path, now.toBool());
        break;
    }
  }
}

// Numbers go to 0, not to their missing value, and check boxes keep their state even when listed.
// The memory of the shown values stays, so the next Write sees a cleared field as changed.
void SettingsToolPageValues::Clear(const std::vector<const char*>& keys) {
  for (const Field& field : fields_) {
    bool listed = false;
    // Compares the characters, since equal key literals need not share an address.
    for (const char* key : keys) listed = listed || qstrcmp(key, field.key) == 0;
    if (!listed) continue;
    if (field.kind == Kind::Number) static_cast<QDoubleSpinBox*>(field.widget)->setValue(0);
    if (field.kind == Kind::Text) static_cast<QLineEdit*>(field.widget)->clear();
  }
}

// QSettings takes a slash in a key as a group separator, so a tool name with one would split into
// nested groups.
bool IsValidToolName(const QString& name) { return !name.contains('/') && !name.contains('\\'); }
