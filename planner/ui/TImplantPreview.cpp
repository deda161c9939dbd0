/*
 * Shows the selected implant as a picture with its name on top, and hands its company, model and
 * size lines to labels owned elsewhere. ShowImplant is the main path: it renders the picture,
 * composes the lines, shows both and then loads the sibling sizes. Two implants are tracked
 * separately: the previewed one is dropped when empty text is shown, while the one owning the size
 * data stays. The strip and the layout manager call each other, so a flag and a remembered panel
 * implant stop the exchange from going round in circles.
 */
#include "TImplantPreview.h"

#include "DisconnectSignals.h"
#include "ErrorReporting.h"
#include "TClickLabel.h"
#include "TImplant.h"
#include "TImplantInformation.h"
#include "TImplantSiblingListForm.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr auto kTransparent = "QLabel { background: transparent; }";

// The real primary screen's size; the kit's PrimaryScreenSize answers the size tests may fix.
QSize PhysicalScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the fallback still gives usable sizes: 1920 * 0.11458333 rounds to a panel
  // width of 220, and 1080 * 0.27777778 to a picture height of 300.
  return screen ? screen->size() : QSize(1920, 1080);
}

}  // namespace

TImplantPreview::TImplantPreview(QWidget* parent, int /*flag*/) : QWidget(parent) {
  setObjectName("implantPreview");
  setStyleSheet("QWidget {background-color: transparent; }");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  outerWidget = new QWidget(this);
  outerWidget->setObjectName("outerWidget");
  outerWidget->setStyleSheet("QWidget#outerWidget {background-color: transparent; border: none; }");
  outerLayout = new QVBoxLayout(outerWidget);
  outerLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(outerWidget);
  companyText = implantText = sizeText = tr("none");
  RecreateLabels();
}

// The chooser's parent can be the main form, so destroying this strip would not take the dialog
// along. If that parent went first, the QPointer is already null and the delete does nothing.
TImplantPreview::~TImplantPreview() { delete chooserDialog; }

int TImplantPreview::PanelWidth() { return qRound(PhysicalScreenSize().width() * 0.11458333); }

int TImplantPreview::PictureHeight() { return qRound(PhysicalScreenSize().height() * 0.27777778); }

void TImplantPreview::SetTextLabels(QLabel* company, QLabel* implant, QLabel* size) {
  companyLabel_ = company;
  implantLabel_ = implant;
  // The filter moves with the label, so a click on a replaced label no longer reaches the chooser.
  // Passing the same label again leaves one filter installed, and null simply detaches the old
  // one.
  if (sizeLabel_) sizeLabel_->removeEventFilter(this);
  sizeLabel_ = size;
  if (sizeLabel_) sizeLabel_->installEventFilter(this);
  OfferSizeChooserOnSizeLabel();
}

bool TImplantPreview::InSleeveMode() const {
  // A link missing from this chain counts as being outside the sleeve stage.
  return frmmainform && frmmainform->tLayoutManager && frmmainform->tLayoutManager->sleeveStage;
}

QWidget* TImplantPreview::ChangeMeasurementPanel() const {
  return frmmainform && frmmainform->ui ? frmmainform->ui->changeMeasurementPnl : nullptr;
}

// ---- the picture ------------------------------------------------------------------------------

void TImplantPreview::RecreateLabels() {
  // The old labels may be the sender of the click that led here (the library dialog re-shows the
  // implant): they go once the event is done, not under its feet.
  for (TClickLabel* old : {nameLabel, imageLabel}) {
    if (!old) continue;
    old->hide();
    vl::kit::DisconnectOwnSignals(old);
    old->deleteLater();
  }
  imageLabel = new TClickLabel(outerWidget);
  // The name is a child of the picture label: its position is relative to the picture, and hiding
  // the picture hides the name too.
  nameLabel = new TClickLabel(imageLabel);
  outerLayout->addWidget(imageLabel);
  nameLabel->setObjectName("implantName");
  imageLabel->setObjectName("implantImage");
  QFont font = QApplication::font();
  font.setPixelSize(20);
  nameLabel->setFont(font);
  // Fresh labels carry none of the old connections, so the main form has to wire them again. This
  // is done only for the strip the main form itself holds.
  if (frmmainform && frmmainform->implantPreview == this) frmmainform->ConnectChangeMeasurement(false);
}

