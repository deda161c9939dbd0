// The browser window's own handling: Escape, the panels, the style sheet, the translators, and the
// toolbar's export keys.
#include "KelmoOpen.h"

#include "TLoader.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTranslator>

void KelmoOpen::keyPressEvent(QKeyEvent* event) {
  // Other keys stop here too: the window itself has nothing to do with them.
  if (event->key() == Qt::Key_Escape) {
    if (TLoader* loader = Loader()) loader->abortRequested = 1;
    cancelRequested = true;
  }
}

void KelmoOpen::SetPanelsVisible(bool visible) {
  ui.widget_10->setVisible(visible);
  ui.widget_2->setVisible(visible);
  ui.widget_9->setVisible(visible);
}

QString KelmoOpen::BuildStyleSheet(const QString& b, const QString& t, const QString& g) {
  const QString h = QString::number(25);
  QString sheet;
  sheet += "KelmoOpen {background-color: " + b + ";margin: 2px} QSplitter {background-color: " + b +
           ";margin: 0px;} QTableWidget { background-color: " + g;
  sheet += QString("; selection-background-color: ") + "#464646" + "; selection-color: " + "white" + "; color: " + t +
           "; border: 0px outset " + "lightGray";
  sheet += ";}QHeaderView::section { border-style: none; color: " + t + "; background-color: " + b +
           "; border-right: 0px solid red;}QHeaderView { border-style: none; color: " + t + "; background-color: " + b;
  sheet += QString("; }QSplitter::handle {background-color: ") + "lightGray" + "; }TKelmoOpenToolbar QLabel {color: " +
           t + "; background-color: " + b + ";} TDicomToolbar QLabel {color: " + t + "; background-color: " + b;
  sheet += ";} TDicomToolbar {background-color: red;} QSplitter QLabel {color: " + t +
           "; } QWidget#KelmoOpenClass { background-color: lightgray; }QProgressBar {border: 1px solid grey;"
           "border-radius: 3px;text-align: center;color: " + QString("gray");
  // No ";" between this rule and the next: Qt drops a whole sheet it cannot parse.
  sheet += QString("; }QProgressBar::chunk {background-color: ") + "#2626a5" + "; width: +" + "1px" +
           "} TButton QMenu {icon-size: 25px; background: " + b + "; color: " + t;
  sheet += "; border: 1px solid gray;} TButton QMenu::separator { height: 2px; background: gray; margin-left: 5px; "
           "margin-right: 3px; margin-down: 3px; margin-up: 3px;} TButton QMenu::item::selected{height: " + h +
           "px; background: " + b + "; color: " + t;
  sheet += "} TButton QMenu::item{height: " + h + "px; background: " + b + "; color: " + t + ";} ";
  return sheet;
}

void KelmoOpen::InstallTranslators() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !settings_) return;
  const int index = settings_->value("Languages/CurrentIndex", 0).toInt();
  const QStringList opener = settings_->value("Languages/FilesOpener", QStringList{"default.qm"}).toStringList();
  const QStringList system = settings_->value("Languages/FilesSystem", QStringList{"qt_default.qm"}).toStringList();
  openerTranslator_ = new QTranslator(app);
  qtTranslator_ = new QTranslator(app);
  const QString folder = QCoreApplication::applicationDirPath() + "/../language/";
  // A translation that does not load is installed all the same: it translates nothing.
  if (index >= 0 && index < opener.size()) {
    if (!openerTranslator_->load(folder + opener.at(index))) {
      GlobalLog("KelmoOpen: no translation in " + folder + opener.at(index));
    }
    QCoreApplication::installTranslator(openerTranslator_);
    ui.retranslateUi(this);
  }
  if (index >= 0 && index < system.size()) {
    qtTranslator_->load(folder + system.at(index));
    QCoreApplication::installTranslator(qtTranslator_);
  }
}

void KelmoOpen::exportMenuPressed(const QString& actionKey) {
  // The toolbar's import keys reach this slot too: only the export keys are acted on.
  if (actionKey == "write_to_cd" || actionKey == "write_to_folder") {
    cdMenuPressed(actionKey, currentStudyUid);
  } else if (actionKey == "open_series_in_explorer") {
    openExlorerSerPressed(currentStudyUid, currentSeriesUid);
  } else if (actionKey == "zip_series") {
    openZipSerPressed(currentStudyUid, currentSeriesUid);
  }
}
