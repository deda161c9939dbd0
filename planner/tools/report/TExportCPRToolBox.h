#pragma once
// TExportCPRToolBox: the "CPR Report" dialog's controller.  It keeps the user's choices as
// defaults (options.ini group CPRExportDefaults), and Export writes a whole panoramic study into a
// new "CPR_Cross_Section" report tab: the curve's owner view, a coronal and a sagittal slice, the
// panoramic picture or a stack of parallel panoramic slices (-h ... +h offsets), optional MIP
// and raysum slabs and a cross-section series along the curve.
//
// Slices must stay within the curve's offset limit of 10 mm: a stack reaching further is refused
// with a message before anything is written.  The cross-section step is at least 1 mm.
//
// The main window makes one per use of the CPR toolbar's export action, sets the cross-section
// range (0 and the visible curve's length) and runs ShowDialog.  GUI thread.

#include "TCPRReportExporter.h"

#include <QObject>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
struct Ui_cprReportDlg;

class TExportCPRToolBox : public QObject {
  Q_OBJECT
 public:
  static constexpr double kOffsetLimitMm = 10.0;

  // Without an exporter the planner's own (on the visible panoramic curve) is used.
  explicit TExportCPRToolBox(QWidget* parent, std::unique_ptr<TCPRReportExporter> exporter = nullptr);
  ~TExportCPRToolBox() override;

  void SetCrossSectionRange(const double range[2]);
  void ShowDialog();
  // What "Open Report" runs after closing the dialog (the main toolbar's report editor).
  void SetOpenReportHook(std::function<void()> hook) { openReport = std::move(hook); }

  QDialog* Dialog() const { return dialog.get(); }
  Ui_cprReportDlg& Form() const { return *form; }

 public Q_SLOTS:
  void exportToXML();
  void cprSlicesChanged();
  void raysumChanged();
  void mipChanged();
  void csSelected();
  void saveAsDefault();
  void loadDefault();
  void openReportClicked();

 private:
  std::unique_ptr<QDialog> dialog;
  std::unique_ptr<Ui_cprReportDlg> form;
  std::unique_ptr<TCPRReportExporter> exporter;
  std::function<void()> openReport;
};