QImage TImplantPreview::BlackToTransparent(const QImage& picture) {
  // In ARGB32 each pixel is exactly one QRgb, which the scan line casts below depend on. A null
  // picture has no rows, so the loops are skipped and the result is null as well.
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage result(source.size(), QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  for (int y = 0; y < source.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    // The match is exact: 0xFF000000 becomes 0, while a near black such as 0xFF010101 or a
    // half-transparent black is kept.
    for (int x = 0; x < source.width(); ++x) out[x] = in[x] == qRgba(0, 0, 0, 255) ? qRgba(0, 0, 0, 0) : in[x];
  }
  return result;
}

void TImplantPreview::SetPreviewImage(const QImage& picture) {
  imageLabel->setPixmap(QPixmap::fromImage(BlackToTransparent(picture)));
  imageLabel->setAlignment(Qt::AlignCenter);
  imageLabel->setScaledContents(false);
  imageLabel->setStyleSheet(kTransparent);
}

// ---- the lines --------------------------------------------------------------------------------

QStringList TImplantPreview::DescriptionOf(TImplant& implant) {
  QString size = implant.GetOriginalName();
  if (size.isEmpty()) {
    const double diameter = implant.GetImplantDiameter();
    const double length = implant.GetImplantLength();
    // Both measures must be positive, otherwise the size line stays empty. A mesh of 4.1 by 10
    // gives "4.1 x 10.0mm".
    if (diameter > 0 && length > 0)
      size = QString("%1 x %2mm").arg(QString::number(diameter, 'f', 1), QString::number(length, 'f', 1));
  }
  return {implant.GetManufacturerName(), implant.GetModelName(), size};
}

QString TImplantPreview::InformationTextOf(TImplant& implant) {
  if (implant.GetType() != _IMPLANT) return QString();
  if (!implant.GetManufacturerName().isEmpty()) return DescriptionOf(implant).join('\n');
  // For 4.1 by 10 this is "4.10x10.00" and a line end, which DistributeLines splits into two
  // lines: the measures go to the company label and the implant label is emptied.
  return QString("%1x%2\n").arg(QString::number(implant.GetImplantDiameter(), 'f', 2),
                                QString::number(implant.GetImplantLength(), 'f', 2));
}

void TImplantPreview::DistributeLines(const QString& text, bool clearFirst) {
  // In the sleeve stage neither the labels nor the stored lines are touched, not even by empty
  // text.
  if (InSleeveMode()) return;
  QLabel* labels[] = {companyLabel_, implantLabel_, sizeLabel_};
  // Labels and stored lines are paired by index. A line is stored even when its label is null, so
  // the text getters still answer it.
  QString* stored[] = {&companyText, &implantText, &sizeText};
  if (clearFirst)
    for (QLabel* label : labels)
      if (label) label->clear();
  if (text.isEmpty()) {
    // Nothing to show: every label and every stored line goes, so the last implant's company,
    // model and size cannot come back at the next arrangement.
    for (int i = 0; i < 3; ++i) {
      if (labels[i]) labels[i]->clear();
      stored[i]->clear();
    }
    return;
  }
  const QStringList lines = text.split('\n');
  for (int i = 0; i < 3 && i < lines.size(); ++i) {
    if (labels[i]) labels[i]->setText(lines.at(i));
    *stored[i] = lines.at(i);
  }
}

void TImplantPreview::SyncImplantPanel(const QString& text) {
  // The previewed implant has to be forgotten before it is read below, so that empty text makes
  // the panel follow null.
  if (text.isEmpty()) previewedImplant = nullptr;
  TImplant* implant = PreviewedImplant();
  if (implant == panelImplant.data()) return;
  // Recorded before the layout manager is called, so a nested call for the same implant returns at
  // the comparison above.
  panelImplant = implant;
  if (!frmmainform || !frmmainform->tLayoutManager) return;
  // The panel's update asks this strip for the implant again; it is shown already.
  const bool wasSyncing = syncing_;
  // While this is set, ShowImplant ignores a request for the implant already previewed. The
  // earlier value is put back afterwards, so a nested call does not lift the guard of the outer
  // one.
  syncing_ = true;
  frmmainform->tLayoutManager->UpdateImplantPanel(implant);
  syncing_ = wasSyncing;
}

// ---- showing ----------------------------------------------------------------------------------

void TImplantPreview::ShowPreview(const QImage& picture, const QString& text, const QString& name) {
  const int width = PanelWidth();
  const int height = parentWidget() ? parentWidget()->height() : PictureHeight();
  // With a panel 220 wide the strip starts at 5 and is 215 wide, so it ends at the panel's right
  // edge.
  setGeometry(5, 1, width - 5, height - 5);
  RecreateLabels();
  imageLabel->hide();
  nameLabel->hide();
  SetPreviewImage(picture);
  nameLabel->setGeometry(2, 5, width - 5, 30);
  nameLabel->setStyleSheet(kTransparent);
  DistributeLines(text, false);
  nameLabel->setText(name);
  outerWidget->raise();
  imageLabel->show();
  nameLabel->show();
  nameLabel->raise();
  imageLabel->repaint();
  nameLabel->repaint();
  if (parentWidget()) parentWidget()->show();
  // Comes last because the layout manager may call back into the strip, whose labels and stored
  // lines are complete by now.
  SyncImplantPanel(text);
}

// Reuses the existing labels instead of making new ones as ShowPreview does. Empty text also drops
// the previewed implant through SyncImplantPanel, but the size data and its implant remain.
void TImplantPreview::ShowEmptyPreview(const QImage& picture, const QString& text, const QString& name) {
  const int height = parentWidget() ? parentWidget()->height() : PictureHeight();
  setGeometry(0, 0, PanelWidth(), height);
  SetPreviewImage(picture);
  nameLabel->setText(name);
  nameLabel->raise();
  outerWidget->raise();
  DistributeLines(text, true);
  imageLabel->show();
  nameLabel->setText(name);
  nameLabel->show();
  SyncImplantPanel(text);
}

void TImplantPreview::ShowImplant(TImplant* implant) {
  if (!implant) {
    previewedImplant = nullptr;
    return;
  }
  if (syncing_ && implant == PreviewedImplant()) return;
  // The selected-implant panel asked for this implant: it follows it already.
  panelImplant = implant;
  // Set before ShowPreview, where SyncImplantPanel finds it equal to the panel's implant and makes
  // no call. If the information text is empty, as for a type other than _IMPLANT, it is forgotten
  // there again and the panel is updated with null.
  previewedImplant = implant;
  const QImage picture = PictureOf(*implant, QSize(PanelWidth(), PictureHeight()));
  ShowPreview(picture, InformationTextOf(*implant), implant->GetName());
  // The sibling sizes are those the library gave the implant; one without keeps those already
  // offered for it.
  QStringList sizes = implant->GetSameManufacturerImplants();
  // This must run before SetSizeData, which replaces both the siblings and the current implant
  // compared here.
  if (sizes.isEmpty() && implant == CurrentImplant()) sizes = siblings;
  SetSizeData(sizes, implant, implant->GetOriginalName());
}

TImplant* TImplantPreview::Implant() const { return PreviewedImplant(); }

// The QPointer turns null when the implant is destroyed, so callers get null rather than a
// dangling pointer.
TImplant* TImplantPreview::PreviewedImplant() const { return qobject_cast<TImplant*>(previewedImplant.data()); }

TImplant* TImplantPreview::CurrentImplant() const { return qobject_cast<TImplant*>(currentImplant.data()); }

void TImplantPreview::SetPreviewedImplant(TImplant* implant) { previewedImplant = implant; }

// ---- sizes ------------------------------------------------------------------------------------

void TImplantPreview::SetSizeData(const QStringList& siblingSizes, TImplant* implant, const QString& name) {
  if (QWidget* panel = ChangeMeasurementPanel()) panel->setEnabled(!(implant && implant->IsFixationPin()));
  siblings = siblingSizes;
  sizeName = name.isEmpty() ? QStringLiteral("4x10") : name;
  // Emptied first, so a name that cannot be split does not inherit the previous implant's
  // measures.
  diameterText.clear();
  lengthText.clear();
  if (!TImplantInformation::SplitSizeName(sizeName, diameterText, lengthText))
    CatchException(QStringLiteral("Wrong implant name format:") + sizeName);
  // Has to be set before the chooser is filled and offered, as both read CurrentImplant.
  currentImplant = implant;
  // The size Cancel and Escape return to. Picking sizes in the chooser does not move it, so
  // several tries are undone together.
  restoreDiameterText = diameterText;
  restoreLengthText = lengthText;
  // FillChooser does nothing until the form exists, hence this order.
  BuildChooser();
  FillChooser();
  OfferSizeChooserOnSizeLabel();
  if (implant && frmmainform && frmmainform->implantInformation)
    frmmainform->implantInformation->ShowForImplant(implant);
}

void TImplantPreview::UpdateMeasurement(TImplant* implant, const QString& name, bool redraw) {
  if (sizeLabel_) sizeLabel_->setText(tr("Measurement: ") + QStringLiteral(" ") + name);
  sizeName = name;
  if (implant) SetPreviewImage(PictureOf(*implant, QSize(PanelWidth(), PictureHeight())));
  if (QWidget* panel = ChangeMeasurementPanel()) panel->setEnabled(!(implant && implant->IsFixationPin()));
  if (redraw && implant && frmmainform) {
    if (TItem3DCollection* items = frmmainform->GetItem3DCollection()) items->CheckCollisions(implant, 0);
    if (frmmainform->tLayoutManager) frmmainform->tLayoutManager->Draw();
  }
  // The stored line is taken from the label with its prefix, so putting it back after an
  // arrangement shows the same text.
  if (sizeLabel_) sizeText = sizeLabel_->text();
}

void TImplantPreview::RefreshAfterArrange() {
  imageLabel->updateGeometry();
  imageLabel->repaint();
  if (TImplant* implant = CurrentImplant()) {
    if (frmmainform && frmmainform->implantInformation) frmmainform->implantInformation->ShowForImplant(implant);
    // Without redraw there is no collision check and no Draw call, only a fresh size line and
    // picture.
    UpdateMeasurement(implant, sizeName, false);
  }
  imageLabel->show();
}

void TImplantPreview::HideImage() { imageLabel->hide(); }

void TImplantPreview::showChangeMeasurementDialog() {
  // Uses the implant of the size data, so editing still works after the previewed one was cleared.
  if (TImplant* implant = CurrentImplant()) implant->editImplant();
}
