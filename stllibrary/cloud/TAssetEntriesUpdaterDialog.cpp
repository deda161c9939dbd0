/*
 * Turns an asynchronous list request into a blocking call: RefreshEntries sends it, then runs a
 * modal event loop until an answer, the timer or the user ends it. The client's callback only
 * compares the pool and emits closeDialog, which leaves all widget work to the GUI thread.
 */
#include "TAssetEntriesUpdaterDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

TAssetEntriesUpdaterDialog::TAssetEntriesUpdaterDialog(zqp::Client* client, const std::string& pool)
    : QDialog(nullptr), client_(client), pool_(pool) {
  setWindowFlags(Qt::WindowTitleHint);
  if (pool_ == zqp::Client::POOL_STL) {
    setWindowTitle(tr("Refreshing STL entries"));
  } else if (pool_ == zqp::Client::POOL_GUIDE_FILES) {
    setWindowTitle(tr("Refreshing Guide entries"));
  } else {
    setWindowTitle(tr("Refreshing unknown entries"));
  }
  label_ = new QLabel(tr("Waiting for a response from server"));
  layout_ = new QHBoxLayout;
  layout_->addWidget(label_);
  setLayout(layout_);
  // Queued from the client's worker; the first answer that reaches the GUI thread decides, later
  // ones find the dialog closed.
  connect(this, &TAssetEntriesUpdaterDialog::closeDialog, this, [this](bool success) {
    if (success) {
      accept();
    } else {
      reject();
    }
  });
}

TAssetEntriesUpdaterDialog::~TAssetEntriesUpdaterDialog() = default;

bool TAssetEntriesUpdaterDialog::RefreshEntries() {
  if (!client_) return false;
  // Registered before the request, so that a quick answer is not missed: emitted from the worker,
  // it stays queued until exec() runs the event loop.
  client_->addDelegate(this);
  QTimer timer;
  timer.setInterval(timeoutMs_);
  connect(&timer, &QTimer::timeout, this, &QDialog::reject);
  client_->startAction(client_->getAssetList(pool_, nullptr), {}, 0);
  timer.start();
  const int result = exec();
  client_->removeDelegate(this);
  return result == QDialog::Accepted;
}

void TAssetEntriesUpdaterDialog::getAssetListEvent(const zqp::ClientAssetListEvent& event) {
  if (event.pool == pool_) emit closeDialog(event.success);
}
