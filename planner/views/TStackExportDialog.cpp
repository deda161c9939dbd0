/*
 * Connects the controls of a small form to a stack exporter and keeps the user's thickness, range
 * and full-range choice between openings. Open loads the kept values into the controls and hands
 * them to the exporter; after that each effective change goes through PassParameters, which also
 * shows the stack. Create obtains a report store, lets the two reference views write into it and
 * then the exporter. Every way of closing ends in closeStackExportDlg, which hides the stack.
 */
#include "TStackExportDialog.h"

#include "TButton.h"
#include "TImageType.h"
#include "TStackExporter.h"
#include "TStyleDialog.h"
#include "TWidget2D.h"

#include <QCheckBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QSpacerItem>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The path is resolved from the executable's folder, not the working directory, so the application
// object must exist before a dialog is built.
QString Resource(const char* name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/") + QLatin1String(name);
}

}  // namespace

TStackExportDialog::TStackExportDialog(TStackExporter* exporterArg, std::function<double(double)> mmToModelArg,
                                       TStackReportTarget targetArg, QWidget* parent)
    : QDialog(parent), exporter(exporterArg), mmToModel(std::move(mmToModelArg)), target(std::move(targetArg)) {
  // Calling an empty std::function throws, so without a converter millimetres pass through
  // unchanged: 2 mm reaches the exporter as 2.
  if (!mmToModel) mmToModel = [](double mm) { return mm; };
  // The form comes first because the styling and the connections below use the buttons and
  // controls it creates.
  BuildForm();
  TStyleDialog::ApplyDialogStyleSheet(this);
  TStyleDialog::ApplyOkButtonStyle(createButton);
  createButton->setText(tr("Create"));
  TStyleDialog::ApplyCancelButtonStyle(cancelButton);
  cancelButton->setText(tr("Close"));
  openButton->SetIcons(Resource("reportup.png"), Resource("reportdown.png"), QString(), QString(), QString());
  openButton->setIconSize(QSize(25, 25));
  openButton->SetText(tr("Open Report"), Qt::ToolButtonTextBesideIcon);
  openButton->setToolTip(openButton->text());
  // 100 pixels, or as wide as our fonts need for the whole caption.
  openButton->setFixedWidth(std::max(100, openButton->sizeHint().width()));
  TStyleDialog::ApplyDialogButtonStyle(openButton);
  // Setting a style sheet replaces the old one, so the border rule is appended to the sheet the
  // button already has.
  openButton->setStyleSheet(openButton->styleSheet() +
                            " TButton { border-style: outset; border-width: 1px; border-radius: 5px; border-color: gray; }");

  connect(openButton, &QAbstractButton::clicked, this, &TStackExportDialog::openReportClicked);
  connect(this, &QDialog::finished, this, &TStackExportDialog::closeStackExportDlg);
  connect(cancelButton, &QAbstractButton::clicked, this, &TStackExportDialog::closeStackExportDlg);
  connect(createButton, &QAbstractButton::clicked, this, &TStackExportDialog::exportStackToXML);
  connect(rangeSlider, &QSlider::valueChanged, this, &TStackExportDialog::stackRangeSliderChanged);
  connect(thicknessBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
          &TStackExportDialog::thicknessSpinBoxChanged);
  connect(fullRangeBox, &QCheckBox::stateChanged, this, &TStackExportDialog::stackRangeStateChanged);
}

// A dialog destroyed while still open never emits finished, so the stack is hidden here. The
// exporter is a plain pointer that the dialog does not own; it must outlive the dialog.
TStackExportDialog::~TStackExportDialog() {
  if (exporter && isVisible()) exporter->ShowStack(false);
}

void TStackExportDialog::BuildForm() {
  setObjectName(QStringLiteral("exportMPRDialog"));
  // The planner stays usable while the dialog is open: the user moves the views to place the stack.
  setWindowModality(Qt::NonModal);
  // Changing window flags hides a widget that is already showing, so this belongs in construction,
  // before Open calls show.
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  resize(433, 175);
  setWindowTitle(tr("Cross Section Options"));

  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("layoutWidget"));
  row->setGeometry(68, 132, 351, 33);
  auto* buttons = new QHBoxLayout(row);
  buttons->setObjectName(QStringLiteral("hboxLayout"));
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
  createButton = new TButton(row);
  createButton->setObjectName(QStringLiteral("createButton"));
  buttons->addWidget(createButton);
  cancelButton = new TButton(row);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(cancelButton);
  openButton = new TButton(row);
  openButton->setObjectName(QStringLiteral("openButton"));
  openButton->setText(tr("Open Reports"));
  buttons->addWidget(openButton);

  auto* thicknessLabel = new QLabel(tr("Thickness"), this);
  thicknessLabel->setObjectName(QStringLiteral("label"));
  thicknessLabel->setGeometry(20, 20, 81, 22);
  thicknessBox = new QDoubleSpinBox(this);
  thicknessBox->setObjectName(QStringLiteral("thicknessDoubleSpinBox"));
  thicknessBox->setGeometry(104, 20, 61, 22);
  // One decimal means the box rounds thicknesses to 0.1 mm; Open reads the rounded value back.
  thicknessBox->setDecimals(1);
  auto* rangeLabel = new QLabel(tr("Range"), this);
  rangeLabel->setObjectName(QStringLiteral("label_2"));
  rangeLabel->setGeometry(20, 52, 81, 22);
  fullRangeBox = new QCheckBox(tr("Full Range"), this);
  fullRangeBox->setObjectName(QStringLiteral("fullRangeCB"));
  fullRangeBox->setGeometry(232, 20, 191, 22);
  rangeSlider = new QSlider(Qt::Horizontal, this);
  rangeSlider->setObjectName(QStringLiteral("rangeSlider"));
  rangeSlider->setGeometry(104, 56, 313, 19);
  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setGeometry(20, 88, 397, 23);
  progressBar->setValue(0);
  progressBar->setAlignment(Qt::AlignCenter);
}

