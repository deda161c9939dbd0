// The browser's DICOM archive entries: the server list of Dicom.set, the study query, the switch
// back to the local database and the retrieve of an archive study through the import wizard.
//
// The network tools run with argument lists; their answers stay in private temporary folders
// (removed on every way out) until the browser has read them.  A retrieve whose move did not end
// with every image delivered is reported with its counts before anything is imported.

#include "ArchiveTools.h"
#include "BusyCursor.h"
#include "DicomNodeSettings.h"
#include "ErrorReporting.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "TDicomToolbar.h"
#include "TImportWizard.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

void ShowWarning(QWidget* parent, const QString& title, const QString& text) {
  vl::ShowMessage({vl::MessageKind::Warning, parent, title, text, 0, 0});
}

// Waits until something accepts connections on the loopback port, at most `ms`.
void WaitForListener(const QString& port, int ms) {
  // A refused connection fails at once, so the short sleep keeps the loop from spinning. The
  // deadline is tested only between attempts, so the wait can run over `ms` by about one attempt
  // (100 ms) and one sleep (20 ms). The caller is not told whether a listener answered and goes on
  // either way.
  const QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(port.trimmed().toUInt()));
    if (probe.waitForConnected(100)) {
      probe.abort();
      return;
    }
    QThread::msleep(20);
  }
}

// Every received file's dots become underscores ("MR.1.2.3" -> "MR_1_2_3"); the count of files.
int RenameReceivedFiles(const QString& folder) {
  const QDir dir(folder);
  int count = 0;
  // The list is taken once before the loop, so renamed files do not come up a second time.
  // Counting happens before the rename and therefore includes files whose name has no dot.
  // QFile::rename does not overwrite: with "a.b" and "a_b" both present, "a.b" keeps its name and
  // both are counted.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
    ++count;
    QString name = entry.fileName();
    name.replace('.', '_');
    if (name != entry.fileName()) QFile::rename(entry.absoluteFilePath(), dir.filePath(name));
  }
  return count;
}

}  // namespace

void KelmoOpen::localDBPressed() {
  if (!studiesTable) return;
  // listMode 1 stands for the local database and 2 for an archive answer; twCellDoubleClicked and
  // finishServerCopy decide by it.
  studiesTable->listMode = 1;
  if (seriesTable) seriesTable->listMode = 1;
  studiesTable->FillFromDatabase();
  studiesTable->SelectStudyRow(0);
  // With an empty study table there is no first cell, and currentStudyUid and the series table
  // stay as they were.
  const QTableWidgetItem* first = studiesTable->item(0, 0);
  if (!first) return;
  currentStudyUid = first->text();
  if (seriesTable) seriesTable->FillFromDatabase(currentStudyUid);
}

// The member lists are emptied before the file is read, so after a failed read ArchiveAssociation
// finds no address for whatever the chooser still shows and refuses it.
void KelmoOpen::dicServerPressed() {
  serverAddresses.clear();
  serverPorts.clear();
  DicomNodeSettings settings;
  if (!settings.Read(ApplicationFolder() + "/Dicom.set")) return;
  // These two lists run parallel to the chooser's entries: ArchiveAssociation uses the chooser's
  // index in both, so the three must be refilled together and in the same order.
  serverAddresses = settings.serverAddresses;
  serverPorts = settings.serverPorts;
  if (!dicomToolbar) return;
  dicomToolbar->aeTitle = settings.aeTitle;
  dicomToolbar->receivePort = settings.receivePort;
  // The chooser lists the archive servers in the file's order: their AE titles.
  const QString chosen = dicomToolbar->serverChooser->currentText();
  dicomToolbar->serverChooser->clear();
  dicomToolbar->serverChooser->addItems(settings.serverAeTitles);
  // The earlier choice is found again by its text, because its position may have changed in the
  // file. If the title is gone, the selection that addItems made stays.
  const int again = settings.serverAeTitles.indexOf(chosen);
  if (again >= 0) dicomToolbar->serverChooser->setCurrentIndex(again);
}

