/*
 * Runs the CPR report dialog: the form holds the user's choices, and the export slot turns them
 * into an ordered series of calls on one exporter object. Construction wires the signals and then
 * loads the stored defaults, so the enabled fields follow the loaded check boxes. Distances stay
 * in millimetres in the form and in the limit check, and the exporter converts them to model units
 * just before use. A stack of slices is made by moving the exporter's curve, so the export puts
 * the curve back to zero offset before it writes slabs and cross-sections.
 */
#include "TExportCPRToolBox.h"

#include "BusyCursor.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TCPRReportExporter.h"
#include "TCurveReportExporter.h"
#include "TStyleDialog.h"
#include "Ui_cprReportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace {

const QString kGroup = QStringLiteral("CPRExportDefaults");
const QString kButtonStyle =
    QStringLiteral("TButton { border-style: outset; border-width: 1px; border-radius: 5px; border-color: gray; }");
constexpr double kMinimumStepMm = 1.0;

// The second picture is registered for QIcon::Active, the mode Qt uses while the pointer is over
// the button.
QIcon UpDownIcon(const QString& up, const QString& down) {
  QIcon icon(ResourceFolder() + up);
  icon.addFile(ResourceFolder() + down, QSize(), QIcon::Active);
  return icon;
}

}  // namespace

// Takes over the given exporter, or makes a curve exporter when the pointer is null. setupUi has
// to run first, because it creates the widgets that the lines after it use.
TExportCPRToolBox::TExportCPRToolBox(QWidget* parent, std::unique_ptr<TCPRReportExporter> exporterArg)
    : QObject(parent),
      dialog(std::make_unique<QDialog>(parent)),
      form(std::make_unique<Ui_cprReportDlg>()),
      exporter(exporterArg ? std::move(exporterArg) : std::make_unique<TCurveReportExporter>()) {
  form->setupUi(dialog.get());
  form->loadDefaultBtn->hide();
  TStyleDialog::ApplyDialogStyleSheet(dialog.get());
  TStyleDialog::ApplyOkButtonStyle(form->exportButton);
  TStyleDialog::ApplyCancelButtonStyle(form->cancelButton);
  form->setAsDefaultBtn->setIcon(UpDownIcon(QStringLiteral("saveup.png"), QStringLiteral("savedown.png")));
  form->openReportBtn->setIcon(UpDownIcon(QStringLiteral("reportup.png"), QStringLiteral("reportdown.png")));
  for (TButton* button : {form->setAsDefaultBtn, form->openReportBtn}) {
    button->setIconSize(QSize(25, 25));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setStyleSheet(kButtonStyle);
  }
  form->setAsDefaultBtn->setFixedWidth(150);
  form->openReportBtn->setFixedWidth(120);

  // The connections come before loadDefault, so the check boxes it changes already reach the slots
  // that enable their fields.
  connect(form->exportButton, &QAbstractButton::clicked, this, &TExportCPRToolBox::exportToXML);
  connect(form->cancelButton, &QAbstractButton::clicked, dialog.get(), &QDialog::reject);
  connect(form->setAsDefaultBtn, &QAbstractButton::clicked, this, &TExportCPRToolBox::saveAsDefault);
  connect(form->openReportBtn, &QAbstractButton::clicked, this, &TExportCPRToolBox::openReportClicked);
  connect(form->cprSlices, &QCheckBox::stateChanged, this, &TExportCPRToolBox::cprSlicesChanged);
  connect(form->raysum, &QCheckBox::stateChanged, this, &TExportCPRToolBox::raysumChanged);
  connect(form->mip, &QCheckBox::stateChanged, this, &TExportCPRToolBox::mipChanged);
  connect(form->groupBox_2, &QGroupBox::toggled, this, &TExportCPRToolBox::csSelected);
  loadDefault();
}

// Defined here, where Ui_cprReportDlg is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
TExportCPRToolBox::~TExportCPRToolBox() = default;

// Rounds the range inwards to whole millimetres, so 0 to 87.6 becomes 0 to 87. A null pointer or a
// value that is not finite leaves the boxes as they were.
void TExportCPRToolBox::SetCrossSectionRange(const double range[2]) {
  if (!range || !std::isfinite(range[0]) || !std::isfinite(range[1])) return;
  const double low = std::ceil(range[0]);
  // The max keeps the range ordered when no whole number lies inside it: 0.2 to 0.8 gives low 1
  // and floor 0, so both ends become 1.
  const double high = std::max(low, std::floor(range[1]));
  // setRange also clamps the present values, so a stored start beyond this curve moves to the
  // nearest limit. The end then goes to the upper limit, whatever default was loaded.
  for (QDoubleSpinBox* box : {form->sboxStart, form->sboxEnd}) box->setRange(low, high);
  form->sboxEnd->setValue(high);
}

