/*
 * Turns the chosen view's plane, two entries in millimetres and a slider percentage into a range
 * of parallel images, previews it in the other views and exports it. SelectView copies the plane,
 * ReadEntries refreshes that copy and converts the entries to model units, and ComputeRange
 * derives the range that both DrawPreview and ExportImages use. The slider and entry handlers just
 * ask the host to redraw, because DrawPreview recomputes the range each time it draws. Until a
 * view is chosen, viewChosen stays false and the reading and drawing methods return early.
 */
#include "TExportSeries.h"

#include "Geometry2D.h"
#include "MessageBoxes.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TExportSeriesHost.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// A number as the user typed it: the user's locale first (the validator's), then the C locale.
bool ParseEntry(const QString& text, double& value) {
  bool ok = false;
  value = QLocale().toDouble(text.trimmed(), &ok);
  // In a locale with a decimal comma such as French, "0,5" is read by the first attempt and "0.5"
  // by this one.
  if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
  // The text may parse as infinity or NaN, which no later computation could use.
  return ok && std::isfinite(value);
}

// Restores the override cursor however the export ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Override cursors form a stack, so a copy would restore twice and take away a cursor set
  // elsewhere.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Decimals of the thickness and spacing entries: the six significant digits of their default
// (a voxel step such as 0.9375 mm or 0.078125 mm).
constexpr int kEntryDecimals = 6;

}  // namespace

TExportSeries::TExportSeries(TExportSeriesHost* hostArg, QWidget* parent) : TToolBox(parent), host(hostArg) {
  setObjectName(QStringLiteral("exportSeriesPanel"));
  setWindowTitle(tr("Export Series"));
  form = new QWidget(GetContent());
  ui.setupUi(form);
  form->move(0, 0);
  GetContent()->setMinimumSize(319, 160);
  resize(320, 160);
  TWidget2D* axial = host ? host->VisibleView(AXIAL) : nullptr;
  TRawData* volume = host ? host->Volume() : nullptr;
  if (!axial || !volume || !axial->GetProvider()) return;  // inert: only the window's close acts

  // Must come before the default step is computed, because it fills the normal that
  // DirectionStepLength is given.
  SelectView(axial);
  const double m = volume->GetMinSpacing();
  // Both entries start at one voxel step along the normal, in millimetres: a minimum spacing of
  // 0.5 mm and a step length of 2 give "1".
  const QString step = QLocale().toString(m * volume->DirectionStepLength(normal), 'g', 6);
  ui.edtThickness->setText(step);
  ui.edtSpacing->setText(step);
  for (QLineEdit* edit : {ui.edtThickness, ui.edtSpacing}) {
    // As many decimals as the default entry can carry, so Return takes it as shown.
    auto* validator = new QDoubleValidator(m, 999, kEntryDecimals, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    // The validator limits typing and holds back returnPressed for unacceptable text. Create isn't
    // bound by it and relies on the checks in ReadEntries.
    edit->setValidator(validator);
  }
  ReadEntries();
  for (QRadioButton* b : {ui.rbAxial, ui.rbCoronal, ui.rbSagittal})
    connect(b, &QRadioButton::clicked, this, &TExportSeries::RadioButtonClick);
  connect(ui.tbRange, &QSlider::valueChanged, this, &TExportSeries::TrackBarChanged);
  connect(ui.edtThickness, &QLineEdit::returnPressed, this, &TExportSeries::EditReturnPressed);
  connect(ui.edtSpacing, &QLineEdit::returnPressed, this, &TExportSeries::EditReturnPressed);
  connect(ui.createButton, &QPushButton::clicked, this, &TExportSeries::CreateButtonClick);
  connect(ui.cancelButton, &QPushButton::clicked, this, &TExportSeries::CloseButtonClick);
  // The minimum of 1 keeps the percentage that ComputeRange uses at 0.01 or more once the slider
  // is set up.
  ui.tbRange->setRange(1, 100);
  ui.tbRange->setValue(100);
  ui.progressBar->setValue(0);
  SetRadioColours();
  ConnectToViews();
  ComputeRange();
}

void TExportSeries::ConnectToViews() {
  if (!viewChosen || !host) return;
  for (TWidget2D* view : host->Views2D())
    if (view) view->AddClient(this);
}

// The host is told in the close event only: a panel deleted with the main window may outlive the
// host, which is another child of that window, and the host's reference to it clears itself.
TExportSeries::~TExportSeries() = default;

void TExportSeries::SetRadioColours() {
  const std::pair<QRadioButton*, QColor> colours[] = {
      {ui.rbAxial, Qt::red}, {ui.rbCoronal, Qt::blue}, {ui.rbSagittal, Qt::green}};
  for (const auto& [button, colour] : colours) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, colour);
    button->setPalette(palette);
  }
}

