#pragma once
// TStackExportDialog: the MPR toolbar's stack export.  It exports parallel slices of one view
// (the source view, the pane's current widget when the dialog opens) as report images: a spacing
// apart (1 to 100 mm), over the whole depth of the volume along the view's normal or a share of
// it (0 to 100 %), centred on the view's slice.  While it is open the planned stack shows in the
// other views; Export stores an overview picture of the source view and the stack's images in the
// report data store, with a progress bar.  Closing the dialog takes the stack out of the views.
//
// The stack itself is planned and rendered by a TStackExporter (the export cross indicator).
//
// @warning GUI thread only.
//
// @sa TStackExporter, TPresenterWindow2D

#include <QDialog>
#include <QString>

#include <functional>

class CXml;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class TStackExporter;
class TWidget2D;

class TStackExportDialog : public QDialog {
  Q_OBJECT

 public:
  // Where the images go in the report store.
  static constexpr const char* kStackImages = "STACK_EXPORT::IMAGES::";
  static constexpr const char* kStackObjects = "STACK_EXPORT::OBJECTS::";
  static constexpr double kMinSpacingMm = 1.0;
  static constexpr double kMaxSpacingMm = 100.0;

  // mmToModel converts the spacing for the exporter (the volume's smallest voxel spacing).
  TStackExportDialog(TStackExporter* exporter, TWidget2D* source, CXml* store,
                     std::function<double(double)> mmToModel, QWidget* parent = nullptr);
  ~TStackExportDialog() override;

  // The overview picture's key for the source view's kind: "Axial_Cross_Section",
  // "Coronal_Cross_Section" or "Sagittal_Cross_Section"; empty for other kinds.
  static QString OverviewName(int imageType);

  QDoubleSpinBox* SpacingBox() const { return spacingBox; }
  QSlider* RangeSlider() const { return rangeSlider; }
  QCheckBox* WholeVolumeBox() const { return wholeVolumeBox; }
  QLabel* CountLabel() const { return countLabel; }
  QPushButton* ExportButton() const { return exportButton; }
  QProgressBar* ProgressBar() const { return progressBar; }
  // The images the last Export wrote.
  int GetExportedCount() const { return exported; }

 public slots:
  // Stores the overview and the stack; the count label tells how many images were written.
  void ExportStack();

 protected:
  void done(int result) override;

 private:
  void ParametersChanged();

  TStackExporter* exporter;
  TWidget2D* source;
  CXml* store;
  std::function<double(double)> mmToModel;
  QDoubleSpinBox* spacingBox = nullptr;
  QSlider* rangeSlider = nullptr;
  QLabel* rangeLabel = nullptr;
  QCheckBox* wholeVolumeBox = nullptr;
  QLabel* countLabel = nullptr;
  QPushButton* exportButton = nullptr;
  QProgressBar* progressBar = nullptr;
  int exported = 0;
  bool shown = false;
};
