#pragma once
// The progress box of a ZIP export: shown once the archiver has run for half a second, with a
// Cancel button that stops it (the archiver then leaves no half archive).

#include "SevenZip.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class ExportProgress {
 public:
  ExportProgress(QWidget* parent, const QString& label);
  ~ExportProgress();
  ExportProgress(const ExportProgress&) = delete;
  ExportProgress& operator=(const ExportProgress&) = delete;

  // For the archiver's runs: shows the fraction; true once the user cancelled.
  vl::sevenzip::Progress Callback();

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};