void TExportCPRToolBox::ShowDialog() { dialog->exec(); }

void TExportCPRToolBox::cprSlicesChanged() {
  const bool on = form->cprSlices->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(form->slicesLabel), static_cast<QWidget*>(form->cprStackCount),
                     static_cast<QWidget*>(form->offsetLabel), static_cast<QWidget*>(form->cprStackOffset)})
    w->setEnabled(on);
}

void TExportCPRToolBox::raysumChanged() {
  form->raysumThickLabel->setEnabled(form->raysum->isChecked());
  form->raysumThickness->setEnabled(form->raysum->isChecked());
}

void TExportCPRToolBox::mipChanged() {
  form->mipThickLabel->setEnabled(form->mip->isChecked());
  form->mipThickness->setEnabled(form->mip->isChecked());
}

void TExportCPRToolBox::csSelected() {
  const bool on = form->groupBox_2->isChecked();
  for (QWidget* w : {form->sboxStart, form->sboxEnd, form->sboxStep, form->sboxImageSize}) w->setEnabled(on);
}

void TExportCPRToolBox::saveAsDefault() {
  const Ui_cprReportDlg& f = *form;
  WriteSettingDouble(kGroup, QStringLiteral("Start"), f.sboxStart->value());
  WriteSettingDouble(kGroup, QStringLiteral("End"), f.sboxEnd->value());
  WriteSettingDouble(kGroup, QStringLiteral("Step"), f.sboxStep->value());
  WriteSettingDouble(kGroup, QStringLiteral("ImageSize"), f.sboxImageSize->value());
  WriteSettingInt(kGroup, QStringLiteral("CurrentCPRView"), f.currentCPRView->isChecked() ? 1 : 0);
  WriteSettingInt(kGroup, QStringLiteral("CprSlices"), f.cprSlices->isChecked() ? 1 : 0);
  WriteSettingInt(kGroup, QStringLiteral("Export3DObjects"), f.export3DObjects->isChecked() ? 1 : 0);
  WriteSettingInt(kGroup, QStringLiteral("Raysum"), f.raysum->isChecked() ? 1 : 0);
  WriteSettingInt(kGroup, QStringLiteral("Mip"), f.mip->isChecked() ? 1 : 0);
  WriteSettingDouble(kGroup, QStringLiteral("CprStackOffset"), f.cprStackOffset->value());
  WriteSettingDouble(kGroup, QStringLiteral("RaysumThickness"), f.raysumThickness->value());
  WriteSettingDouble(kGroup, QStringLiteral("MipThickness"), f.mipThickness->value());
  // Saved as text, not as an index: loadDefault looks the text up again, so the same count is
  // found even if the list order changes.
  WriteSettingString(kGroup, QStringLiteral("CprStackCount"), f.cprStackCount->currentText());
}

// A setting that was never saved takes the fallback given in its read. The spin boxes clamp what
// they receive to their current range.
void TExportCPRToolBox::loadDefault() {
  Ui_cprReportDlg& f = *form;
  f.sboxStart->setValue(ReadSettingDouble(kGroup, QStringLiteral("Start"), 0));
  f.sboxEnd->setValue(ReadSettingDouble(kGroup, QStringLiteral("End"), 0));
  f.sboxStep->setValue(ReadSettingDouble(kGroup, QStringLiteral("Step"), 1));
  f.sboxImageSize->setValue(ReadSettingDouble(kGroup, QStringLiteral("ImageSize"), 40));
  // One of the two panoramic choices is always checked: the group is exclusive.
  if (ReadSettingInt(kGroup, QStringLiteral("CprSlices"), 0) != 0) f.cprSlices->setChecked(true);
  else f.currentCPRView->setChecked(true);
  f.export3DObjects->setChecked(ReadSettingInt(kGroup, QStringLiteral("Export3DObjects"), 0) != 0);
  f.raysum->setChecked(ReadSettingInt(kGroup, QStringLiteral("Raysum"), 0) != 0);
  f.mip->setChecked(ReadSettingInt(kGroup, QStringLiteral("Mip"), 0) != 0);
  f.cprStackOffset->setValue(ReadSettingDouble(kGroup, QStringLiteral("CprStackOffset"), 5));
  f.raysumThickness->setValue(ReadSettingDouble(kGroup, QStringLiteral("RaysumThickness"), 5));
  f.mipThickness->setValue(ReadSettingDouble(kGroup, QStringLiteral("MipThickness"), 5));
  // findText gives -1 for a count the list does not offer; the present selection then stays.
  const int index = f.cprStackCount->findText(ReadSettingString(kGroup, QStringLiteral("CprStackCount"), "3"));
  if (index >= 0) f.cprStackCount->setCurrentIndex(index);
  // Qt sends stateChanged only on a real change, so a box that already had the loaded state sends
  // nothing. These direct calls bring its fields into line.
  cprSlicesChanged();
  raysumChanged();
  mipChanged();
}

