#pragma once
// TAssetEntriesUpdaterDialog: a small modal wait window that asks the cloud client for the asset
// list of one pool and waits until an answer for that pool arrives or ten seconds pass.  Any list
// answer of the same pool closes it, also one another party asked for (the refresh after every
// unpacked collection): the answer test is the pool, not the job.
//
// RefreshEntries registers the dialog with the client for the wait only; removeDelegate waits for
// a running callback, so the dialog may be destroyed right after.

#include "zqpClient.h"

#include <QDialog>

#include <string>

class QHBoxLayout;
class QLabel;

class TAssetEntriesUpdaterDialog : public QDialog, public zqp::ClientDelegate {
  Q_OBJECT
 public:
  TAssetEntriesUpdaterDialog(zqp::Client* client, const std::string& pool);
  ~TAssetEntriesUpdaterDialog() override;

  // True exactly when a successful answer for the pool arrived before the timeout and before the
  // user closed the window.
  bool RefreshEntries();
  // How long the dialog waits; ten seconds unless a test shortens it.
  void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

  void getAssetListEvent(const zqp::ClientAssetListEvent& event) override;

 signals:
  void closeDialog(bool success);

 private:
  QLabel* label_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
  zqp::Client* client_;
  const std::string pool_;
  int timeoutMs_ = 10000;
};
