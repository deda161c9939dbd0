#pragma once
// The values of one guide-tool library page: which key of the family's file each value widget
// shows, how it is read and written, and what a missing key shows.  Tool and key names are
// matched in the file as the implants' readers match them (vl::guidetools::LibraryKeyPath).
//
// A spin box shows a file value clamped to its range and rounded to its decimals (120 shows as
// 99.99).  The page remembers what it showed and what the file held, so that a Save writes back
// the stored value for every value the user left as it was shown, and only edited values are
// replaced: saving a tool never changes a value nobody touched.
//
// GUI thread only; the widgets belong to the settings form.

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSettings;
class QWidget;
struct Ui_settingsDialog;

class SettingsToolPageValues {
 public:
  enum class Kind {
    Number,  // double spin box, written as a double
    Text,    // line edit, written as it stands
    Flag,    // check box, written as 1 or 0, checked when the stored value is 1
    Bool     // check box, written as a boolean ("true"/"false")
  };
  struct Field {
    const char* key;
    QWidget* widget;
    Kind kind;
    double missing;  // what a missing numeric key shows
  };

  explicit SettingsToolPageValues(std::vector<Field> fields) : fields_(std::move(fields)) {}

  // The four families' pages of the settings form.
  static SettingsToolPageValues ImplantSleeves(const Ui_settingsDialog& form);
  static SettingsToolPageValues PinSleeves(const Ui_settingsDialog& form);
  static SettingsToolPageValues ImplantModels(const Ui_settingsDialog& form);
  static SettingsToolPageValues PinModels(const Ui_settingsDialog& form);

  // Shows the tool's values (the missing-key value for each key it lacks; an empty name lacks
  // all) and remembers them for Write.
  void Show(QSettings& library, const QString& tool);
  // Writes every key of the page into the tool's group (as the file spells group and keys).  A value still as Show put it writes the
  // stored value back; keys the page does not show stay.
  void Write(QSettings& library, const QString& tool) const;
  // Sets the numeric widgets named by `keys` to 0 and clears the text fields among them, as the
  // New button does before it asks for a name.
  void Clear(const std::vector<const char*>& keys);

  const std::vector<Field>& Fields() const { return fields_; }

  // A number as the file holds it: a double, or text with a decimal point or comma.
  static double NumberOf(const QVariant& value, double missing);

 private:
  struct Shown {
    QVariant stored;  // invalid when the key was missing
    QVariant shown;   // the widget's value right after Show
  };
  static QVariant WidgetValue(const Field& field);

  std::vector<Field> fields_;
  QString shownTool_;
  QHash<QString, Shown> shown_;
};

// The four pages of the settings form, by family: 0 implant sleeves, 1 pin sleeves, 2 implant
// model tools, 3 pin model tools.
struct SettingsToolPages {
  static constexpr int kFamilyCount = 4;
  explicit SettingsToolPages(const Ui_settingsDialog& form)
      : pages{SettingsToolPageValues::ImplantSleeves(form), SettingsToolPageValues::PinSleeves(form),
              SettingsToolPageValues::ImplantModels(form), SettingsToolPageValues::PinModels(form)} {}
  SettingsToolPageValues pages[kFamilyCount];
};

// A tool name the library can hold as one group: not containing "/" or "\", which the settings
// library would read as a path of groups.
bool IsValidToolName(const QString& name);