void TExportCPRToolBox::openReportClicked() {
  dialog->close();
  // Calling an empty std::function throws, so without a hook the button just closes the dialog.
  if (openReport) openReport();
}

void TExportCPRToolBox::exportToXML() {
  Ui_cprReportDlg& f = *form;
  const double startMm = f.sboxStart->value();
  const double endMm = f.sboxEnd->value();
  // The lower bound also keeps the divisor of the section count below away from zero.
  const double stepMm = std::max(f.sboxStep->value(), kMinimumStepMm);
  // toInt gives 0 for text that is not a number, and the max turns that into one slice.
  const int slices = f.cprSlices->isChecked() ? std::max(1, f.cprStackCount->currentText().toInt()) : 1;
  const int half = slices / 2;
  const double offsetMm = f.cprStackOffset->value();
  // The outermost slice lies half * offsetMm from the curve: 5 slices 5 mm apart reach 2 * 5 = 10
  // mm and pass, 7 reach 15 mm and are refused. The small tolerance admits a product that rounding
  // puts just above the limit.
  if (f.cprSlices->isChecked() && half * offsetMm > kOffsetLimitMm + 1e-9) {
    vl::MessageRequest box;
    box.kind = vl::MessageKind::Warning;
    box.parent = dialog.get();
    box.title = tr("CPR Report");
    box.text = tr("%1 slices %2 mm apart reach %3 mm from the panoramic curve, beyond its limit of %4 mm. "
                  "Please choose fewer slices or a smaller offset.")
                   .arg(slices)
                   .arg(offsetMm)
                   .arg(half * offsetMm)
                   .arg(kOffsetLimitMm);
    box.buttons = QMessageBox::Ok;
    vl::ShowMessage(box);
    return;
  }
  const double start = exporter->MmToModel(startMm);
  const double end = exporter->MmToModel(endMm);
  const double step = exporter->MmToModel(stepMm);
  const double sections = std::max(0.0, (endMm - startMm) / stepMm);
  // Each step counts 5: three views, the panoramic slices, two slab steps and the sections. From 0
  // to 40 mm at step 1 with one slice, the maximum is (40 + 1 + 5) * 5 = 230.
  f.progress->setRange(0, static_cast<int>(std::trunc((sections + slices + 5) * 5.0)));
  f.progress->setValue(0);
  const BusyCursor wait;
  const auto advance = [&f] { f.progress->setValue(f.progress->value() + 5); };

  const double offset = exporter->MmToModel(offsetMm);
  // The flag has to be set before the first picture is drawn, and the tab opened before anything
  // is written into it.
  exporter->SetExportObjects(f.export3DObjects->isChecked());
  exporter->OpenReportTab(QStringLiteral("CPR_Cross_Section"));
  exporter->ExportCurveOwnerView();
  advance();
  exporter->ExportMPRImage(1);
  advance();
  exporter->ExportMPRImage(2);
  advance();
  if (f.cprSlices->isChecked()) {
    // Shifts are relative to the present position. With 5 slices 5 mm apart, half is 2: this shift
    // goes to -10 mm, the first loop to -5, the reset to 0, and the second loop to 5 and 10.
    exporter->ShiftCurve(-half * offset);
    exporter->ExportPanoramicWithCurve();
    advance();
    for (int i = 0; i < half - 1; ++i) {
      exporter->ShiftCurve(offset);
      exporter->ExportPanoramicWithCurve();
      advance();
    }
    // A reset, not one more shift, puts the middle picture on the curve itself, free of rounding
    // from the summed shifts.
    exporter->ResetCurveOffset();
    exporter->ExportPanoramicWithCurve();
    advance();
    for (int i = 0; i < half; ++i) {
      exporter->ShiftCurve(offset);
      exporter->ExportPanoramicWithCurve();
      advance();
    }
    // Without this the slabs and cross-sections below would be taken from the curve at its last
    // offset.
    exporter->ResetCurveOffset();
  } else {
    exporter->ExportPanoramicWithCurve();
    advance();
  }
  // The bar advances whether or not a slab is wanted, because its range counts both.
  if (f.mip->isChecked()) exporter->ExportSlab(1, exporter->MmToModel(f.mipThickness->value()));
  advance();
  if (f.raysum->isChecked()) exporter->ExportSlab(2, exporter->MmToModel(f.raysumThickness->value()));
  advance();
  exporter->ExportCrossSections(start, end, step, f.sboxImageSize->value(), f.progress, 5);
  // The section count can be fractional and the range is cut to a whole number, so the bar is
  // filled explicitly at the end.
  f.progress->setValue(f.progress->maximum());
}
