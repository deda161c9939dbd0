// TImplantReportAdvanced: page numbers, printing every page as one bitmap into a private
// temporary PDF, and moving that PDF where the user says.

#include "TImplantReportAdvanced.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PdfPageBox.h"
#include "TBitmap.h"
#include "TImplantReportItem.h"
#include "TImplantReportPage.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPainterAttempts = 10;

void ShowError(QWidget* parent, const QString& text) {
  vl::MessageRequest box;
  box.kind = vl::MessageKind::Critical;
  box.parent = parent;
  box.title = TImplantReportAdvanced::tr("Implant Report Error");
  box.text = text;
  box.buttons = QMessageBox::Ok;
  vl::ShowMessage(box);
}

}  // namespace

// Has to run after the last page was added, since the total is part of every number: three pages
// give "Page 1/3" to "Page 3/3". A page without an item of type 12 is left as it is.
void TImplantReportAdvanced::SetPageNumbers() {
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    if (TImplantReportItem* item = pages[static_cast<size_t>(i)]->FindItem(12))
      item->SetText(tr("Page ") + QString::number(i + 1) + "/" + QString::number(count));
  }
}

// Draws the page's items onto its own bitmap, which PrintToPDF then copies to the printer. An
// index outside the list does nothing.
void TImplantReportAdvanced::RenderPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  TImplantReportPage* page = pages[static_cast<size_t>(index)].get();
  // The printer's set-up, which must not change while it is being painted on.
  page->SetDpi(kDpi);
  page->SetPageSizeMm(kPaperWidthMm, kPaperHeightMm);
  page->DrawItems();
}

// Copies the printed PDF into the target's folder and renames the copy over the target. On failure
// it returns false with the system's message in error, and the target has not been replaced.
bool TImplantReportAdvanced::ReplaceTarget(const QString& printed, const QString& target, QString& error) {
  QFile source(printed);
  if (!source.open(QIODevice::ReadOnly)) {
    error = source.errorString();
    return false;
  }
  const QFileInfo info(target);
  // Written beside the target and renamed over it: the old file stays whole until the new one
  // is complete, and its permissions are never touched.
  QTemporaryFile copy(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!copy.open()) {
    error = copy.errorString();
    return false;
  }
  char buffer[1 << 16];
  // Copies in blocks of 64 KiB. A read of 0 is the end of the file, a negative one an error, and a
  // short write counts as a failure too.
  for (;;) {
    const qint64 n = source.read(buffer, sizeof buffer);
    if (n < 0) {
      error = source.errorString();
      return false;
    }
    if (n == 0) break;
    if (copy.write(buffer, n) != n) {
      error = copy.errorString();
      return false;
    }
  }
  // Bytes may still sit in Qt's buffer after the last write. Flushing here reports a full disk
  // while the old target is still in place.
  if (!copy.flush()) {
    error = copy.errorString();
    return false;
  }
  copy.close();
  // std::rename replaces an existing file on POSIX systems, while QFile::rename refuses to. Both
  // names are in one folder, so the move does not cross file systems.
  if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // Automatic removal stays on until the rename has worked, so each earlier return deletes the
  // partial copy.
  copy.setAutoRemove(false);
  return true;
}

// Renders the whole report into a temporary file first and asks for a name afterwards. A target
// that can't be written therefore costs another question, not another rendering. The temporary
// file is deleted when the function returns.
TImplantReportAdvanced::Outcome TImplantReportAdvanced::PrintToPDF() {
  SetPageNumbers();
  QTemporaryFile printed(QDir::tempPath() + QStringLiteral("/implantReport-XXXXXX.pdf"));
  if (!printed.open()) {
    ShowError(parentWidget, tr("Print to file failed. Please retry!"));
    return Outcome::Failed;
  }
  SetupPrinter();
  printer->setOutputFileName(printed.fileName());

  QPainter painter;
  bool open = false;
  // Waits a second before each retry but not before the first try, so a printer that never opens
  // blocks the calling thread for about nine seconds.
  for (int attempt = 0; attempt < kPainterAttempts && !open; ++attempt) {
    if (attempt > 0) QThread::msleep(1000);
    open = painter.begin(printer.get());
  }
  if (!open) {
    ShowError(parentWidget, tr("Print to file failed. Please retry!"));
    return Outcome::Failed;
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    RenderPage(static_cast<int>(i));
    TImplantReportPage* page = pages[i].get();
    if (page->Canvas()) painter.drawPixmap(0, 0, *page->Canvas());
    // One page bitmap at a time.
    page->ReleaseSurface();
    // Called between pages only; a call after the last one would add an empty page.
    if (i + 1 < pages.size()) printer->newPage();
  }
  // Ending the painter completes the PDF, so it must come before SetExactPageBox, which works on
  // the finished file.
  const bool printedWell = painter.end();
  printer->setOutputFileName(QString());
  // The page box to the exact A4 size (Qt 5 writes it in whole points).
  if (!printedWell || vl::SetExactPageBox(printed.fileName(), QSizeF(kPaperWidthMm, kPaperHeightMm)) < 0) {
    ShowError(parentWidget, tr("Print to file failed. Please retry!"));
    return Outcome::Failed;
  }
  Progress(100);
  if (closeDialogHook) closeDialogHook();
  RestoreCursorOnce();

  // Asks again after each failed copy and ends with Saved or Cancelled. outputFileName is cleared
  // on each round and is set only once the file is in place.
  for (;;) {
    outputFileName.clear();
    const QString folder = ReadSettingString(QStringLiteral("MainSettings"), QStringLiteral("VL_FOLDER"),
                                             QDir::homePath() + QStringLiteral("/Desktop"));
    const QString caption = tr("Implant Report");
    const QString filter = tr("PDF files (*.pdf)");
    // A chooser that has been set replaces the Qt file dialog and receives the same arguments.
    const PdfFileAsk& ask = PdfFileChooser();
    const QString chosen = ask ? ask(parentWidget, caption, folder, filter)
                               : QFileDialog::getSaveFileName(parentWidget, caption, folder, filter);
    // Cancel: the temporary PDF goes with this function, nothing else was written.
    if (chosen.isEmpty()) return Outcome::Cancelled;
    WriteSettingString(QStringLiteral("ImplantReport"), QStringLiteral("LastDirectory"),
                       QFileInfo(chosen).absolutePath());
    QString error;
    if (ReplaceTarget(printed.fileName(), chosen, error)) {
      outputFileName = chosen;
      return Outcome::Saved;
    }
    ShowError(parentWidget,
              tr("File can not be overwritten! Please select another file! Reported error: ") + error);
  }
}