// False has two meanings: with `problem` empty there is no toolbar or no usable server entry, with
// text in it CheckAssociation rejected the values. dcQueryPressed stays silent in the first case,
// while finishServerCopy puts in a message of its own. True also guarantees that dicomToolbar is
// not null.
bool KelmoOpen::ArchiveAssociation(vl::archive::Association& node, QString& problem) const {
  problem.clear();
  if (!dicomToolbar) return false;
  const QComboBox* chooser = dicomToolbar->serverChooser;
  const int index = chooser->currentIndex();
  // The file may hold fewer addresses or ports than titles. With three titles and two addresses,
  // choosing the third gives index 2, and 2 >= 2 ends here instead of reading past the list.
  if (chooser->count() == 0 || index < 0 || index >= serverAddresses.size() || index >= serverPorts.size())
    return false;
  node = {dicomToolbar->aeTitle, chooser->currentText(), serverAddresses.at(index), serverPorts.at(index)};
  problem = vl::archive::CheckAssociation(node);
  return problem.isEmpty();
}

// Turns one query into `textFile`. `arguments` is a callback because the XML path is known only
// once the temporary folder exists. True means that an XML answer was found and the text file
// opened for it, not that the tool ended with 0.
bool KelmoOpen::RunArchiveQuery(const std::function<QStringList(const QString& xmlFile)>& arguments,
                                const QString& textFile, vl::archive::QueryLevel level) {
  // An answer from an earlier query must not remain, or it could be taken for the result of this
  // one if a later step fails.
  QFile::remove(textFile);
  const QString tool = vl::archive::ToolPath(ProgramFolder(), QStringLiteral("findscu"));
  QTemporaryDir work;
  if (tool.isEmpty() || !work.isValid()) {
    GlobalLog("KelmoOpen::RunArchiveQuery: no query tool or no temporary folder");
    return false;
  }
  const QString xmlFile = work.filePath(QStringLiteral("answer.xml"));
  const vl::archive::ToolRun run =
      vl::archive::RunTool(tool, arguments(xmlFile), work.path(), archiveToolTimeoutMs, archiveToolTimeoutMs);
  // A bad exit code or a timeout is only logged. What decides is whether the tool started and left
  // an XML file, so an answer written before the failure is still converted.
  if (!run.started || run.exitCode != 0) {
    GlobalLog(QString("KelmoOpen::RunArchiveQuery: the query tool ended with %1%2")
                  .arg(run.exitCode)
                  .arg(run.timedOut ? " (timed out)" : ""));
  }
  QFile xml(xmlFile);
  if (!run.started || !xml.open(QIODevice::ReadOnly)) return false;
  QFile text(textFile);
  if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Leaving the function closes `text`, so the lines are on file before the caller goes on.
  text.write(vl::archive::QueryXmlToText(xml.readAll(), level).toUtf8());
  return true;
}

void KelmoOpen::dcQueryPressed() {
  vl::archive::Association node;
  QString problem;
  if (!ArchiveAssociation(node, problem)) {
    if (!problem.isEmpty()) ShowWarning(this, tr("Information"), problem);
    return;
  }
  // The toolbar needs no null check here, since ArchiveAssociation returns false without one.
  const QString patientId = dicomToolbar->patientIdEdit->text();
  const QString patientName = dicomToolbar->patientNameEdit->text();
  if (!vl::archive::IsValidFilter(patientId) || !vl::archive::IsValidFilter(patientName)) {
    ShowWarning(this, tr("Information"), tr("The patient ID and name may not hold control characters."));
    return;
  }
  BusyCursor wait;
  const QString textFile = ApplicationFolder() + "/qstudy.txt";
  const bool answered = RunArchiveQuery(
      [&](const QString& xml) { return vl::archive::StudyQueryArguments(patientId, patientName, node, xml); },
      textFile, vl::archive::QueryLevel::Study);
  // Both tables change to archive mode even when the query failed, so the emptied list is not
  // treated as local studies.
  if (studiesTable) studiesTable->listMode = 2;
  if (seriesTable) seriesTable->listMode = 2;
  if (answered) {
    Loader()->ParseStudyQuery();
  } else {
    // Rows of an earlier list are removed so that they cannot be mistaken for this archive's
    // answer.
    if (studiesTable) {
      studiesTable->clearContents();
      studiesTable->setRowCount(0);
    }
    ShowWarning(this, tr("Information"), tr("Error connecting to the server"));
  }
}

