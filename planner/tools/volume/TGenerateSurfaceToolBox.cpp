/*
 * Connects the panel's controls with the host and the stored settings. Prepare takes the controls,
 * seeds them and then connects them; from then on ThresholdChange keeps slider and spin box equal
 * and passes the range to highlight to the host. GenerateSurface and ExportSurface read what they
 * need at the moment of the call and leave the work to the host. The controls are held in
 * QPointers, which turn null when a widget is destroyed, so each use tests them first.
 */
#include "TGenerateSurfaceToolBox.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TColorButton.h"
#include "TGenerateSurfaceHost.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr char kGroup[] = "Generate_Surface";

// A host without answers: no volume, nothing generated.
TGenerateSurfaceHost& SilentHost() {
  static TGenerateSurfaceHost host;
  return host;
}

}  // namespace

// host is not owned and has to outlive this object. Null is replaced by the shared silent host, so
// host_ can be called without a test.
TGenerateSurfaceToolBox::TGenerateSurfaceToolBox(TGenerateSurfaceHost* host, QObject* parent)
    : QObject(parent), host_(host ? host : &SilentHost()) {}

TGenerateSurfaceToolBox::~TGenerateSurfaceToolBox() = default;

TGenerateSurfaceToolBox::SaveFileChooser& TGenerateSurfaceToolBox::SaveChooser() {
  // One chooser for the whole process: assigning through the returned reference changes the dialog
  // for every instance.
  static SaveFileChooser chooser;
  return chooser;
}

void TGenerateSurfaceToolBox::Prepare(const Controls& controls) {
  threshold_ = controls.threshold;
  slider_ = controls.thresholdSlider;
  quality_ = controls.quality;
  colour_ = controls.colour;

  if (colour_)
    colour_->SetColor(QColor(ReadSettingInt(kGroup, "RED", 255), ReadSettingInt(kGroup, "GREEN", 0),
                             ReadSettingInt(kGroup, "BLUE", 0), 255));
  if (quality_) {
    // An index of 5 in a list of four falls back to 2. With an empty list the fallback is -1,
    // which means no selection.
    const int index = ReadSettingInt(kGroup, "Quality", 2);
    // A stored index the list does not have keeps the normal quality.
    quality_->setCurrentIndex(index >= 0 && index < quality_->count() ? index : std::min(2, quality_->count() - 1));
  }
  // Ordered by min and max, so a host that reports the two ends the wrong way round still gives a
  // valid range.
  const int low = std::min(host_->VolumeScalarMin(), host_->VolumeScalarMax());
  const int high = std::max(host_->VolumeScalarMin(), host_->VolumeScalarMax());
  const int intensity = ReadSettingInt(kGroup, "Intensity", 1000);
  // The widgets clamp a stored threshold outside the volume to the nearer end.
  if (slider_) {
    // The range must come before the value. A new QSpinBox, for example, covers 0..99 and would
    // cut a stored 1000 down to 99.
    slider_->setRange(low, high);
    slider_->setValue(intensity);
  }
  if (threshold_) {
    threshold_->setRange(low, high);
    threshold_->setValue(intensity);
  }

  if (colour_) connect(colour_, &QAbstractButton::clicked, this, &TGenerateSurfaceToolBox::ChangeColor);
  if (slider_) connect(slider_, &QSlider::valueChanged, this, &TGenerateSurfaceToolBox::ThresholdChange);
  if (threshold_)
    connect(threshold_, QOverload<int>::of(&QSpinBox::valueChanged), this, &TGenerateSurfaceToolBox::ThresholdChange);
}

// Example: the slider moves to 500 while the spin box shows 400. The outer call sets the spin box
// to 500, whose signal calls this slot again; that inner call finds both equal and sets the
// highlight.
void TGenerateSurfaceToolBox::ThresholdChange(int /*value*/) {
  // The second widget's own change re-enters once and ends here: both already hold the value.
  if (slider_ && threshold_ && slider_->value() != threshold_->value()) {
    // sender() is null when the slot is called directly, so the else branch then copies the spin
    // box to the slider.
    if (sender() == slider_)
      threshold_->setValue(slider_->value());
    else
      slider_->setValue(threshold_->value());
    // The nested call has already set the highlight; going on would set it twice.
    return;
  }
  const int low = slider_ ? slider_->value() : threshold_ ? threshold_->value() : 0;
  // The max keeps the range from turning round if the volume's highest value now lies below the
  // threshold: 3000 against 2000 gives 3000..3000.
  host_->SetThresholdHighlight(low, std::max(low, host_->VolumeScalarMax()));
}

void TGenerateSurfaceToolBox::ExportSurface() {
  const QString title = tr("Export Surface");
  const QString folder = QDir::homePath() + QStringLiteral("/Desktop");
  const QString filter = tr("STL File (*.stl)");
  QWidget* parent = host_->DialogParent();
  // An empty std::function tests false, which selects Qt's own dialog.
  QString path = SaveChooser() ? SaveChooser()(parent, title, folder, filter)
                               : QFileDialog::getSaveFileName(parent, title, folder, filter);
  if (path.isEmpty()) return;
  // "jaw" becomes "jaw.stl", while "JAW.STL" is kept because case is ignored.
  if (!path.endsWith(QStringLiteral(".stl"), Qt::CaseInsensitive)) path += QStringLiteral(".stl");
  host_->ExportGeneratedSurface(path);
}

void TGenerateSurfaceToolBox::GenerateSurface() {
  const int threshold = slider_ ? slider_->value() : threshold_ ? threshold_->value() : 0;
  // A combo box without a selection reports -1, which becomes 0; without a combo box the index is
  // 2, the default of Prepare.
  const int index = quality_ ? std::max(0, quality_->currentIndex()) : 2;
  const QColor colour = colour_ ? colour_->GetColor() : QColor(255, 0, 0);
  host_->GenerateThresholdSurface(threshold, index, colour.isValid() ? colour : QColor(255, 0, 0));
  // After the host's own bookkeeping, which stores the sampling of the other surface page.
  WriteSettingInt(kGroup, "Quality", index);
}

void TGenerateSurfaceToolBox::ChangeColor() {
  if (!colour_) return;
  const QColor colour = colour_->GetColor();
  // Checked before the first write, so an invalid colour leaves the stored three values untouched.
  if (!colour.isValid()) return;
  WriteSettingInt(kGroup, "RED", colour.red());
  WriteSettingInt(kGroup, "GREEN", colour.green());
  WriteSettingInt(kGroup, "BLUE", colour.blue());
}

void TGenerateSurfaceToolBox::Help() {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Information;
  request.parent = host_->DialogParent();
  request.title = tr("Generate Surface");
  request.text = tr("Surface will be generated for the region that is defined by the Threshold Value.") +
                 QStringLiteral("\n") +
                 tr("Surface will separate the voxels with intensity lower then Threshold value from voxels with "
                    "intensity higher then Threshold value.");
  vl::ShowMessage(request);
}
