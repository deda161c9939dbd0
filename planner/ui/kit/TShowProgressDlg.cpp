#include "TShowProgressDlg.h"

#include "TSimpleLogger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// A busy machine can take a while to start a process; a missing program fails at once.
constexpr int kStartWaitMs = 30000;

const QColor kOutputColor(Qt::white);
// Standard error stands apart from the normal output without shouting.
const QColor kErrorColor(0xff, 0x80, 0x80);

QString Tr(const char* text) { return QCoreApplication::translate("TShowProgressDlg", text); }

}  // namespace

TShowProgressDlg::TShowProgressDlg(const QString& program, const QStringList& arguments, QWidget* parent)
    : QDialog(parent), program(program), arguments(arguments) {
  process = new QProcess(this);
  output = new QTextEdit(this);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(output);
  setFixedSize(700, 200);

  output->setStyleSheet("QTextEdit { background-color: black; color: white; }");
  output->setTextColor(kOutputColor);
  QFont font = QApplication::font();
  const int points = static_cast<int>(font.pointSizeF() * 0.8);
  if (points > 0) font.setPointSize(points);  // a font sized in pixels keeps its size
  output->setFont(font);
  setWindowModality(Qt::WindowModal);
}

TShowProgressDlg::~TShowProgressDlg() {
  // The process would outlive its pipes otherwise; Qt only warns about a running child.
  if (process->state() != QProcess::NotRunning) {
    process->disconnect(this);
    process->kill();
    process->waitForFinished(3000);
  }
}

bool TShowProgressDlg::IsRunning() const { return process->state() != QProcess::NotRunning; }

bool TShowProgressDlg::startProcess(bool /*endIt*/) {
  if (IsRunning()) return false;
  failure.clear();
  errorOutput.clear();
  process->disconnect(this);
  connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
          &TShowProgressDlg::endedProcess);
  connect(process, &QProcess::readyReadStandardOutput, this, &TShowProgressDlg::readProcess);
  connect(process, &QProcess::readyReadStandardError, this, &TShowProgressDlg::readErrors);

  GlobalLog("Run: " + program + " " + arguments.join(' '));
  process->start(program, arguments, QIODevice::ReadWrite);
  if (!process->waitForStarted(kStartWaitMs)) {
    Fail(Tr("The program \"%1\" could not be started: %2").arg(program, process->errorString()));
    return false;
  }
  // Nobody answers a question the program might ask: it reads the end of its input instead of
  // waiting for ever.
  process->closeWriteChannel();
  output->setTextColor(kOutputColor);
  output->setReadOnly(true);
  return true;
}

void TShowProgressDlg::readProcess() { AppendChunk(process->readAllStandardOutput(), kOutputColor); }

void TShowProgressDlg::readErrors() {
  const QByteArray bytes = process->readAllStandardError();
  errorOutput += QString::fromUtf8(bytes);
  AppendChunk(bytes, kErrorColor);
}

void TShowProgressDlg::endedProcess(int exitCode, QProcess::ExitStatus status) {
  // What the program wrote last may still wait in the pipes.
  if (process->bytesAvailable() > 0) readProcess();
  readErrors();
  if (status == QProcess::NormalExit && exitCode == 0) {
    emit finishedImport();
    accept();
    return;
  }
  Fail(status == QProcess::NormalExit ? Tr("The program \"%1\" failed with exit code %2.").arg(program).arg(exitCode)
                                      : Tr("The program \"%1\" stopped unexpectedly.").arg(program));
}

void TShowProgressDlg::AppendChunk(const QByteArray& bytes, const QColor& color) {
  QByteArray text = bytes;
  const int nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  if (text.isEmpty()) return;
  // append() opens a paragraph of its own, so the chunk's own final line break would add an
  // empty one.  Only a line break goes: a chunk cut in the middle of a line keeps every letter.
  if (text.size() > 1 && text.endsWith('\n')) {
    text.chop(1);
    if (text.endsWith('\r')) text.chop(1);
  }
  output->setTextColor(color);
  output->append(QString::fromUtf8(text));
  output->setTextColor(kOutputColor);
  output->verticalScrollBar()->setValue(output->verticalScrollBar()->maximum());
  output->repaint();
  // The program is still running: show its words now, not when it has finished.
  QCoreApplication::processEvents();
}

void TShowProgressDlg::Fail(const QString& reason) {
  failure = reason;
  const QString errors = errorOutput.trimmed();
  if (!errors.isEmpty()) failure += "\n" + errors;
  GlobalLog("Run failed: " + failure);
  output->setTextColor(kErrorColor);
  output->append(reason);
  output->setTextColor(kOutputColor);
  output->setReadOnly(true);
  emit processFailed(failure);
}