// Copies the plane instead of pointing into the provider, so the copy is as old as the last call.
// A view without a provider leaves the earlier choice in place.
void TExportSeries::SelectView(TWidget2D* view) {
  if (!view || !view->GetProvider()) return;
  viewChosen = true;
  chosenView = view;
  chosenColour = view->GetPresenter() ? view->GetPresenter()->GetColour() : QColor(Qt::red);
  T2DProvider* provider = view->GetProvider();
  std::copy(provider->GetFrameNormal(), provider->GetFrameNormal() + 3, normal);
  std::copy(provider->GetFrameXAxis(), provider->GetFrameXAxis() + 3, xAxis);
  std::copy(provider->GetFrameYAxis(), provider->GetFrameYAxis() + 3, yAxis);
  std::copy(provider->GetOrigin(), provider->GetOrigin() + 3, planeOrigin);
  // An axis of nearly zero length is left as it is, since normalising it would divide by almost
  // zero.
  for (double* axis : {normal, xAxis, yAxis})
    if (Norm(axis) > 1e-9) Normalize(axis);
  imageSize = provider->GetWidth() * provider->GetHeight();
}

bool TExportSeries::ReadEntries() {
  if (!viewChosen || !chosenView || !host || !host->Volume()) return false;
  // The plane is copied again at each read, so scrolling the chosen view moves the range with it.
  SelectView(chosenView);
  double thicknessMm = 0, spacingMm = 0;
  // Both entries are parsed into locals first, so one bad entry leaves thickness and spacing at
  // their last valid pair.
  if (!ParseEntry(ui.edtThickness->text(), thicknessMm) || !ParseEntry(ui.edtSpacing->text(), spacingMm))
    return false;
  if (!(thicknessMm > 0) || !(spacingMm > 0)) return false;
  const double m = host->Volume()->GetMinSpacing();
  // One model unit is the smallest voxel spacing: 3 mm with a spacing of 0.5 mm becomes 6 units.
  thickness = thicknessMm / m;
  spacing = spacingMm / m;
  return true;
}

void TExportSeries::ComputeRange() {
  const double percent = ui.tbRange->value() / 100.0;
  if (!ReadEntries()) return;
  double extent[3];
  // ReadEntries returned true, so host and volume are known to exist here.
  host->Volume()->GetModelExtent(extent);
  range = ComputeSeriesRange(planeOrigin, normal, extent, percent);
}

TWidget2D* TExportSeries::ChosenView() const { return chosenView.data(); }

QString TExportSeries::SeriesName() const {
  if (!host) return QStringLiteral("Fusion");
  return host->PatientName() + host->PatientId() + host->CaseText() + QStringLiteral("Fusion");
}

void TExportSeries::DrawPreview(TWidget2D* view) {
  // The chosen view is left out because the range runs along its normal and would shrink to a
  // point there.
  if (!viewChosen || !view || !chosenView || view == chosenView) return;
  ComputeRange();
  double viewNormal[3];
  view->GetNormal(viewNormal);
  double d[3];
  // Perpendicular to both normals, this is the direction in which an image plane of the series
  // cuts the plane of this view.
  CrossNormalized(normal, viewNormal, d);
  view->DrawLine(range.start, range.end, chosenColour, 1);
  if (!(range.length > 0) || !(spacing > 0)) return;
  const int count = SeriesImageCount(range.length, spacing);
  const double tickLength = view->height() / 3;
  for (int k = 0; k < count; ++k) {
    double q[3], a[3], b[3];
    for (int i = 0; i < 3; ++i) {
      // The centre of image k lies k spacings from the start: with a spacing of 2, image 3 is 6
      // units along the normal.
      q[i] = range.start[i] + normal[i] * spacing * k;
      // The 100 units either way only give the tick a direction on screen; ResizeSegment2D is then
      // handed the wanted length in pixels.
      a[i] = q[i] + 100 * d[i];
      b[i] = q[i] - 100 * d[i];
    }
    double p1[2], p2[2];
    view->WorldToScreen(a, p1);
    view->WorldToScreen(b, p2);
    ResizeSegment2D(p1, p2, tickLength, 0);
    view->DrawScreenLine(p1[0], p1[1], p2[0], p2[1], chosenColour, 1);
    // The labels count from 0, so 12 images show 0 and 11, and a single image is labelled once.
    if ((k == 0 || k == count - 1) && view->GetBitmap())
      view->GetBitmap()->DrawShadowText(QString::number(k), static_cast<int>(p1[0]), static_cast<int>(p1[1]),
                                        Qt::white);
  }
}

