#pragma once
// TSTLBaseWidget: the implant STL library dialog, which the study browser runs modally from its
// More menu ("Download Library").  So far only its frame: a title, a line saying that the library
// and its download are not available yet, and a Close button.  It will list the cloud's implant
// collections through the cloud client given at construction (null while there is none).
//
// It carries the library's maintenance slots as the planner's dialog does (TSTLLibraryMaintenance
// on <data folder>stldb): copy in, the stored form, ZIP export and import; no control reaches
// them yet.
//
// Lives on the GUI thread.

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class TSTLLibraryMaintenance;

class TSTLBaseWidget : public QDialog {
  Q_OBJECT
 public:
  TSTLBaseWidget(QObject* cloudClient, QWidget* parent = nullptr);
  ~TSTLBaseWidget() override;

  QObject* CloudClient() const { return cloudClient_; }
  QLabel* NoticeLabel() const { return notice_; }
  QPushButton* CloseButton() const { return close_; }
  // The library folder: the data folder's "stldb".
  static QString LibraryFolder();

 public slots:
  QString copyFile(QString filename, QString actualPath = QStringLiteral("implants"));
  void saveEncryptedFile(QString path, QString shortName);
  void exportDBSlot();
  void importDBSlot();
  void finishedImportSlot();

 private:
  QObject* cloudClient_ = nullptr;
  QLabel* notice_ = nullptr;
  QPushButton* close_ = nullptr;
  std::unique_ptr<TSTLLibraryMaintenance> maintenance_;
};
