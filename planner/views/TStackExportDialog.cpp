#include "TStackExportDialog.h"

#include "TImageType.h"
#include "TStackExporter.h"
#include "TWidget2D.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>

namespace {

// The progress bar: five steps per image and ten for the overview.
constexpr int kStepsPerImage = 5;
constexpr int kOverviewSteps = 10;

}  // namespace

TStackExportDialog::TStackExportDialog(TStackExporter* exporterArg, TWidget2D* sourceArg, CXml* storeArg,
                                       std::function<double(double)> mmToModelArg, QWidget* parent)
    : QDialog(parent), exporter(exporterArg), source(sourceArg), store(storeArg), mmToModel(std::move(mmToModelArg)) {
  setObjectName("stackExportDialog");
  setWindowTitle(tr("Export Image Stack"));
  if (!mmToModel) mmToModel = [](double mm) { return mm; };

  spacingBox = new QDoubleSpinBox(this);
  spacingBox->setObjectName("spacingBox");
  spacingBox->setRange(kMinSpacingMm, kMaxSpacingMm);
  spacingBox->setDecimals(1);
  spacingBox->setSingleStep(0.5);
  spacingBox->setSuffix(" mm");
  spacingBox->setValue(1.0);

  rangeSlider = new QSlider(Qt::Horizontal, this);
  rangeSlider->setObjectName("rangeSlider");
  rangeSlider->setRange(0, 100);
  rangeSlider->setValue(100);
  rangeLabel = new QLabel(this);
  rangeLabel->setMinimumWidth(40);
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(rangeSlider, 1);
  rangeRow->addWidget(rangeLabel);

  wholeVolumeBox = new QCheckBox(tr("Whole volume"), this);
  wholeVolumeBox->setObjectName("wholeVolumeBox");
  wholeVolumeBox->setChecked(true);

  countLabel = new QLabel(this);
  countLabel->setObjectName("countLabel");
  progressBar = new QProgressBar(this);
  progressBar->setObjectName("progressBar");
  progressBar->setValue(0);

  auto* form = new QFormLayout;
  form->addRow(tr("Spacing"), spacingBox);
  form->addRow(tr("Range"), rangeRow);
  form->addRow(QString(), wholeVolumeBox);
  form->addRow(tr("Images"), countLabel);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  exportButton = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
  exportButton->setObjectName("exportButton");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(exportButton, &QPushButton::clicked, this, &TStackExportDialog::ExportStack);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(progressBar);
  layout->addWidget(buttons);

  connect(spacingBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { ParametersChanged(); });
  connect(rangeSlider, &QSlider::valueChanged, this, [this] { ParametersChanged(); });
  connect(wholeVolumeBox, &QCheckBox::toggled, this, [this] { ParametersChanged(); });

  if (exporter) {
    exporter->SetSourceView(source);
    shown = true;
  }
  ParametersChanged();
}

TStackExportDialog::~TStackExportDialog() {
  if (exporter && shown) exporter->ShowStack(false);
}

QString TStackExportDialog::OverviewName(int imageType) {
  switch (imageType) {
    case AXIAL: return QStringLiteral("Axial_Cross_Section");
    case CORONAL: return QStringLiteral("Coronal_Cross_Section");
    case SAGITTAL: return QStringLiteral("Sagittal_Cross_Section");
    default: return QString();
  }
}

void TStackExportDialog::ParametersChanged() {
  const bool whole = wholeVolumeBox->isChecked();
  rangeSlider->setEnabled(!whole);
  rangeLabel->setText(QString::number(rangeSlider->value()) + " %");
  const int count = [&] {
    if (!exporter) return 0;
    exporter->SetStackParameters(mmToModel(spacingBox->value()), rangeSlider->value(), whole ? 1 : 0);
    exporter->ShowStack(true);
    return exporter->GetImageCount();
  }();
  countLabel->setText(QString::number(count));
  exportButton->setEnabled(exporter && store && source && count > 0);
}

void TStackExportDialog::ExportStack() {
  exported = 0;
  if (!exporter || !store || !source) return;
  const int count = exporter->GetImageCount();
  if (count < 1) return;
  progressBar->setRange(0, kStepsPerImage * count + kOverviewSteps);
  progressBar->setValue(0);
  const QString overview = OverviewName(source->GetImageType());
  if (!overview.isEmpty()) {
    exporter->SaveOverviewImage(store, overview + "::IMAGES::", overview + "::OBJECTS::");
  }
  progressBar->setValue(kOverviewSteps);
  exported = exporter->ExportStack(store, kStackImages, kStackObjects, progressBar, kStepsPerImage);
  progressBar->setValue(progressBar->maximum());
  countLabel->setText(tr("%1 of %2 exported").arg(exported).arg(count));
}

void TStackExportDialog::done(int result) {
  if (exporter && shown) {
    exporter->ShowStack(false);
    shown = false;
  }
  QDialog::done(result);
}
