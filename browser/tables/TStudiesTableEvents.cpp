// The studies table's answers to the user: presses, the context menu, opening a study, keys and
// the type-ahead search.

#include "KelmoOpen.h"
#include "MessageSink.h"
#include "MyItemDelegate.h"
#include "TLoader.h"
#include "TStudiesTable.h"
#include "TTableWidgetItemNumber.h"
#include "TXmlDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

namespace {

// Restores the cursor however the press handling ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Override cursors form a stack, so each set needs exactly one restore. A copy would restore a
  // second time and pop a cursor that someone else had set.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void TStudiesTable::mousePressEvent(QMouseEvent* event) {
  if (busy || rowCount() == 0) return;
  // The base class handles the press first because it moves the current cell and the selection,
  // which everything below reads.
  QTableWidget::mousePressEvent(event);
  const int row = currentRow();
  // With no current row, currentRow() is -1 and item() gives null, so the press ends here.
  if (!item(row, ColStudyKey)) return;
  const QString key = StudyKeyOfRow(row);
  const QTableWidgetItem* name = item(row, ColPatientName);
  emit patientInfo(name ? name->text() : QString());
  // The patient name has gone out before this test, so the patient panel is brought up to date
  // even when the study is already the one shown.
  if (CurrentStudyKey && key == CurrentStudyKey()) return;

  WaitCursor wait;
  SelectStudy(key);
  if (event->button() == Qt::RightButton) {
    // An empty selection counts as single too. Editing is hidden for several rows because
    // editSelected works on the current row alone.
    const bool single = selectionModel()->selectedRows().size() <= 1;
    editAction->setVisible(single && !importPreview);
    deleteAction->setText(single ? QCoreApplication::translate("QObject", "Delete selected study")
                                 : QCoreApplication::translate("QObject", "Delete selected studies"));
    contextMenu->exec(event->globalPos());
  }
}

void TStudiesTable::rightMenuSelected(QAction* act) {
  if (act == editAction) {
    editSelected();
    return;
  }
  if (act != deleteAction) return;
  QStringList keys;
  const auto cells = selectedItems();
  // selectedItems() lists cells, not rows, so a selected row turns up once per filled cell. The
  // contains() test reduces this to one key per study: three selected rows give three keys.
  for (const QTableWidgetItem* cell : cells) {
    const QString key = StudyKeyOfRow(cell->row());
    if (!key.isEmpty() && !keys.contains(key)) keys << key;
  }
  // With no key or one key the current row decides, and `false` leaves the confirmation to the
  // receiver.
  if (keys.size() <= 1) {
    if (item(currentRow(), ColStudyKey)) emit deleteSignal(StudyKeyOfRow(currentRow()), false);
    return;
  }
  vl::MessageRequest question;
  question.kind = vl::MessageKind::Question;
  question.title = tr("Delete studies?");
  question.text = tr("Delete ") + QString::number(keys.size()) + tr(" studies?");
  question.buttons = QMessageBox::Yes | QMessageBox::Cancel;
  const int answer = vl::ShowMessage(question);
  if (answer != QMessageBox::Yes && answer != QMessageBox::Ok) return;
  // The question was answered for the whole set, so `true` tells the receiver not to ask again.
  // The loop runs over collected keys rather than rows, so it does not matter if a receiver
  // removes or moves rows in between.
  for (const QString& key : keys) emit deleteSignal(key, true);
}

void TStudiesTable::mouseDoubleClickEvent(QMouseEvent*) {
  if (listMode == 2) {
    emit startServerCopy();
    return;
  }
  // Never passed on: a double-click opens the study and never starts editing a cell.
  OpenCurrentStudy();
}

// Picks the series from what the series table shows now, so that table must already hold the
// current row's study. The chosen series then goes either to callSubSeries or straight to the
// loader, depending on the settings.
void TStudiesTable::OpenCurrentStudy() {
  if (rowCount() == 0 || importPreview) return;
  QTableWidget* series = seriesTable_.data();
  if (!series || series->rowCount() == 0 || !item(currentRow(), ColStudyKey)) return;
  int best = 0;
  long long most = 0;
  for (int r = 0; r < series->rowCount(); ++r) {
    const QTableWidgetItem* count = series->item(r, SeriesImagesColumn);
    const long long images = count ? TTableWidgetItemNumber::ValueOf(count->text()) : 0;
    // The strict comparison keeps the first of equal counts: 20, 45, 45 picks row 1. If no row has
    // a count above zero, row 0 stays chosen.
    if (images > most) {
      most = images;
      best = r;
    }
  }
  const QTableWidgetItem* seriesCell = series->item(best, SeriesKeyColumn);
  const QString seriesKey = seriesCell ? seriesCell->text() : QString();
  const QString studyKey = StudyKeyOfRow(currentRow());
  TLoader* target = loader;
  if (!target) {
    if (auto* browser = qobject_cast<KelmoOpen*>(window())) target = browser->Loader();
  }
  const QString projects = DatabaseFolder() + "/Storage/" + studyKey + "/Projects/";
  // A missing setting reads as 0 and takes the direct path below. The loader's paths are set
  // before the signal, so a directly connected slot finds them in place.
  if (QSettings(SettingsPath(), QSettings::IniFormat).value("AlwaysFindSubseries").toInt() == 1) {
    if (target) {
      target->projectPath.clear();
      target->targetFolder = projects;
    }
    emit callSubSeries(studyKey, seriesKey);
    return;
  }
  if (!target || !database) return;
  QStringList files;
  database->ListImageFiles(studyKey, seriesKey, files, QString());
  // The loader object is reused between openings, so the list is emptied first; otherwise files of
  // the study opened before would be loaded along with these.
  target->fileList.clear();
  const QString folder = DatabaseFolder() + "/Storage/" + studyKey + "/" + seriesKey + "/";
  for (const QString& file : files) target->fileList << folder + file;
  target->projectPath.clear();
  target->targetFolder = projects;
  target->mode = 1;
  if (RunLoader) RunLoader(*target);
}

