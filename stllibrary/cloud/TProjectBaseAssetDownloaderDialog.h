#pragma once
// TProjectBaseAssetDownloaderDialog: downloads a list of cloud assets of one pool, one after
// another, showing which asset is being fetched, its percentage and its rate
// ("Downloading STL library 2/3: Alpha (42%, 153 kb/s)").  The caller fills the state's names,
// runs AssetDownloadState::StartNextDownload and, when something is missing, exec(); the dialog
// then drives the remaining downloads from the client's callbacks and accepts once every name is
// in the client's asset cache.  A failing asset is tried again after a pause, twice at most; then
// the dialog ends rejected.  Cancel leaves the running transfer to finish (the background
// handler unpacks it) but requests nothing more.
//
// Registered with the client for its whole life through a small member delegate, never the dialog
// itself: the worker thread may call in while a subclass is still being built or already torn
// down, when the dialog's own virtual table is in flux.  removeDelegate waits for a running
// callback, so no callback reaches a destroyed dialog.  The subclasses fix the pool and the texts.

#include "AssetDownloadState.h"
#include "zqpClient.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class TProjectBaseAssetDownloaderDialog : public QDialog {
  Q_OBJECT
 public:
  TProjectBaseAssetDownloaderDialog(zqp::Client* client, AssetDownloadState* state, const QString& title,
                                    QWidget* parent);
  ~TProjectBaseAssetDownloaderDialog() override;

  zqp::Client* Client() const { return client_; }
  AssetDownloadState& State() { return *state_; }
  QLabel* Label() const { return label_; }
  QProgressBar* ProgressBar() const { return progressBar_; }
  QPushButton* CancelButton() const { return btnCancel_; }
  // The pause before a failed asset is requested again; two seconds unless a test shortens it.
  void SetRetryPause(int milliseconds) { retryPauseMs_ = milliseconds; }

  // The client's transfer callbacks, on the client's worker thread.
  void getAssetFileEvent(const zqp::ClientAssetFileEvent& event);
  void getAssetFileProgressEvent(const zqp::ClientAssetFileEvent& event);
  void done(int result) override;

  // The progress line of the state as it stands.
  void ShowProgress();

 signals:
  void successfullyDownloadedAll();
  void updateProgress();
  void showError(QString errMsg);
  void retryLater();
  void gaveUp();

 private:
  // Forwards the two transfer callbacks; its own type is fixed for its whole life.
  class Link final : public zqp::ClientDelegate {
   public:
    explicit Link(TProjectBaseAssetDownloaderDialog& owner) : owner_(owner) {}
    void getAssetFileEvent(const zqp::ClientAssetFileEvent& event) override { owner_.getAssetFileEvent(event); }
    void getAssetFileProgressEvent(const zqp::ClientAssetFileEvent& event) override {
      owner_.getAssetFileProgressEvent(event);
    }

   private:
    TProjectBaseAssetDownloaderDialog& owner_;
  };

  Link link_{*this};
  QLabel* label_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  zqp::Client* client_;
  std::unique_ptr<AssetDownloadState> state_;
  QString title_;
  int retryPauseMs_ = 2000;
};

// The progress line: title, "<present + 1>/<count>: <name> (<percent>%, <kb/s> kb/s)".
QString AssetDownloadProgressText(const QString& title, const AssetDownloadState::Snapshot& snapshot);