void TExportSeries::CreateButtonClick() {
  // ComputeRange returns nothing on bad entries, so the check is made here first. It also ensures
  // that host isn't null for the calls below.
  if (!ReadEntries()) return;
  ComputeRange();
  const QString folder = host->ChooseOutputFolder();
  if (folder.isEmpty()) return;  // the user cancelled: the panel stays for another try
  ExportImages(folder);
  if (lastResult.failedIndex >= 0) return;  // reported; the panel stays so nothing is lost
  ui.progressBar->setValue(100);
  close();
  host->DrawViews();
}

// Expects ReadEntries and ComputeRange to have just succeeded, because it takes the stored plane,
// range and entries as they are.
void TExportSeries::ExportImages(const QString& folder) {
  TSeriesExportJob job;
  job.volume = host->Volume();
  std::copy(xAxis, xAxis + 3, job.xAxis);
  std::copy(yAxis, yAxis + 3, job.yAxis);
  std::copy(normal, normal + 3, job.normal);
  std::copy(range.start, range.start + 3, job.start);
  job.spacing = spacing;
  job.thickness = thickness;
  // The same function gives the number of ticks in DrawPreview, so the preview and the export
  // agree on the count.
  job.count = SeriesImageCount(range.length, spacing);
  job.folder = folder;
  job.hostCallback = host->SeriesExportCallback();
  job.texts.patientName = host->PatientName();
  job.texts.patientId = host->PatientId();
  job.texts.seriesDescription = SeriesName();
  if (T2DProvider* provider = chosenView ? chosenView->GetProvider() : nullptr) {
    const int low = provider->GetWindowLow(), high = provider->GetWindowHigh();
    // Window limits -100 and 300 give a width of 400 and a centre of 100. The C locale ensures a
    // decimal point, which DICOM decimal strings require.
    job.texts.windowWidth = QLocale::c().toString(double(high - low), 'g', 6);
    job.texts.windowCenter = QLocale::c().toString((low + high) / 2.0, 'g', 6);
  }
  ui.progressBar->setValue(0);
  {
    // The inner block ends the wait cursor before a failure message can open.
    WaitCursor wait;
    lastResult = RunSeriesExport(job, [this, &job](int done) {
      // The factor 100.0 makes this a floating-point division: 1 of 3 images shows 33, not 0.
      ui.progressBar->setValue(static_cast<int>(100.0 * done / job.count));
      return true;
    });
  }
  if (lastResult.failedIndex >= 0) ShowErrorMessage(SeriesFailureMessage(lastResult, job.count, folder));
}

void TExportSeries::CloseButtonClick() {
  close();
  if (host) host->DrawViews();
}

void TExportSeries::RadioButtonClick() {
  int type = -1;
  if (ui.rbAxial->isChecked()) type = AXIAL;
  else if (ui.rbCoronal->isChecked()) type = CORONAL;
  else if (ui.rbSagittal->isChecked()) type = SAGITTAL;
  if (type >= 0 && host) {
    // If the host has no visible view of this type, the earlier choice stays.
    if (TWidget2D* view = host->VisibleView(type)) SelectView(view);
  }
  if (host) host->DrawViews();
}

void TExportSeries::EditReturnPressed() {
  if (host) host->DrawViews();
}

void TExportSeries::TrackBarChanged(int /*value*/) {
  if (host) host->DrawViews();
}

void TExportSeries::closeEvent(QCloseEvent* event) {
  if (host && !closing) {
    // Set before the host is called, so a further close event, even one raised from inside
    // PanelClosed, doesn't notify it twice.
    closing = true;
    host->PanelClosed(this);
  }
  TToolBox::closeEvent(event);
}
