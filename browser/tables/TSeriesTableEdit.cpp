// Editing a series: five descriptive texts into the row, the series row of the study database
// and the series folder's changesSeries.ini (which travels with exported series folders).

#include "TSeriesTable.h"
#include "Ui_seriesSettingsDlg.h"

#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "TXmlDatabase.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

namespace {

// A database key names one folder; anything else would put the edit file somewhere else.
bool IsFolderName(const QString& key) {
  return !key.isEmpty() && key != "." && key != ".." && !key.contains('/') && !key.contains('\\');
}

}  // namespace

void TSeriesTable::btnEditClicked() { btnEditClicked(sender()); }

void TSeriesTable::btnEditClicked(QObject* button) {
  const int row = RowOfSender(button);
  viewport()->repaint();
  if (row < 0) return;
  MakeRowCurrent(row);
  viewport()->repaint();

  QTableWidgetItem* cells[5] = {item(row, ColDescription), item(row, ColComment), item(row, ColModality),
                                item(row, ColBodyPart), item(row, ColProtocol)};
  const QString studyKey = item(row, ColStudyKey) ? item(row, ColStudyKey)->text() : QString();
  const QString seriesKey = SeriesKeyOfRow(row);

  QDialog dialog;
  Ui_seriesSettingsDlg form;
  form.setupUi(&dialog);
  QLineEdit* edits[5] = {form.descriptionTxt, form.commentTxt, form.modalityTxt, form.bpExamTxt, form.protocolTxt};
  for (int i = 0; i < 5; ++i) edits[i]->setText(cells[i] ? cells[i]->text() : QString());

  if (dialog.exec() == QDialog::Accepted) {
    QStringList values;
    for (QLineEdit* edit : edits) values << edit->text();
    // The cells were taken before any text changes: with sorting on, a new text moves its row.
    for (int i = 0; i < 5; ++i) {
      if (cells[i]) cells[i]->setText(values[i]);
    }
    bool saved = false;
    if (xmlDatabase) {
      TXmlRow element = xmlDatabase->FindSeriesRow(studyKey, seriesKey);
      if (!element.isNull()) {
        element.setAttribute("series_description", values[0]);
        element.setAttribute("series_comment", values[1]);
        element.setAttribute("series_modality", values[2]);
        element.setAttribute("body_part_examined", values[3]);
        element.setAttribute("protocol_name", values[4]);
        xmlDatabase->SetSeriesValue(studyKey, seriesKey, element);
        saved = xmlDatabase->Save(databaseFolder);
      }
    }
    const bool written = WriteSeriesChanges(studyKey, seriesKey, values);
    if (!saved || !written) {
      GlobalLog("TSeriesTable: series edit not stored for " + studyKey + " " + seriesKey);
      vl::ShowMessage({vl::MessageKind::Warning, this, "KelmoOpen",
                           tr("The changes of the series could not be stored completely:\n%1%2")
                               .arg(saved ? QString() : tr("the study database was not written\n"),
                                    written ? QString() : tr("changesSeries.ini was not written\n"))});
    }
  }
  emit selected(studyKey, seriesKey);
}

bool TSeriesTable::WriteSeriesChanges(const QString& studyKey, const QString& seriesKey,
                                      const QStringList& values) const {
  if (!IsFolderName(studyKey) || !IsFolderName(seriesKey)) return false;
  QString path = databaseFolder + "/Storage/" + studyKey + "/" + seriesKey + "/changesSeries.ini";
  while (path.contains("//")) path.replace("//", "/");
  // The settings class would make missing folders; an edit belongs to a series that is there.
  if (!QFileInfo(path).dir().exists()) return false;
  QSettings changes(path, QSettings::IniFormat);
  changes.setIniCodec("UTF-8");  // other INI readers see the same text (see EditFiles.h)
  changes.setValue("series_description", values[0]);
  changes.setValue("series_comment", values[1]);
  changes.setValue("series_modality", values[2]);
  changes.setValue("body_part_examined", values[3]);
  changes.setValue("protocol_name", values[4]);
  changes.sync();
  return changes.status() == QSettings::NoError;
}