void TStudiesTable::keyPressEvent(QKeyEvent* event) {
  if (rowCount() == 0) return;
  switch (event->key()) {
    case Qt::Key_Delete:
      if (item(currentRow(), ColStudyKey)) emit deleteSignal(StudyKeyOfRow(currentRow()), false);
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      QTableWidget::keyPressEvent(event);
      // Sent after the base class has moved the current cell, so the key is that of the row
      // arrived at.
      if (item(currentRow(), ColStudyKey)) emit selected(StudyKeyOfRow(currentRow()));
      break;
    case Qt::Key_Escape: {
      searchString.clear();
      TLoader* target = loader;
      if (!target) {
        if (auto* browser = qobject_cast<KelmoOpen*>(window())) target = browser->Loader();
      }
      if (target) target->abortRequested = 1;
      break;
    }
    case Qt::Key_Backspace:
      if (searchString.size() <= 1) {
        searchString.clear();
      } else {
        searchString.chop(1);
      }
      break;
    case Qt::Key_Return:
      // While search text is pending Return opens nothing; Escape or Backspace has to empty the
      // text first.
      if (searchString.isEmpty()) OpenCurrentStudy();
      break;
    // Pressing a modifier alone must not reach the default branch, which would run the search
    // again with unchanged text.
    case Qt::Key_Shift:
    case Qt::Key_Control:
      break;
    default:
      searchString += event->text();
      // Withdraws the preview of an earlier match. If the longer text finds nothing, a timer still
      // running from the previous letter then announces nothing.
      previewPending = false;
      searchInTable(searchString, -1, false, 0, true);
      break;
  }
  emit searchSignal(searchString);
}

QTableWidgetItem* TStudiesTable::searchInTable(const QString& string, int column, bool startsWith, int startRow,
                                               bool forward) {
  const int rows = rowCount();
  // A start row of -1 continues from the neighbour of the current row. The result is clamped
  // rather than wrapped: with 10 rows and row 9 current, a forward search starts at 10, becomes 9
  // and looks at the last row again.
  if (startRow == -1) startRow = forward ? currentRow() + 1 : currentRow() - 1;
  if (startRow > rows - 1) startRow = rows - 1;
  if (startRow < 1) startRow = 0;
  if (column == -1) column = currentColumn();

  // Marks from the last search may sit in any row, so every cell is reset. This comes before the
  // test for empty text, so searching for an empty string serves to clear the marks.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      if (QTableWidgetItem* cell = item(r, c)) {
        cell->setData(MyItemDelegate::SearchStateRole, MyItemDelegate::SearchCleared);
        cell->setData(MyItemDelegate::SearchTextRole, QString());
      }
    }
  }
  if (string.isEmpty() || string == " " || column < 0) return nullptr;

  for (int r = startRow; forward ? r < rows : r >= 0; r += forward ? 1 : -1) {
    QTableWidgetItem* cell = item(r, column);
    if (!cell) continue;
    const QString text = cell->text();
    const bool match = startsWith ? text.startsWith(string, Qt::CaseInsensitive)
                                  : text.contains(string, Qt::CaseInsensitive);
    if (!match) continue;
    setCurrentCell(r, ColPatientName, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The whole row is marked, including cells that do not contain the text; the search text is
    // stored along with the state in each cell.
    for (int c = 0; c < columnCount(); ++c) {
      if (QTableWidgetItem* other = item(r, c)) {
        other->setData(MyItemDelegate::SearchStateRole, MyItemDelegate::SearchMatched);
        other->setData(MyItemDelegate::SearchTextRole, string);
      }
    }
    previewPending = true;
    // The study is announced 800 ms after the match rather than at once, so typing is not held up
    // by the receivers' work on every letter. Naming `this` as context drops the call if the table
    // is destroyed first.
    QTimer::singleShot(800, this, &TStudiesTable::updateSearchPreview);
    return cell;
  }
  return nullptr;
}

void TStudiesTable::updateSearchPreview() {
  // Uses the row that is current when the timer fires, which may differ from the one matched if
  // the user has moved on.
  if (previewPending && item(currentRow(), ColStudyKey)) emit selected(StudyKeyOfRow(currentRow()));
}