// The name is not translated. An empty result makes exportStackToXML skip addTab, so nothing is
// written for such a view.
QString TStackExportDialog::TabName(int imageType) {
  switch (imageType) {
    case AXIAL: return QStringLiteral("Axial_Cross_Section");
    case CORONAL: return QStringLiteral("Coronal_Cross_Section");
    case SAGITTAL: return QStringLiteral("Sagittal_Cross_Section");
    default: return QString();
  }
}

// On false, first and second keep the caller's values, so test the result before using them.
bool TStackExportDialog::ReferenceTypes(int imageType, int& first, int& second) {
  switch (imageType) {
    case AXIAL: first = CORONAL, second = SAGITTAL; return true;
    case CORONAL: first = AXIAL, second = SAGITTAL; return true;
    case SAGITTAL: first = AXIAL, second = CORONAL; return true;
    default: return false;
  }
}

// The source is held weakly: this gives null once the view has been destroyed.
TWidget2D* TStackExportDialog::SourceView() const { return source.data(); }

void TStackExportDialog::Open(TWidget2D* view) {
  source = view;
  if (exporter) exporter->SetSourceView(view);
  // Setting the controls emits their change signals. On the first opening the box holds 0, so
  // setRange lifts it to 1; without this flag the slot would store 1 over the kept 2 mm.
  filling = true;
  thicknessBox->setRange(kMinThicknessMm, kMaxThicknessMm);
  thicknessBox->setValue(stackThicknessMm);
  // Reads back what the box accepted, after clamping and rounding, so the exporter gets the
  // thickness the user sees.
  stackThicknessMm = thicknessBox->value();
  rangeSlider->setRange(0, 100);
  rangeSlider->setValue(static_cast<int>(stackRange));
  fullRangeBox->setChecked(fullRange == 1);
  progressBar->setRange(0, 100);
  progressBar->setValue(0);
  filling = false;
  PassParameters();
  show();
  raise();
  activateWindow();
}

// The dialog keeps millimetres and converts only here, so the exporter receives model units. The
// parameters are set before the stack is shown.
void TStackExportDialog::PassParameters() {
  if (!exporter) return;
  exporter->SetStackParameters(mmToModel(stackThicknessMm), stackRange, fullRange);
  exporter->ShowStack(true);
}

void TStackExportDialog::thicknessSpinBoxChanged(double millimetres) {
  if (filling) return;
  stackThicknessMm = millimetres;
  PassParameters();
}

void TStackExportDialog::stackRangeSliderChanged(int value) {
  if (filling) return;
  // Stored even while the full range is on, so a share chosen then takes effect when the box is
  // cleared.
  stackRange = value;
  // With the full range the share does not count: the stack stays as it is.
  if (fullRange == 0) PassParameters();
}

void TStackExportDialog::stackRangeStateChanged(int /*state*/) {
  if (filling) return;
  fullRange = fullRangeBox->isChecked() ? 1 : 0;
  PassParameters();
}

void TStackExportDialog::exportStackToXML() {
  // Reset before the early returns, so GetExportedCount does not report an earlier run after one
  // that wrote nothing.
  exported = 0;
  TWidget2D* view = source.data();
  if (!exporter || !view) return;
  exporter->SetSourceView(view);
  const int count = exporter->GetImageCount();
  // The extra 10 are the two reference images at 5 steps each: 20 stack images give a range of
  // 110, of which the exporter is left 100.
  progressBar->setRange(0, kStepsPerImage * count + 10);
  progressBar->setValue(0);
  if (count < 1) return;
  // Override cursors stack up, so each path from here must reach the restore below; put new early
  // returns above this line.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int type = view->GetImageType();
  QString images, objects;
  CXml* store = nullptr;
  const QString tab = TabName(type);
  if (!tab.isEmpty() && target.addTab) store = target.addTab(tab, &images, &objects);
  int first = 0, second = 0;
  if (store && ReferenceTypes(type, first, second)) {
    for (int reference : {first, second}) {
      TWidget2D* shown = target.referenceView ? target.referenceView(reference) : nullptr;
      if (shown) shown->SaveReportImages(store, images, objects);
      // Advances even when the reference view is not shown, so the stack's share of the bar still
      // starts at 10.
      progressBar->setValue(progressBar->value() + kStepsPerImage);
    }
  }
  if (store) exported = exporter->ExportStack(store, images, objects, progressBar, kStepsPerImage);
  progressBar->setValue(progressBar->maximum());
  QApplication::restoreOverrideCursor();
}

// Reached from the Close button, from openReportClicked and from finished, which also covers
// Escape and the window's own close button. After a Close click it runs twice, and the visibility
// test ends the recursion.
void TStackExportDialog::closeStackExportDlg() {
  if (exporter) exporter->ShowStack(false);
  // Closing runs done(), whose finished() comes back here once the dialog is hidden.
  if (isVisible()) reject();
}

void TStackExportDialog::openReportClicked() {
  // The stack leaves the views before the report editor opens, and the dialog closes even when no
  // openReport callback was given.
  closeStackExportDlg();
  if (target.openReport) target.openReport();
}
