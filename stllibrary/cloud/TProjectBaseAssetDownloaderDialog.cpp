/*
 * Carries transfer news from the client's worker thread to the widgets. The callbacks touch no
 * widget: they write into the shared state_ and emit signals, whose slots run on the GUI thread to
 * redraw the line, schedule a retry or close the dialog.
 */
#include "TProjectBaseAssetDownloaderDialog.h"

#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TProjectBaseAssetDownloaderDialog::TProjectBaseAssetDownloaderDialog(zqp::Client* client, AssetDownloadState* state,
                                                                     const QString& title, QWidget* parent)
    : QDialog(parent), client_(client), state_(state), title_(title) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("TProjectSTLDownloaderDialog"));
  resize(400, 87);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(6);
  layout->setContentsMargins(11, 11, 11, 11);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("label"));
  label_->setAlignment(Qt::AlignCenter);
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressBar_->setRange(0, 100);
  btnCancel_ = new QPushButton(QCoreApplication::translate("TProjectSTLDownloaderDialog", "Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(label_);
  layout->addWidget(progressBar_);
  layout->addWidget(btnCancel_);
  setWindowTitle(QCoreApplication::translate("TProjectSTLDownloaderDialog", "TProjectSTLDownloaderDialog"));

  // The state gets its client before the delegate is registered, because a callback may use the
  // state as soon as addDelegate has run.
  state_->SetClient(client_);
  if (client_) client_->addDelegate(&link_);
  connect(this, &TProjectBaseAssetDownloaderDialog::updateProgress, this, &TProjectBaseAssetDownloaderDialog::ShowProgress);
  connect(this, &TProjectBaseAssetDownloaderDialog::successfullyDownloadedAll, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(this, &TProjectBaseAssetDownloaderDialog::showError, this, [](const QString& text) { ShowErrorMessage(text); });
  // The signal brings the retry to the GUI thread, whose event loop the timer needs. With the
  // dialog as context, the pending call is dropped if the dialog is destroyed during the pause.
  connect(this, &TProjectBaseAssetDownloaderDialog::retryLater, this, [this] {
    QTimer::singleShot(retryPauseMs_, this, [this] { state_->StartNextDownload(); });
  });
  connect(this, &TProjectBaseAssetDownloaderDialog::gaveUp, this, &QDialog::reject);
}

TProjectBaseAssetDownloaderDialog::~TProjectBaseAssetDownloaderDialog() {
  // Waits for a running callback: none reaches the dialog after this.
  if (client_) client_->removeDelegate(&link_);
}

// Both accept() and reject() end here, so completion, Cancel and giving up all stop the state
// before the dialog closes.
void TProjectBaseAssetDownloaderDialog::done(int result) {
  state_->Stop();
  QDialog::done(result);
}

void TProjectBaseAssetDownloaderDialog::getAssetFileEvent(const zqp::ClientAssetFileEvent& event) {
  const zqp::ClientAssetFileEvent copy = event;
  switch (state_->HandleEvent(copy)) {
    case AssetDownloadState::Outcome::Retry:
      emit retryLater();
      break;
    case AssetDownloadState::Outcome::GiveUp:
      emit gaveUp();
      break;
    default:
      break;
  }
  // Checked after every finished transfer, whatever its outcome, since completion depends on the
  // names being present and not on which event came last.
  if (state_->AllPresent()) emit successfullyDownloadedAll();
}

// The outcome is ignored here: retrying and finishing are decided in getAssetFileEvent. The signal
// carries no data because ShowProgress fetches the state itself, so a late update still shows
// current figures.
void TProjectBaseAssetDownloaderDialog::getAssetFileProgressEvent(const zqp::ClientAssetFileEvent& event) {
  const zqp::ClientAssetFileEvent copy = event;
  state_->HandleEvent(copy);
  emit updateProgress();
}

// Percentage and rate are cut, not rounded: with one of three assets present, progress 0.427 and
// speed 153600 give "2/3", "42%" and "153 kb/s".
QString AssetDownloadProgressText(const QString& title, const AssetDownloadState::Snapshot& snapshot) {
  return title + QString::number(snapshot.downloadedCount + 1) + "/" + QString::number(snapshot.names.size()) + ": " +
         QString::fromStdString(snapshot.currentName) + " (" + QString::number(int(snapshot.progress * 100)) + "%, " +
         QString::number(int(snapshot.speed / 1000)) + " kb/s)";
}

void TProjectBaseAssetDownloaderDialog::ShowProgress() {
  // One snapshot feeds both label and bar, so they agree even while the worker thread changes the
  // state.
  const AssetDownloadState::Snapshot snapshot = state_->Take();
  label_->setText(AssetDownloadProgressText(title_, snapshot));
  progressBar_->setValue(int(snapshot.progress * 100));
}
