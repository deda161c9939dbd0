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
