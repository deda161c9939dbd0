#pragma once
// TStyleDialog: the common base of the planner's small styled dialogs (tooth position, stack
// export, guide export, object import, ...), which build a plain QDialog with TButtons for OK and
// Cancel.  It holds the styling they share: the dark dialog style sheet with the kit's check-box
// pictures, and the icon, text and colours of the accept and cancel buttons.  The button colours
// follow the edition style flags (TEditionStyle.h): light gradient, white, or white on black in
// the standard edition.
//
// GUI thread only.
//
// @sa TEditionStyleProvider, TButton

#include <QObject>
#include <QString>

class QDialog;
class TButton;

class TStyleDialog : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~TStyleDialog() override;

  // Window icon "icon.png" of the data folder and the dialog style sheet.
  static void ApplyDialogStyleSheet(QDialog* dialog);
  // The accept button: green tick pictures, 25 x 25 icon, 80 wide, "OK" beside the icon, colours.
  static void ApplyOkButtonStyle(TButton* button);
  // The cancel button: the same with the red cross pictures and "Cancel".
  static void ApplyCancelButtonStyle(TButton* button);
  // The colours of an edition on any dialog button; the standard edition leaves the style as is.
  static void ApplyDialogButtonStyle(TButton* button);

  // The sheets themselves; the check-box pictures are named from the resource folder.
  static QString DialogStyleSheet();
  static QString ButtonColorStyleSheet();
};
