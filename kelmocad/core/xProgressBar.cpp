/*
 * Runs a job on Qt's global thread pool and keeps a frameless dialog open until it ends. The first
 * show starts the job; its percent signals come back queued to the GUI thread, and the watcher's
 * finished signal leads to OnFinished, which logs a failure and accepts the dialog. The running
 * flag decides whether closing or rejecting asks for a cancel or really ends the dialog. The
 * failure text crosses threads without a lock, because it is read after the future has finished.
 */
#include "xProgressBar.h"

#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xProgress.h"

#include "TSimpleLogger.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

QString Rgb(const std::uint8_t rgb[3]) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
}

QString StyleSheet() {
  std::uint8_t bar[3] = {41, 110, 179};
  std::uint8_t text[3] = {255, 255, 255};
  if (const xCADDefaults* defaults = GetCADDefaults()) {
    defaults->GetProgressColor(bar);
    defaults->GetProgressTextColor(text);
  }
  const QString a = Rgb(bar);
  const QString b = Rgb(text);
  return "QProgressBar{ color: rgb(255, 255, 255); border: 1px solid rgb(255, 255, 255); border-radius: 0px; "
         "text-align: center; background-color: " +
         a +
         "; }QProgressBar::chunk { background: qlineargradient(x1 : 0, y1 : 0.5, x2 : 1, y2 : 0.5, stop : 0 "
         "rgb(255, 255, 255), stop : 1 rgb(255, 255, 255));}QDialog{background-color: " +
         a + "; color: rgb(255, 255, 255); border: none; }QLabel{color: " + b + "; }";
}

}  // namespace

// Inside the body, job names the parameter, which has already been moved from; the job itself is
// this->job. The cancelled pointer may be null, otherwise it must stay valid as long as the dialog
// can be cancelled.
xProgressBar::xProgressBar(std::unique_ptr<xProgress> job, bool* cancelled, const QString& text, bool showCancel,
                           bool busy, QWidget* parent)
    : QDialog(parent), job(std::move(job)), cancelled(cancelled) {
  setObjectName(QStringLiteral("ProgressBar"));
  setWindowTitle(tr("Form"));
  resize(361, 87);
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  label = new QLabel(tr("TextLabel"), this);
  label->setObjectName(QStringLiteral("lblLabel"));
  verticalLayout->addWidget(label);
  bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("pbarProgress"));
  verticalLayout->addWidget(bar);
  auto* gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
  cancelButton = new QPushButton(tr("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("pbCancel"));
  gridLayout->addWidget(cancelButton, 0, 1);
  verticalLayout->addLayout(gridLayout);

  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  if (!showCancel) cancelButton->hide();
  if (parent) setWindowTitle(parent->windowTitle());
  bar->setMinimum(0);
  bar->setMaximum(busy ? 0 : 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  label->setText(text);
  if (this->cancelled) *this->cancelled = false;
  setStyleSheet(StyleSheet());
}

xProgressBar::~xProgressBar() {
  // The dialog ends only once the job has finished; should it be deleted early all the same, the
  // job must not outlive its run.
  watcher.waitForFinished();
}

void xProgressBar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started || !job) return;
  started = true;
  running = true;
  // Connected before setFuture, so that the end of a very short job is not missed.
  connect(&watcher, &QFutureWatcher<void>::finished, this, &xProgressBar::OnFinished);
  // Passing this as the context is what moves the lambda to the GUI thread. A busy bar keeps its
  // maximum of 0, and percentages are dropped for it.
  connect(job.get(), &xProgress::NotifyProgressUpdate, this, [this](int percent) {
    if (bar->maximum() > 0) bar->setValue(percent);
  });
  connect(cancelButton, &QPushButton::released, this, &xProgressBar::RequestCancel);
  xProgress* work = job.get();
  watcher.setFuture(QtConcurrent::run([this, work] {
    try {
      work->Run();
    } catch (const std::exception& e) {
      failure = e.what();
      // OnFinished takes an empty failure for success, so an exception with an empty message needs
      // some text.
      if (failure.empty()) failure = "exception";
    } catch (...) {
      failure = "unknown exception";
    }
  }));
}

void xProgressBar::OnFinished() {
  running = false;
  if (!failure.empty()) {
    failed = true;
    const std::string line = "The job \"" + label->text().toStdString() + "\" failed: " + failure;
    GlobalLog(QString::fromStdString(line));
    if (xCADLog* log = GetCADLog()) log->Write(line);
  }
  // The result is Accepted after a failure or a cancel too; callers tell these apart by Failed()
  // and the cancelled flag.
  accept();
}

void xProgressBar::RequestCancel() {
  // This can run several times during one job, so Abort has to bear repeated calls. A click
  // between the return of Run and OnFinished still sets the flag, although the work is complete.
  if (cancelled) *cancelled = true;
  if (job) job->Abort();
}

void xProgressBar::closeEvent(QCloseEvent* event) {
  if (!running) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  RequestCancel();
}

void xProgressBar::reject() {
  if (running) {
    RequestCancel();
    return;
  }
  QDialog::reject();
}
