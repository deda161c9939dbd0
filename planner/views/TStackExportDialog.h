#pragma once
// TStackExportDialog: "Cross Section Options", the plane panes' stack export into the implant
// report.  It exports parallel cross-sections of one view (the source view, the pane's current
// view when the dialog opens) a stack thickness apart (1 to 100 mm), over the whole depth of the
// volume along the view's normal or a share of it (0 to 100 %), centred on the view's slice.
// While it is open the planned stack shows in the other views.
//
// "Create" adds a report tab named after the source view ("Axial_Cross_Section",
// "Coronal_Cross_Section", "Sagittal_Cross_Section"), writes the two other plane views as its
// reference images (axial source: coronal then sagittal; coronal: axial then sagittal; sagittal:
// axial then coronal) and then the stack's images, with a progress bar of 5 steps per image and
// 5 per reference image (5 n + 10 in all).  "Close" and closing the window take the stack out of
// the views; "Open Report" does the same and opens the report editor.
//
// The dialog keeps its values between openings (initially 2 mm, 50 %, not the full range).  It
// never blocks the planner: it stays on top of it while the user moves the views.
//
// The stack itself is planned and rendered by a TStackExporter (the export cross indicator); the
// report tab, the reference views and the report editor are the main window's (TStackReportTarget).
//
// @warning GUI thread only.
//
// @sa TStackExporter, TMPRToolbar

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class CXml;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QSlider;
class TButton;
class TStackExporter;
class TWidget2D;

// What the dialog needs of the report around it.
struct TStackReportTarget {
  // Adds a report tab of that name: the report store with the tab's image and object prefixes, or
  // null when there is no report to write into.
  std::function<CXml*(const QString& tabName, QString* imagePrefix, QString* objectPrefix)> addTab;
  // The view of the pane of that image type for a reference image; null when it is not shown.
  std::function<TWidget2D*(int imageType)> referenceView;
  // Opens the report editor.
  std::function<void()> openReport;
};

class TStackExportDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr double kMinThicknessMm = 1.0;
  static constexpr double kMaxThicknessMm = 100.0;
  static constexpr double kInitialThicknessMm = 2.0;
  static constexpr double kInitialRange = 50.0;
  static constexpr int kStepsPerImage = 5;

  // mmToModel converts the stack thickness for the exporter (the volume's smallest spacing).
  TStackExportDialog(TStackExporter* exporter, std::function<double(double)> mmToModel, TStackReportTarget target,
                     QWidget* parent = nullptr);
  ~TStackExportDialog() override;

  // The report tab of a source view's kind; empty for other kinds.
  static QString TabName(int imageType);
  // The two reference views of a source view's kind, in their order; false for other kinds.
  static bool ReferenceTypes(int imageType, int& first, int& second);

  // Shows the dialog on the view: the stack planned with the kept values and shown in the views.
  void Open(TWidget2D* source);

  QDoubleSpinBox* ThicknessBox() const { return thicknessBox; }
  QSlider* RangeSlider() const { return rangeSlider; }
  QCheckBox* FullRangeBox() const { return fullRangeBox; }
  QProgressBar* ProgressBar() const { return progressBar; }
  TButton* CreateButton() const { return createButton; }
  TButton* CloseButton() const { return cancelButton; }
  TButton* OpenReportButton() const { return openButton; }
  TWidget2D* SourceView() const;
  // The stack images the last Create wrote (the reference images not counted).
  int GetExportedCount() const { return exported; }

 public slots:
  void exportStackToXML();
  void closeStackExportDlg();
  void openReportClicked();
  void stackRangeStateChanged(int state);
  void stackRangeSliderChanged(int value);
  void thicknessSpinBoxChanged(double millimetres);

 private:
  void BuildForm();
  void PassParameters();

  TStackExporter* exporter;
  std::function<double(double)> mmToModel;
  TStackReportTarget target;
  QPointer<TWidget2D> source;
  double stackThicknessMm = kInitialThicknessMm;
  double stackRange = kInitialRange;
  int fullRange = 0;
  bool filling = false;  // Open sets the controls: their signals change nothing then
  int exported = 0;

  QDoubleSpinBox* thicknessBox = nullptr;
  QSlider* rangeSlider = nullptr;
  QCheckBox* fullRangeBox = nullptr;
  QProgressBar* progressBar = nullptr;
  TButton* createButton = nullptr;
  TButton* cancelButton = nullptr;
  TButton* openButton = nullptr;
};
