#include "TCPRToolBox.h"

#include "ErrorReporting.h"
#include "FileDialogFolder.h"
#include "TCPRCurve.h"
#include "TCPRShapeFile.h"
#include "TCPRShapeIndicator.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Layout type of the panoramic-curve drawing layout; collection mode that draws a curve.
constexpr int kPanoramicDrawingLayout = 4;

QString Tr(const char* text) { return QCoreApplication::translate("TCPRToolBox", text); }

}  // namespace

TCPRToolBox::TCPRToolBox(TItem3DCollection* items3D, TItem2DCollection* items2D,
                         TControl3DCollection* controls, QWidget* parent)
    : TToolBox(parent), items3D(items3D), items2D(items2D), controls(controls) {
  setObjectName("TCPRToolBox");
  // The panel lives as long as the window: its menu entry is the dock's own toggle action.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(content);

  shapeCombo = new QComboBox(content);
  shapeCombo->addItem("MANDIBLE");
  shapeCombo->addItem("MAXILLA");
  scaleLabel = new QLabel(content);
  scaleSlider = new QSlider(Qt::Horizontal, content);
  scaleSlider->setRange(80, 120);
  scaleSlider->setValue(100);
  scaleLabel->setText(QString::number(scaleSlider->value()));
  layout->addWidget(shapeCombo);
  layout->addWidget(scaleLabel);
  layout->addWidget(scaleSlider);

  struct Button {
    const char* text;
    void (TCPRToolBox::*slot)();
  };
  const Button buttons[] = {{"Save shape to XML (testing)", &TCPRToolBox::saveCPRShapeData},
                            {"Load shape from XML (testing)", &TCPRToolBox::loadCPRShapeData},
                            {"Manual", &TCPRToolBox::startManual},
                            {"Finish", &TCPRToolBox::endManual},
                            {"Auto", &TCPRToolBox::autoCreate},
                            {"STL", &TCPRToolBox::testSTLWidget}};
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), content);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, b.slot);
  }

  connect(shapeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int index) { cbShapeChanged(shapeCombo->itemText(index)); });
  connect(scaleSlider, &QSlider::sliderMoved, this, &TCPRToolBox::scaleChanged);
}

TCPRToolBox::~TCPRToolBox() = default;

void TCPRToolBox::SetShapeIndicator(TCPRShapeIndicator* indicator) { shapeIndicator = indicator; }

void TCPRToolBox::hideEvent(QHideEvent* event) {
  QDockWidget::hideEvent(event);
  emit onHide();
}

void TCPRToolBox::SwitchToPanoramicDrawing() {
  if (controls) controls->EnableDentalControl();
  PlannerServices().SetLayoutType(kPanoramicDrawingLayout);
}

void TCPRToolBox::startManual() {
  SwitchToPanoramicDrawing();
  if (items3D) {
    items3D->CreateCPRCurve("manual");
    items3D->SetMode(TItem3DCollection::kModeCPRCurve);
  }
  TPlannerServices& services = PlannerServices();
  if (TPresenterWindow* panoramic = services.GetPresenterWindow(CPR, 0)) {
    panoramic->UpdateToolbars();
  }
  services.Draw(nullptr);
}

void TCPRToolBox::endManual() {}

void TCPRToolBox::autoCreate() {
  TPlannerServices& services = PlannerServices();
  if (!services.GetPresenterWindow(CPR, 0)) SwitchToPanoramicDrawing();
  TPresenterWindow* axial = services.GetPresenterWindow(AXIAL, 0);
  if (axial && items3D) items3D->AutoCreateCPR(axial->GetWidget2D());
}

void TCPRToolBox::testSTLWidget() {}

void TCPRToolBox::cbShapeChanged(const QString& text) {
  if (!shapeIndicator) return;
  shapeIndicator->SetShapeType(TCPRShapeFile::TypeFromName(text));
}

void TCPRToolBox::scaleChanged(int value) {
  scaleLabel->setText(QString::number(value));
  if (!shapeIndicator) return;
  shapeIndicator->SetScale(value / 100.0);
  repaint();
  shapeIndicator->ApplyShape();
}

