#include "TSTLBaseWidget.h"

#include "DataFolder.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryMaintenance.h"
#include "TShowProgressDlg.h"

#include <QIcon>
#include <QSignalBlocker>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSTLBaseWidget::TSTLBaseWidget(QObject* cloudClient, QWidget* parent)
    : QDialog(parent),
      cloudClient_(cloudClient),
      maintenance_(std::make_unique<TSTLLibraryMaintenance>(this, "TSTLBaseWidget", &TSTLBaseWidget::LibraryFolder)) {
  setObjectName(QStringLiteral("TSTLBaseWidget"));
  setWindowTitle(tr("Implant Library"));
  resize(900, 600);
  setStyleSheet(QStringLiteral("QDialog { background-color: #232323; } QLabel { color: white; }"));
  auto* layout = new QVBoxLayout(this);
  notice_ = new QLabel(tr("The implant library and its download are not available yet."), this);
  notice_->setObjectName(QStringLiteral("noticeLabel"));
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  layout->addWidget(notice_, 1);
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  layout->addWidget(close_, 0, Qt::AlignRight);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

TSTLBaseWidget::~TSTLBaseWidget() = default;

QString TSTLBaseWidget::LibraryFolder() { return AppDataFolder() + QStringLiteral("stldb"); }

QString TSTLBaseWidget::copyFile(QString filename, QString actualPath) {
  return maintenance_->CopyFile(filename, actualPath);
}

void TSTLBaseWidget::saveEncryptedFile(QString path, QString shortName) {
  TSTLLibraryMaintenance::SaveEncryptedFile(path, shortName);
}

void TSTLBaseWidget::exportDBSlot() { maintenance_->Export(); }

void TSTLBaseWidget::importDBSlot() {
  // The confirmation asks only when the library holds implant manufacturers.
  TSTLLibraryDatabase library;
  library.Open(LibraryFolder());
  TSTLLibraryDatabase::Texts names;
  library.GetManufacturers(names);
  const QSignalBlocker blocker(sender());
  TShowProgressDlg* progress = maintenance_->StartImport(!names.empty(), nullptr, windowIcon());
  if (!progress) return;
  connect(progress, &TShowProgressDlg::finishedImport, this, &TSTLBaseWidget::finishedImportSlot);
  progress->startProcess();
}

void TSTLBaseWidget::finishedImportSlot() {
  if (maintenance_->ImportRunning()) return;
  maintenance_->FinishImport();
}
