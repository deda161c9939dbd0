#pragma once
// TSTLBaseWidget: the study browser's implant STL library dialog, run modally from the More
// menu's "Download Library".  Its manufacturer list holds one row per library collection: a
// collection of the local library ("<data folder>stldb") with a delete button, a collection the
// cloud's "stl" pool offers and the local library lacks with a download button (names merged
// ignoring case, the local one kept).  A running download shows its percentage in its row; every
// asset list answer of the client (the background handler asks for one after each unpacked or
// failed download) reloads the library and rebuilds the rows, so a downloaded collection then
// shows its delete row.  Only the Close button ends it; keys that reach the dialog do nothing.
//
// The cloud delegate is registered only when the client given at construction is logged in then;
// the destructor's removal waits for a running callback, so nothing reaches a destroyed dialog.
//
// It carries the library's maintenance slots as the planner's dialog does (TSTLLibraryMaintenance
// on <data folder>stldb): copy in, the stored form, ZIP export and import.
//
// Lives on the GUI thread.

#include "TSTLBaseWidgetRemoteRow.h"
#include "TSTLCloudDelegate.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QPushButton;
class TSTLLibraryDatabase;
class TSTLLibraryMaintenance;
class TTreeWidget;

namespace zqp {
class Client;
}

class TSTLBaseWidget : public QDialog {
  Q_OBJECT
 public:
  TSTLBaseWidget(zqp::Client* client, QWidget* parent = nullptr);
  ~TSTLBaseWidget() override;

  zqp::Client* CloudClient() const { return client_; }
  TTreeWidget* ManufacturerTree() const { return manufacturerTree_; }
  QPushButton* CloseButton() const { return close_; }
  const std::vector<TSTLBaseWidgetRemoteRow*>& Rows() const { return rows_; }
  // The library folder: the data folder's "stldb".
  static QString LibraryFolder();

  // Where the dialog and the abutment panel go on a screen `screenWidth` pixels wide: the dialog
  // a third, the panel two thirds, each less 30 pixels, 10 apart, centred together.  First and
  // last x of each (the dialog's minimum width may make it reach into the panel's range).
  struct Placement {
    int dialogLeft, dialogRight, panelLeft, panelRight;
  };
  static Placement PlacementFor(int screenWidth);

  // A new library database on the library folder replaces the old one.
  void ReloadLibrary();
  // The manufacturer level anew: the collection rows (local first, then the cloud's others).
  void FillManufacturers();

 public slots:
  QString copyFile(QString filename, QString actualPath = QStringLiteral("implants"));
  void saveEncryptedFile(QString path, QString shortName);
  void exportDBSlot();
  void importDBSlot();
  void finishedImportSlot();
  void rejectClicked();
  void downloadCollection(QString name);
  void deleteCollection(QString name);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void AddRow(const QString& name, RemoteRowType type);
  void OnProgress(const zqp::ClientAssetFileEvent& event);
  bool LoggedIn() const;

  zqp::Client* client_ = nullptr;
  TSTLCloudDelegate cloudDelegate_;
  bool registered_ = false;
  std::vector<TSTLBaseWidgetRemoteRow*> rows_;
  TTreeWidget* manufacturerTree_ = nullptr;
  QPushButton* close_ = nullptr;
  std::unique_ptr<TSTLLibraryDatabase> library_;
  std::unique_ptr<TSTLLibraryMaintenance> maintenance_;
};
