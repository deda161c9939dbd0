#pragma once
// TGenerateSurfaceToolBox: the controller behind the main window's threshold surface panel
// (threshold spin box and slider, quality choice, colour button, generate button).  It owns no
// widget: the main window hands it the panel's controls once (Prepare), which seeds them from the
// settings group "Generate_Surface" and connects them to the slots here.
//
// The spin box and the slider are kept equal; every threshold change tints the voxels from the
// threshold up to the volume's highest value in the three slice views.  Generate builds the
// surface through the host at the panel's threshold, quality and colour.
//
// GUI thread only.
//
// TGenerateSurfaceToolBox, the surface pages (mainwindow/TfrmMainFormSurfacePages.cpp,
// ...SurfaceSlots.cpp, ...DicomSurface.cpp): whole: the threshold surface panel's controller on
// its host interface TGenerateSurfaceHost (the window's TMainFormSurfaceHost): spin box and
// slider kept equal with the slice highlight (SetThresholdHighlight), generate at the panel's
// threshold, quality and colour, Generate_Surface keys; the "Generate STL" page of the surface
// wizard (save as bone, face, gingiva at the "Surface Threshold" row, quality and swatch sets in
// their own button groups, swatch colour = Qt's colour of its name, export of the generated
// surface); the colouring switch; the volume-template buttons wired only when their template
// loads; "Generate STL from DICOM" (the chooser, the two program runs on argument lists with a
// cancellable wait). the threshold panel floats over the views from Volume -> "Threshold
// Surface" (mainwindow/TfrmMainFormThresholdSurfacePanel.cpp: the slices tinted from its
// threshold while it shows; every layout change hides it, no layout arranges it); every object
// import (generated surfaces, scan models, registered scans, the outside fit's answer, guide
// markers) goes through ImportObjectFile, which names and colours by kind and starts the
// registration matrices at the file's placement; a layout change switches the distance colouring
// off.
//
// @sa TGenerateSurfaceHost

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QSlider;
class QSpinBox;
class QWidget;
class TColorButton;
class TGenerateSurfaceHost;

class TGenerateSurfaceToolBox : public QObject {
  Q_OBJECT

 public:
  // The panel's controls; any may be null (that part of the panel is then left alone).
  struct Controls {
    QSpinBox* threshold = nullptr;
    QSlider* thresholdSlider = nullptr;
    QComboBox* quality = nullptr;
    TColorButton* colour = nullptr;
  };

  explicit TGenerateSurfaceToolBox(TGenerateSurfaceHost* host, QObject* parent = nullptr);
  ~TGenerateSurfaceToolBox() override;

  // Ranges from the volume (the host's lowest and highest voxel value), then the stored values:
  // "Intensity" (default 1000, clamped into the range by the widgets), "Quality" (combo index,
  // default 2) and "RED", "GREEN", "BLUE" (default 255, 0, 0).  The values are set before the
  // connections, so seeding calls no slot.
  void Prepare(const Controls& controls);

  // The save dialog of ExportSurface: (parent, title, start folder, filter) -> the chosen path,
  // empty when cancelled.  Tests replace it; empty means QFileDialog::getSaveFileName.
  using SaveFileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
  static SaveFileChooser& SaveChooser();

 public Q_SLOTS:
  // Keeps the two threshold widgets equal (the sender's value wins; from code the spin box's),
  // then highlights from the slider's value up to the volume's highest value.
  void ThresholdChange(int value);
  // Asks for an STL file ("Export Surface", Desktop, "STL File (*.stl)") and writes the last
  // generated surface there.
  void ExportSurface();
  // Generates the surface at the panel's threshold, quality and colour; the quality index is
  // stored as "Quality".
  void GenerateSurface();
  // Stores the colour button's colour as "RED", "GREEN", "BLUE".
  void ChangeColor();
  // What the threshold means, in an information box.
  void Help();

 private:
  TGenerateSurfaceHost* host_;
  QPointer<QSpinBox> threshold_;
  QPointer<QSlider> slider_;
  QPointer<QComboBox> quality_;
  QPointer<TColorButton> colour_;
};