void KelmoOpen::twCellDoubleClicked(int, int) {
  // The mode may be set back only after this call, because finishServerCopy returns early unless
  // listMode is still 2.
  if (studiesTable && studiesTable->listMode == 2) finishServerCopy();
  if (studiesTable) studiesTable->listMode = 1;
}

// Retrieves the study of the current row in a fixed order: check the values, start the receiver,
// run the move, stop the receiver, judge the result, then analyse and import. The series selection
// is only a condition for starting; the move asks for the study by patient ID and study UID.
void KelmoOpen::finishServerCopy() {
  if (!seriesTable || seriesTable->selectedItems().isEmpty()) {
    ShowWarning(this, tr("Information"), tr("Please select a valid series."));
    return;
  }
  if (!studiesTable || studiesTable->listMode != 2) return;
  const int row = studiesTable->currentRow();
  // Without a current row or cell the pointers are null and the texts stay empty; they then go
  // through the same checks as filled ones.
  const QTableWidgetItem* uidCell = studiesTable->item(row, TStudiesTable::ColStudyKey);
  const QTableWidgetItem* idCell = studiesTable->item(row, TStudiesTable::ColPatientId);
  const QString studyUid = uidCell ? uidCell->text() : QString();
  const QString patientId = idCell ? idCell->text() : QString();

  retrieveAeTitle = dicomToolbar ? dicomToolbar->aeTitle : QString();
  retrievePort = dicomToolbar ? dicomToolbar->receivePort : QString();
  QFile::remove(ApplicationFolder() + "/store.txt");
  QFile::remove(ApplicationFolder() + "/store.bat");

  vl::archive::Association node;
  QString problem;
  if (!ArchiveAssociation(node, problem)) {
    ShowWarning(this, tr("Information"), problem.isEmpty() ? tr("No archive server is chosen.") : problem);
    return;
  }
  // `problem` is certainly empty here, because ArchiveAssociation returned true. The chain
  // therefore reports just the first bad value.
  if (!vl::archive::IsValidUid(studyUid)) problem = tr("The study UID is not valid: ") + studyUid;
  else if (!vl::archive::IsValidFilter(patientId)) problem = tr("The patient ID is not valid.");
  else if (!vl::archive::IsValidPort(retrievePort)) problem = tr("The receive port is not valid: ") + retrievePort;
  if (!problem.isEmpty()) {
    ShowWarning(this, tr("Information"), problem);
    return;
  }

  // A private folder for this retrieve: the received files in "store", the tools' reports beside.
  QTemporaryDir work;
  // `work` deletes its folder when the function returns, and the wizard's import folder lies in it
  // too. Nothing may use these files after that.
  const QString store = work.filePath(QStringLiteral("store"));
  if (!work.isValid() || !QDir().mkpath(store)) {
    CatchException(tr("store error:can not create folder:") + store);
    return;
  }
  BusyCursor wait;
  QProcess receiver;
  receiver.setWorkingDirectory(store);
  // Into a file: a pipe nobody reads would stall the receiver once full.
  receiver.setProcessChannelMode(QProcess::MergedChannels);
  receiver.setStandardOutputFile(work.filePath(QStringLiteral("storescp.txt")));
  const QString receiverTool = vl::archive::ToolPath(ProgramFolder(), QStringLiteral("storescp"));
  if (!receiverTool.isEmpty())
    receiver.start(receiverTool, vl::archive::StoreReceiverArguments(retrieveAeTitle, store, retrievePort));
  if (receiverTool.isEmpty() || !receiver.waitForStarted(archiveToolTimeoutMs)) {
    vl::ShowMessage({vl::MessageKind::Information, this, tr("Import failed"),
                     tr("Communication error... Import failed, unable to create process."), 0, 0});
  } else {
    // The archive delivers the images over a connection of its own to the receiver, so the port
    // should be listening before the move is requested.
    WaitForListener(retrievePort, 1500);
  }

  // If the tool is not found, `move` keeps its defaults. `started` is then false, and the branch
  // for an incomplete move below reports it.
  const QString moveTool = vl::archive::ToolPath(ProgramFolder(), QStringLiteral("movescu"));
  vl::archive::ToolRun move;
  if (!moveTool.isEmpty()) {
    // The limit bounds a stall: while files keep arriving the move goes on.
    move = vl::archive::RunTool(moveTool, vl::archive::MoveArguments(patientId, studyUid, node), work.path(),
                                archiveToolTimeoutMs, archiveToolTimeoutMs,
                                [&store] { return qint64(QDir(store).entryList(QDir::Files).size()); });
  }
  // The receiver is stopped only once the move is over, and its end is awaited so that it no
  // longer writes into the store while the files are renamed and counted.
  receiver.kill();
  receiver.waitForFinished(5000);

  // The move tool's report, kept in the data folder for support (an existing copy stays).
  const QString report = ApplicationFolder() + "/recieve.txt";
  if (!QFileInfo::exists(report)) {
    QFile out(report);
    if (out.open(QIODevice::WriteOnly)) out.write(move.output);
  }

  const int received = RenameReceivedFiles(store);
  const vl::archive::MoveReport moved = vl::archive::ReadMoveReport(move.output);
  GlobalLog(QString("KelmoOpen::finishServerCopy: %1 received, move %2, completed %3, failed %4, remaining %5")
                .arg(received)
                .arg(move.timedOut ? "timed out" : moved.status)
                .arg(moved.completed)
                .arg(moved.failed)
                .arg(moved.remaining));
  // The order of the reasons matters, as an earlier case usually meets the later conditions too: a
  // tool that never started has no final response either. The last case covers a final response
  // with a bad status or with failed or remaining images.
  if (!vl::archive::MoveComplete(move, moved)) {
    QString why;
    if (!move.started) why = tr("The move tool could not be started.");
    else if (move.timedOut) why = tr("The archive sent nothing for %1 s.").arg(archiveToolTimeoutMs / 1000);
    else if (!moved.finalResponse) why = tr("The archive gave no final answer.");
    else why = tr("The archive answered: ") + moved.status;
    const QString counts = tr("\nImages sent: %1, failed: %2, not sent: %3. Files received: %4.")
                               .arg(moved.completed)
                               .arg(moved.failed)
                               .arg(moved.remaining)
                               .arg(received);
    // With no file there is nothing to offer for import. With some, say 118 received and 2 failed,
    // the user decides below, and No is the default.
    if (received == 0) {
      ShowWarning(this, tr("Retrieve incomplete"), tr("The study was not retrieved. ") + why + counts);
      return;
    }
    const int answer = vl::ShowMessage({vl::MessageKind::Question, this, tr("Retrieve incomplete"),
                                        tr("The study was retrieved only in part. ") + why + counts +
                                            tr("\n\nImport the files received so far?"),
                                        int(QMessageBox::Yes | QMessageBox::No), int(QMessageBox::No)});
    if (answer != QMessageBox::Yes) return;
  } else if (received == 0) {
    // A move can succeed with nothing to send: zero completed, failed and remaining images still
    // count as complete.
    ShowWarning(this, tr("Information"), tr("The archive sent no images for this study."));
    return;
  }

  // The import road: analysis into the wizard's temporary store, the wizard, the import.
  TImportWizard wizard(this);
  // The folder must be set before ResetTempFolder and Load, which both work on it.
  wizard.tempFolder = work.filePath(QStringLiteral("import"));
  wizard.ResetTempFolder();
  TXmlDatabase database;
  database.Load(wizard.tempFolder);
  // The visibility is remembered so that the release matches the grab even if the window is hidden
  // or shown during the analysis.
  const bool grab = isVisible();
  if (grab) grabKeyboard();
  // Cleared right before the analysis, since a cancel left over from an earlier run would discard
  // this one.
  cancelRequested = false;
  AnalyseImportFolder(store, wizard.tempFolder, &database, false);
  if (grab) releaseKeyboard();
  if (cancelRequested) return;
  // A function set in `seams` takes the place of the wizard's own run. Either way 0 ends the
  // retrieve without an import, and the tables' modes are not touched here.
  const int accepted = seams.archiveWizardRun ? seams.archiveWizardRun(wizard, &database) : wizard.Run(&database);
  if (accepted == 0) return;
  // The tables show the local database from here on (the import refills them).
  studiesTable->listMode = 1;
  seriesTable->listMode = 1;
  ImportRetrievedFolder(wizard.tempFolder);
}