TCPRShapeIndicator* TCPRToolBox::EnsureShapeIndicator() {
  if (shapeIndicator || !items2D) return shapeIndicator;
  // An indicator the window already shows is taken over with its box; a new one only without.
  shapeIndicator =
      qobject_cast<TCPRShapeIndicator*>(items2D->FindItemOfType(_CPR_SHAPE_INDICATOR));
  if (!shapeIndicator) shapeIndicator = TCPRShapeIndicator::Switch(items2D, true);
  return shapeIndicator;
}

void TCPRToolBox::saveCPRShapeData() {
  const QString path =
      QFileDialog::getSaveFileName(this, Tr("Save shape data"), FileDialogStartFolder(QDir::homePath() + "/Desktop"),
                                   "XML (*.xml)");
  // A cancelled dialog writes nothing.
  if (path.isEmpty()) return;
  SaveShapeTo(path);
}

bool TCPRToolBox::SaveShapeTo(const QString& path) {
  if (path.isEmpty()) return false;
  TCPRShapeIndicator* indicator = EnsureShapeIndicator();
  if (!indicator) return false;
  // The indicator reports a missing curve or axial view itself and then keeps its old shape;
  // what it holds is what gets stored.
  TPlannerServices& services = PlannerServices();
  TItem3DCollection* curves = services.GetItem3DCollection();
  const bool indicatorReports = !curves || !curves->GetCurrentCPR() ||
                                !services.GetPresenterWindow(AXIAL, 0);
  indicator->InputFormCurrentCPR();
  // A file of fewer than two points could never be loaded again: nothing is written.
  if (indicator->GetShapePointCount() < 2) {
    if (!indicatorReports) CatchException(Tr("Not enough curve points for Pano"));
    return false;
  }
  QString error;
  if (!TCPRShapeFile::FromIndicator(*indicator).Write(path, &error)) {
    CatchException(error);
    return false;
  }
  return true;
}

void TCPRToolBox::loadCPRShapeData() {
  const QString path =
      QFileDialog::getOpenFileName(this, Tr("Save shape data"), FileDialogStartFolder(QString()), "XML (*.xml)");
  if (path.isEmpty()) return;
  LoadShapeFrom(path);
}

bool TCPRToolBox::LoadShapeFrom(const QString& path) {
  if (path.isEmpty()) return false;
  // The whole file is checked before the layout, the curves or the indicator change.
  TCPRShapeFile shape;
  QString error;
  if (!shape.Read(path, &error)) {
    CatchException(error);
    return false;
  }
  TPlannerServices& services = PlannerServices();
  if (!services.GetPresenterWindow(CPR, 0)) SwitchToPanoramicDrawing();
  TCPRCurve* curve = items3D ? items3D->CreateCPRCurve(path) : nullptr;
  // The shape is rebuilt into the current curve: that must be the new one, also while no
  // panoramic window (which makes a new curve current) is open yet.
  if (curve && items3D->GetCurrentCPR() != curve) items3D->SetCurrentCPR(curve);
  // Switch deletes the old indicator, adds a new one on the visible axial window and centres it.
  TCPRShapeIndicator* indicator =
      items2D ? TCPRShapeIndicator::Switch(items2D, true) : shapeIndicator.data();
  shapeIndicator = indicator;
  if (!indicator) return false;
  shape.ApplyTo(*indicator);
  if (indicator->ApplyShape() && curve && curve->IsDrawing()) curve->FinishDrawing();
  const QSignalBlocker blockCombo(shapeCombo);
  // Rounded: 0.29 x 100 is 28.999... in doubles.
  scaleSlider->setValue(static_cast<int>(std::lround(indicator->GetScale() * 100)));
  scaleLabel->setText(QString::number(scaleSlider->value()));
  // A custom shape has no item: the combo then shows none.
  const int type = indicator->GetShapeType();
  shapeCombo->setCurrentIndex(type < shapeCombo->count() ? type : -1);
  return true;
}
