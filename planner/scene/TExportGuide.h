#pragma once
// TExportGuide: asks whether the surgical guide leaves for milling (OBJ with the cut and sleeve
// lines) or for printing (STL).  Lives for one question: Exec dims the main window, shows the
// frameless choice over a black band and answers 1 (milling), 2 (printing) or 0 (closed by its
// X, Escape or otherwise).  The dialog runs through TModalRunner, so tests answer it.
//
// GUI thread only.

#include "TStyleDialog.h"

#include <QPointer>

#include <memory>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;
class TVLButton;

// The generated form of the dialog (the object names are the ones tests and style sheets use).
struct Ui_exportGuideDlg {
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label_2 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QToolButton* closeBtn = nullptr;
  TVLButton* exportForMillingBtn = nullptr;
  TVLButton* exportForPrintingBtn = nullptr;
  void setupUi(QDialog* exportGuideDlg);
};

class TExportGuide : public TStyleDialog {
  Q_OBJECT

 public:
  // mainWindow: the parent of the dialog and of the two dimming layers (may be null).
  explicit TExportGuide(QWidget* mainWindow);
  ~TExportGuide() override;

  int Exec();
  int GetResult() const { return result; }

 public slots:
  void millingPressed();
  void printingPressed();

 private:
  QPointer<QWidget> mainWindow;
  int result = 0;
  std::unique_ptr<QDialog> dialog;
  Ui_exportGuideDlg form;
};
