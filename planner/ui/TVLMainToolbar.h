#pragma once
// TVLMainToolbar: the base of the two 88-pixel top bars (the browser's top toolbar and the
// planner's mode toolbar).  It carries the TVLToolbar form (left area with the project label,
// logo text, version, window buttons and six mode buttons; centre area with three buttons; right
// area with the square logo label) and keeps the project label.
//
// The label's text is also kept as "TOOLBAR_PROJECT_LABEL" in the data folder's patientinfo.xml
// (an INI file despite its name), where the planner's report and the project hand-over read it;
// a file that cannot be written is not reported and the label is shown all the same.
//
// TVLMainToolbar, TVLImportExportWidget: the top-bar base on its TVLToolbar form (left, centre
// and right areas, window buttons, mode buttons) with the project label kept in patientinfo.xml
// as TOOLBAR_PROJECT_LABEL; the import/export chooser panel with its dimming layer and band (on
// the kit's chooser form).

#include "Ui_TVLToolbar.h"

#include <QString>
#include <QWidget>

class QLabel;

class TVLMainToolbar : public QWidget {
  Q_OBJECT
 public:
  // `dataFolder` holds patientinfo.xml (the per-user data folder when empty).
  explicit TVLMainToolbar(QWidget* parent = nullptr, const QString& dataFolder = QString(),
                          Qt::WindowFlags flags = Qt::WindowFlags());

  // Writes the label to patientinfo.xml (other keys of the file stay), then shows it.
  void SetProjectLabel(const QString& text);
  // The label kept in the folder's patientinfo.xml (empty when there is none), and its store;
  // the planner's mode toolbar keeps its label in the same file.
  static QString StoredProjectLabel(const QString& dataFolder);
  static void StoreProjectLabel(const QString& dataFolder, const QString& text);
  QString GetProjectLabel() const;
  QString ProjectLabel() const { return GetProjectLabel(); }
  // Gives a top bar's project label its place over the logo: inside the bar's dark ground, set
  // in from the bar's top and left edges as far as the logo is from its left edge.
  static void PlaceProjectLabel(QLabel* label);

  // Shows or hides the window buttons (minimise, restore, close).
  void showWindowButtons();
  void hideWindowButtons();

  Ui_TVLToolbar ui;

 private:
  QString dataFolder_;
};
