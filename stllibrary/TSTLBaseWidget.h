#pragma once
// TSTLBaseWidget: the study browser's implant STL library dialog, run modally from the More
// menu's "Download Library".  It shows the planner dialog's twelve trees on the same two forms
// (the dialog and the abutment panel beside it) with the same selection cascade and maintenance
// (TSTLLibraryDialog), without the preview column, Apply or an edit mode.
//
// Its manufacturer level holds one row per library collection: a manufacturer of the local
// library ("<data folder>stldb") with a delete button, a collection the cloud's "stl" pool offers
// and the local library lacks with a download button (names merged ignoring case, the local one
// kept, in name order ignoring case).  A local row selects its manufacturer as the planner's
// tree does.  A running download shows its percentage in its row; every asset list answer of the
// client (the background handler asks for one after each unpacked or failed download) reloads
// the library and rebuilds the rows, so a downloaded collection then shows its delete row.
//
// Every show places the dialog on the left third of the primary screen and the abutment panel on
// the right two thirds (PlacementFor) and re-applies the trees' current items.  Only the two
// close buttons ("Close" and the panel's close icon) end it; keys that reach the dialog do
// nothing.
//
// The cloud delegate is registered only when the client given at construction is logged in then;
// the destructor's removal waits for a running callback, so nothing reaches a destroyed dialog.
//
// Lives on the GUI thread.

#include "TSTLBaseWidgetRemoteRow.h"
#include "TSTLCloudDelegate.h"
#include "TSTLLibraryDialog.h"

#include <QString>

#include <vector>

class QAbstractButton;

namespace zqp {
class Client;
}

class TSTLBaseWidget : public TSTLLibraryDialog {
  Q_OBJECT
 public:
  TSTLBaseWidget(zqp::Client* client, QWidget* parent = nullptr);
  ~TSTLBaseWidget() override;

  zqp::Client* CloudClient() const { return client_; }
  TTreeWidget* ManufacturerTree() const { return manufacturerTree_; }
  // The panel's "Close" button.
  QAbstractButton* CloseButton() const;
  const std::vector<TSTLBaseWidgetRemoteRow*>& Rows() const { return rows_; }

  // Where the dialog and the abutment panel go on a screen `screenWidth` pixels wide: the dialog
  // a third, the panel two thirds, each less 30 pixels, 10 apart, centred together.  First and
  // last x of each (the dialog's minimum width may make it reach into the panel's range).
  struct Placement {
    int dialogLeft, dialogRight, panelLeft, panelRight;
  };
  static Placement PlacementFor(int screenWidth);

  // The manufacturer level anew: the collection rows.
  void FillManufacturers();

 public slots:
  void downloadCollection(QString name);
  void deleteCollection(QString name);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void FinishFill(const QString& treeName) override;
  bool FillManufacturerRows(const std::vector<std::string>& manufacturers) override;
  void ManufacturerTreeCleared() override { rows_.clear(); }

 private:
  void AddRow(const QString& name, RemoteRowType type);
  void OnProgress(const zqp::ClientAssetFileEvent& event);
  bool LoggedIn() const;

  zqp::Client* client_ = nullptr;
  TSTLCloudDelegate cloudDelegate_;
  bool registered_ = false;
  std::vector<TSTLBaseWidgetRemoteRow*> rows_;
};
