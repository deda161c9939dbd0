/*
 * Builds Qt style sheets as strings and sets them on dialogs and buttons. The button colours come
 * from two flags of the edition style provider, with the light gradient ahead of white; with no
 * provider both count as off. The flags are read at each call, so a button styled earlier keeps
 * its colours until it is styled again.
 */
#include "TStyleDialog.h"

#include "ResourcePaths.h"
#include "TButton.h"
#include "TEditionStyle.h"

#include <QCoreApplication>
#include <QDialog>
#include <QIcon>

namespace {

// Runs from the top edge (y 0) to the bottom (y 1), lighter to darker.
const char* const kGradient =
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #eff0f2, stop: 1 #c4c7c8)";

bool LightGradient() {
  const TEditionStyleProvider* provider = EditionStyleProvider();
  return provider && provider->LightGradientButtons();
}

bool WhiteButtons() {
  const TEditionStyleProvider* provider = EditionStyleProvider();
  return provider && provider->WhiteButtons();
}

// The accept and cancel buttons differ only in pictures and text; icon size, width and colours are
// set here for both. The text is looked up in the "QObject" translation context.
void StyleButton(TButton* button, const QString& normal, const QString& checked, const char* text) {
  if (!button) return;
  button->SetIcons(ResourceFolder() + "42x42/" + normal, ResourceFolder() + "42x42/" + checked, QString(), QString(),
                   QString());
  button->setIconSize(QSize(25, 25));
  button->setFixedWidth(80);
  button->SetText(QCoreApplication::translate("QObject", text), Qt::ToolButtonTextBesideIcon);
  button->setStyleSheet(TStyleDialog::ButtonColorStyleSheet());
}

}  // namespace

TStyleDialog::~TStyleDialog() = default;

// The order of the rules matters: the first gives labels a 1 px border, and the later QLabel rule
// of equal specificity takes it away. arg() fills all four %1 marks with the same path prefix,
// giving names such as "checkboxWhite-off.png"; the percent sign in "100%" is no mark because no
// digit follows it.
QString TStyleDialog::DialogStyleSheet() {
  const QString box = ResourceFolder() + "24x24/checkboxWhite";
  return QStringLiteral(
             "QDialog, QLabel, QRadioButton {  color: white;  background-color: rgba(0, 0, 0, 100%);  "
             "border-color: gray; border-style: outset; border-width: 1px;}QCheckBox {background-color: black; "
             "color: white;}QCheckBox::indicator:unchecked  {width: 13px; height: 13px; background-color: black; "
             "image: url(%1-off.png);}QCheckBox::indicator:checked  {width: 13px; height: 13px; background-color: "
             "black; image: url(%1-on.png);}QComboBox{background: black; color: white;border: 1px solid "
             "gray;border-radius: 3px;}QComboBox QWidget{background: black; color: white; }QComboBox:on "
             "{background: black; color: white; }QGroupBox{background: black; color: white; }QLabel { "
             "border-width: 0px;}QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; "
             "left: +7px;}QGroupBox::indicator:unchecked {width: 15px; height: 13px; background-color: black; "
             "image: url(%1-off.png);}QGroupBox::indicator:checked {width: 15px; height: 13px; background-color: "
             "black; image: url(%1-on.png);}")
      .arg(box);
}

// The checked rule repeats the normal colours, so checking a button does not recolour it.
QString TStyleDialog::ButtonColorStyleSheet() {
  QString bg = "black";
  QString fg = "white";
  if (LightGradient()) {
    bg = kGradient;
    fg = "black";
  } else if (WhiteButtons()) {
    bg = "white";
    fg = "black";
  }
  return QStringLiteral(
             "TButton { background-color: %1; color: %2; border-style: outset; border-width: 1px; border-radius: "
             "5px; border-color: gray; }TButton:checked { background-color: %1; color: %2; }")
      .arg(bg, fg);
}

void TStyleDialog::ApplyDialogStyleSheet(QDialog* dialog) {
  if (!dialog) return;
  dialog->setWindowIcon(QIcon(EditionDataFolder() + "icon.png"));
  dialog->setStyleSheet(DialogStyleSheet());
}

void TStyleDialog::ApplyOkButtonStyle(TButton* button) { StyleButton(button, "gr01.png", "gr01b.png", "OK"); }

void TStyleDialog::ApplyCancelButtonStyle(TButton* button) {
  StyleButton(button, "RE02.png", "RE02b.png", "Cancel");
}

// Unlike the sheet of the accept and cancel buttons, these sheets set no border, and with neither
// flag on setStyleSheet is not called.
void TStyleDialog::ApplyDialogButtonStyle(TButton* button) {
  if (!button) return;
  if (LightGradient()) {
    button->setStyleSheet(QStringLiteral("TButton { background-color: %1; color: black; }TButton:checked { "
                                         "background-color: %1; color: black; }")
                              .arg(kGradient));
  } else if (WhiteButtons()) {
    button->setStyleSheet(
        "TButton { background-color: white; color: black; }TButton:checked { background-color: white; color: "
        "black; }");
  }
}
