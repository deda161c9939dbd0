/*
 * Builds one settings row of caption, slider, value field and unit label, and generates the style
 * sheets that colour it. The selectors depend on object names and on the dynamic properties
 * "activated" and "isdefault", so those names must match between the sheets and the code that sets
 * them. setupUi applies the sheets, creates the widgets and ends with retranslateUi, which also
 * puts the unit label and the value field in state "0". Qt does not re-evaluate property selectors
 * by itself, so a widget already polished must be repolished after a property changes.
 */
#include "Ui_vlSettingsWidget.h"

#include "TClickLabel.h"
#include "TClickSlider.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace {

// Declarations are passed without a semicolon, which is added here. Rule("QLineEdit", {"border:
// none"}) gives the selector, a brace, the tabbed line "border: none;" and a closing brace; the
// final newline lets results be joined with +. An empty list gives a valid rule that changes
// nothing.
QString Rule(const QString& selector, const QStringList& declarations) {
  QString rule = selector + QStringLiteral("\n{\n");
  for (const QString& d : declarations) rule += QStringLiteral("\t") + d + QStringLiteral(";\n");
  return rule + QStringLiteral("}\n");
}

// Only the family is set, so the size follows the application font.
QFont RowFont() {
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  return font;
}

}  // namespace

// Order matters here: pseudo-states and property selectors weigh the same, so among equal rules
// the last one wins. A hovered slider with activated "1" first matches the orange hover rule, then
// the grey [activated="1"] rule, and ends up grey. The :!enabled rules close the groove and handle
// groups so that a disabled slider is transparent whatever its state.
QString Ui_vlSettingsWidget::RowStyleSheet() {
  const QStringList grey = {"padding-top: -1", "color: #a0a0a0"};
  const QStringList greyFlat = {"padding-top: -1", "color: #a0a0a0", "border: none", "background: transparent"};
  const QStringList orangeFlat = {"padding-top: -1", "color: #ff8c3c", "border: none", "background: transparent"};
  // All handle rules share one geometry, so a change of state recolours the handle without
  // resizing it.
  const auto handle = [](const QString& background) {
    return QStringList{"background: " + background, "width: 13px", "height: 2px", "margin-top: 0px",
                       "margin-bottom: 0px"};
  };
  const QString softGroove = QStringLiteral("background: rgba(135, 136, 138, 40%)");
  return Rule("QLabel#settingName:enabled", grey) + Rule("QLabel#settingName:!enabled", grey) +
         Rule("QLabel#unitLabel:!enabled", grey) +
         Rule("QLabel#unitLabel[activated=\"0\"][isdefault=true]:enabled", greyFlat) +
         Rule("QLabel#unitLabel[activated=\"0\"][isdefault=false]:enabled", greyFlat) +
         Rule("QLabel#unitLabel[activated=\"1\"]:enabled", orangeFlat) +
         Rule("QSlider::groove:horizontal", {"margin-top: 10px", "height: 2px", "background: transparent"}) +
         Rule("QSlider::groove:horizontal:hover", {}) +
         Rule("QSlider::groove:horizontal[activated=\"1\"]", {softGroove}) +
         Rule("QSlider::groove:horizontal[activated=\"2\"]", {softGroove}) +
         Rule("QSlider::groove:horizontal:!enabled", {"background: transparent"}) +
         Rule("QSlider::handle:horizontal", handle("transparent")) +
         Rule("QSlider::handle:horizontal:!hover", handle("#a0a0a0")) +
         Rule("QSlider::handle:horizontal:hover", handle("#ff8c3c")) +
         Rule("QSlider::handle:horizontal[activated=\"0\"]", handle("transparent")) +
         Rule("QSlider::handle:horizontal[activated=\"1\"]", handle("#a0a0a0")) +
         Rule("QSlider::handle:horizontal[activated=\"2\"]", handle("#ff8c3c")) +
         Rule("QSlider::handle:horizontal:!enabled", handle("transparent"));
}

// The bare QLineEdit rule comes last yet overrides nothing, because a type selector alone is the
// least specific. It keeps the field flat when "activated" holds a value that no other rule names,
// and it leaves the colour open.
QString Ui_vlSettingsWidget::ValueFieldStyleSheet() {
  const QStringList grey = {"padding-top: -1px", "color: #a0a0a0", "border: none", "background: transparent"};
  return Rule("QLineEdit:!enabled", grey) + Rule("QLineEdit[activated=\"0\"][isdefault=true]:enabled", grey) +
         Rule("QLineEdit[activated=\"0\"][isdefault=false]:enabled", grey) +
         Rule("QLineEdit[activated=\"1\"]:enabled",
              {"padding-top: -1px", "color: #ff8c3c", "border: none", "background: transparent"}) +
         Rule("QLineEdit", {"padding-top: -1px", "border: none", "background: transparent"});
}

void Ui_vlSettingsWidget::setupUi(QWidget* row) {
  if (row->objectName().isEmpty()) row->setObjectName(QStringLiteral("vlSettingsWidget"));
  row->resize(361, 22);
  row->setMinimumSize(0, 18);
  // 16777215 is Qt's largest widget size, so the width is unlimited while the height stays within
  // 18 to 22, enough for the 17 pixel children.
  row->setMaximumSize(16777215, 22);
  row->setStyleSheet(RowStyleSheet());

  gridLayout_2 = new QGridLayout(row);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setSpacing(0);
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setHorizontalSpacing(5);
  gridLayout->setVerticalSpacing(0);

  settingName = new TClickLabel(row);
  settingName->setObjectName(QStringLiteral("settingName"));
  settingName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  settingName->setMinimumSize(0, 16);
  settingName->setMaximumSize(16777215, 16);
  settingName->setFont(RowFont());
  // This adds to the row's sheet instead of replacing it: the grey text still comes from the
  // #settingName rules.
  settingName->setStyleSheet(QStringLiteral("background: transparent;"));
  settingName->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
  gridLayout->addWidget(settingName, 0, 0, 1, 1);

  settingsSlider = new TClickSlider(row);
  settingsSlider->setObjectName(QStringLiteral("settingsSlider"));
  settingsSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  settingsSlider->setMinimumSize(0, 17);
  settingsSlider->setMaximumSize(16777215, 17);
  settingsSlider->setTracking(true);
  settingsSlider->setOrientation(Qt::Horizontal);
  settingsSlider->setTickPosition(QSlider::NoTicks);
  gridLayout->addWidget(settingsSlider, 0, 1, 1, 1);

  settingValue = new QLineEdit(row);
  settingValue->setObjectName(QStringLiteral("settingValue"));
  // With a fixed field and a unit label no wider than its hint, spare width goes to the caption
  // and the slider, which are both Expanding.
  settingValue->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  settingValue->setFixedSize(40, 17);
  settingValue->setFont(RowFont());
  settingValue->setStyleSheet(ValueFieldStyleSheet());
  settingValue->setMaxLength(32767);
  settingValue->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignTop);
  settingValue->setCursorMoveStyle(Qt::VisualMoveStyle);
  // A bool is enough, since the selector [isdefault=true] compares the property's text form.
  settingValue->setProperty("isdefault", true);
  gridLayout->addWidget(settingValue, 0, 2, 1, 1);

  unitLabel = new TClickLabel(row);
  unitLabel->setObjectName(QStringLiteral("unitLabel"));
  unitLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  unitLabel->setMinimumSize(0, 17);
  unitLabel->setMaximumSize(16777215, 17);
  unitLabel->setFont(RowFont());
  unitLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
  unitLabel->setProperty("isdefault", true);
  gridLayout->addWidget(unitLabel, 0, 3, 1, 1);

  gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);
  retranslateUi(row);
}

// Calling this again overwrites the live caption, unit and value with the placeholder texts and
// returns both "activated" properties to "0", so real values have to be set afterwards. The
// slider's own state is not touched.
void Ui_vlSettingsWidget::retranslateUi(QWidget* row) {
  row->setWindowTitle(QCoreApplication::translate("vlSettingsWidget", "Form"));
  settingName->setText(QCoreApplication::translate("vlSettingsWidget", "notset"));
  unitLabel->setText(QCoreApplication::translate("vlSettingsWidget", "mm"));
  unitLabel->setProperty("activated", QStringLiteral("0"));
  settingValue->setText(QCoreApplication::translate("vlSettingsWidget", "111"));
  settingValue->setProperty("activated", QStringLiteral("0"));
}
