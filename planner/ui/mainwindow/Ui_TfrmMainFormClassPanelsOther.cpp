// The panels of the form outside the views' frames and the wizard: distance colouring, surface
// generation, special mode and superposition control (panels 2 to 5), and the volume options bar,
// the STL registration captions and the threshold surface panel (panels 22 to 26).  Each panel is
// a direct child of pnlParent, built completely and then added to its column.
#include "MainFormStyles.h"
#include "TColorButton.h"
#include "Ui_TfrmMainFormClass.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QFrame* HLine(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  return line;
}

template <class Layout>
Layout* BareLayout(QWidget* widget) {
  auto* layout = new Layout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  return layout;
}

template <class Widget>
Widget* Named(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The captions of the STL registration layout: bold, centred at the top.
QLabel* RegistrationCaption(QWidget* parent, const char* name) {
  auto* label = Named<QLabel>(parent, name);
  label->setFont(vl::form::CaptionBoldFont());
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

}  // namespace

void Ui_TfrmMainFormClass::setupOtherPanels(QMainWindow* window) {
  (void)window;
  using namespace vl::form;

  // Panel 2: the distance colouring switch and its legend.
  freeModellationPnl = Named<QWidget>(pnlParent, "freeModellationPnl");
  auto* freeModellationLayout = BareLayout<QVBoxLayout>(freeModellationPnl);
  btnShowColorDifference = Named<TVLButton>(freeModellationPnl, "btnShowColorDifference");
  btnShowColorDifference->setCheckable(true);
  freeModellationLayout->addWidget(btnShowColorDifference);
  showOffsetDistanceLegend = Named<QLabel>(freeModellationPnl, "showOffsetDistanceLegend");
  freeModellationLayout->addWidget(showOffsetDistanceLegend);
  auto* visualizationRow = new QHBoxLayout();
  visualizationRow->setSpacing(6);
  visualizationLeftBtn = Named<TVLButton>(freeModellationPnl, "visualizationLeftBtn");
  visualizationRow->addWidget(visualizationLeftBtn);
  visualizationRightBtn = Named<TVLButton>(freeModellationPnl, "visualizationRightBtn");
  visualizationRow->addWidget(visualizationRightBtn);
  freeModellationLayout->addLayout(visualizationRow);
  pnlParentLayout->addWidget(freeModellationPnl);

  // Panel 3: surface generation with its quality choice.
  generateSrfcPnl = Named<QWidget>(pnlParent, "generateSrfcPnl");
  generateSrfcPnl->setStyleSheet(QString::fromLatin1(kWhiteText));
  auto* generateLayout = BareLayout<QVBoxLayout>(generateSrfcPnl);
  middleBtn = Named<TVLButton>(generateSrfcPnl, "middleBtn");
  generateLayout->addWidget(middleBtn);
  pnlParentLayout->addWidget(generateSrfcPnl);

  // Panel 4: special mode, two view placeholders and the arrow row.
  specialModePnl = Named<QWidget>(pnlParent, "specialModePnl");
  specialModePnl->setStyleSheet(QString::fromLatin1(kDarkPanel));
  auto* specialModeLayout = BareLayout<QVBoxLayout>(specialModePnl);
  specialModeLbl = Named<QLabel>(specialModePnl, "specialModeLbl");
  specialModeLbl->setFont(PanelTitleFont());
  specialModeLayout->addWidget(specialModeLbl);
  specialModeButtonsPnl = Named<QWidget>(specialModePnl, "specialModeButtonsPnl");
  specialModeLayout->addWidget(specialModeButtonsPnl);
  auto* specialModeButtonsLayout = BareLayout<QHBoxLayout>(specialModeButtonsPnl);
  specialModeLeft = Named<TVLButton>(specialModeButtonsPnl, "specialModeLeft");
  specialModeButtonsLayout->addWidget(specialModeLeft);
  specialModeRight = Named<TVLButton>(specialModeButtonsPnl, "specialModeRight");
  specialModeButtonsLayout->addWidget(specialModeRight);
  // The rule is made after the arrow row but stands above it.
  label_36 = Named<QLabel>(specialModePnl, "label_36");
  label_36->setMinimumSize(0, 1);
  label_36->setMaximumSize(16777215, 1);
  label_36->setStyleSheet(QStringLiteral("border-bottom: 1px solid white;"));
  specialModeLayout->insertWidget(specialModeLayout->indexOf(specialModeButtonsPnl), label_36);
  pnlParentLayout->addWidget(specialModePnl);

  // Panel 5: the superposition control view.
  superpositionControlViewPnl = Named<QWidget>(pnlParent, "superpositionControlViewPnl");
  superpositionControlViewPnl->setStyleSheet(QString::fromLatin1(kDarkPanel));
  auto* superpositionLayout = BareLayout<QVBoxLayout>(superpositionControlViewPnl);
  lblSuperpositionTop = Named<TClickLabel>(superpositionControlViewPnl, "lblSuperpositionTop");
  lblSuperpositionTop->setFont(PanelTitleFont());
  superpositionLayout->addWidget(lblSuperpositionTop);
  superpositionControlViewLineUpper = HLine(superpositionControlViewPnl, "superpositionControlViewLineUpper");
  superpositionLayout->addWidget(superpositionControlViewLineUpper);
  superpositionControlViewPnlInner = Named<QWidget>(superpositionControlViewPnl, "superpositionControlViewPnlInner");
  superpositionLayout->addWidget(superpositionControlViewPnlInner);
  superpositionControlViewLineLower = HLine(superpositionControlViewPnl, "superpositionControlViewLineLower");
  superpositionLayout->addWidget(superpositionControlViewLineLower);
  superPosButtons = Named<QWidget>(superpositionControlViewPnl, "superPosButtons");
  superpositionLayout->addWidget(superPosButtons);
  auto* superPosButtonsLayout = BareLayout<QVBoxLayout>(superPosButtons);
  superPosButtonsInner = Named<QWidget>(superPosButtons, "superPosButtonsInner");
  superPosButtonsLayout->addWidget(superPosButtonsInner);
  auto* superPosButtonsInnerLayout = BareLayout<QHBoxLayout>(superPosButtonsInner);
  hideMatchingDownBtn = Named<TVLButton>(superPosButtonsInner, "hideMatchingDownBtn");
  superPosButtonsInnerLayout->addWidget(hideMatchingDownBtn);
  hideMatchingUpBtn = Named<TVLButton>(superPosButtonsInner, "hideMatchingUpBtn");
  superPosButtonsInnerLayout->addWidget(hideMatchingUpBtn);
  spBottomLine = HLine(superpositionControlViewPnl, "spBottomLine");
  superpositionLayout->addWidget(spBottomLine);
  pnlParentLayout->addWidget(superpositionControlViewPnl);
}

void Ui_TfrmMainFormClass::setupSurfacePanels(QMainWindow* window) {
  (void)window;
  using namespace vl::form;

  // Panel 22: the volume options bar.
  widgetVolumeOptions = Named<QWidget>(pnlParent, "widgetVolumeOptions");
  widgetVolumeOptions->setMinimumSize(QSize(20, 20));
  widgetVolumeOptions->setMaximumSize(QSize(999, 50));
  auto* optionsBox = new QHBoxLayout(widgetVolumeOptions);
  optionsBox->setSpacing(0);
  optionsBox->setContentsMargins(0, 0, 0, 0);
  auto* optionsRow = new QHBoxLayout();
  optionsRow->setSpacing(6);
  label_13 = Named<QLabel>(widgetVolumeOptions, "label_13");
  label_13->setFont(SectionBoldFont());
  label_13->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
  optionsRow->addWidget(label_13);
  optionsBox->addLayout(optionsRow);
  pnlParentLayout->addWidget(widgetVolumeOptions);

  // Panels 23 to 25: the captions of the STL registration layout, laid in the column like panels.
  label1STLRegistration = RegistrationCaption(pnlParent, "label1STLRegistration");
  pnlParentLayout->addWidget(label1STLRegistration);
  label2STLRegistration = RegistrationCaption(pnlParent, "label2STLRegistration");
  pnlParentLayout->addWidget(label2STLRegistration);
  label3STLRegistration = RegistrationCaption(pnlParent, "label3STLRegistration");
  pnlParentLayout->addWidget(label3STLRegistration);

  // Panel 26: threshold, quality and colour in a framed box, then the generate button.
  pnlGenerateSurface = Named<QWidget>(pnlParent, "pnlGenerateSurface");
  pnlGenerateSurface->setMinimumSize(QSize(0, 10));
  pnlGenerateSurface->setStyleSheet(QStringLiteral(
      "QFrame \n{\n  border: 2px solid;\n  border-color: beige; \n  border-radius: 10px;\n}\n\nQLabel\n{\n  border: "
      "0px;\n  margin-left: 2px;\n  margin-top: 2px;\n  color: white;\n}"));
  auto* surfaceGrid = new QGridLayout(pnlGenerateSurface);
  surfaceGrid->setContentsMargins(0, 0, 0, 0);
  frame_3 = Named<QFrame>(pnlGenerateSurface, "frame_3");
  frame_3->setFrameShape(QFrame::StyledPanel);
  frame_3->setFrameShadow(QFrame::Raised);
  frame_3->setStyleSheet(QStringLiteral(
      "QFrame \n{\n  border: 2px solid;\n  border-color: beige; \n  border-radius: 10px;\n}\n\nQLabel\n{\n  border: "
      "0px;\n  margin-left: 2px;\n  margin-top: 2px;\n}"));
  auto* frameGrid = new QGridLayout(frame_3);
  frameGrid->setSpacing(0);
  frameGrid->setContentsMargins(0, 0, 0, 0);
  auto* cells = new QGridLayout();
  cells->setSpacing(6);
  label_8 = Named<QLabel>(frame_3, "label_8");
  label_8->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  label_8->setFont(LargeFont());
  cells->addWidget(label_8, 0, 0);
  edtThreshold = Named<QSpinBox>(frame_3, "edtThreshold");
  edtThreshold->setFont(FieldFont());
  edtThreshold->setStyleSheet(QStringLiteral(
      "QSpinBox\n{ \n  background-color: black; \n  color: white; \n}\n\nQSpinBox QLineEdit \n{ \n  background-color: "
      "black; \n  color: white; \n}"));
  cells->addWidget(edtThreshold, 0, 1);
  sldThreshold = Named<QSlider>(frame_3, "sldThreshold");
  sldThreshold->setMinimumSize(QSize(180, 0));
  sldThreshold->setMaximumSize(QSize(180, 16777215));
  sldThreshold->setOrientation(Qt::Horizontal);
  cells->addWidget(sldThreshold, 0, 2);
  label_10 = Named<QLabel>(frame_3, "label_10");
  label_10->setFont(LargeFont());
  cells->addWidget(label_10, 1, 0);
  cmbQuality = Named<QComboBox>(frame_3, "cmbQuality");
  for (int i = 0; i < 4; ++i) cmbQuality->addItem(QString());
  cmbQuality->setMinimumSize(QSize(140, 0));
  cmbQuality->setMaximumSize(QSize(140, 16777215));
  cmbQuality->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  cmbQuality->setFont(FieldFont());
  cells->addWidget(cmbQuality, 1, 1);
  btnColor = Named<TColorButton>(frame_3, "btnColor");
  QSizePolicy colourPolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  colourPolicy.setHorizontalStretch(50);
  colourPolicy.setVerticalStretch(50);
  btnColor->setSizePolicy(colourPolicy);
  btnColor->setMinimumSize(QSize(30, 30));
  btnColor->setMaximumSize(QSize(30, 30));
  cells->addWidget(btnColor, 2, 1);
  label_9 = Named<QLabel>(frame_3, "label_9");
  label_9->setFont(LargeFont());
  cells->addWidget(label_9, 2, 0);
  cells->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
  frameGrid->addLayout(cells, 0, 0);
  surfaceGrid->addWidget(frame_3, 4, 0);
  surfaceGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 0);
  auto* generateRow = new QHBoxLayout();
  generateRow->setSpacing(6);
  generateRow->setContentsMargins(0, 0, 0, 0);
  btnGenerateSurface = Named<TVLButton>(pnlGenerateSurface, "btnGenerateSurface");
  btnGenerateSurface->setMinimumSize(QSize(0, 0));
  btnGenerateSurface->setStyleSheet(QString());
  btnGenerateSurface->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  generateRow->addWidget(btnGenerateSurface);
  surfaceGrid->addLayout(generateRow, 6, 0);
  surfaceGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0);
  pnlParentLayout->addWidget(pnlGenerateSurface);
}

void Ui_TfrmMainFormClass::retranslateOtherPanels() {
  lblSuperpositionTop->setText(QCoreApplication::translate("TfrmMainFormClass", "SUPERPOSITION CONTROL VIEW"));
  specialModeLbl->setText(QCoreApplication::translate("TfrmMainFormClass", "SPECIAL MODE"));
  btnShowColorDifference->setText(QCoreApplication::translate("TfrmMainFormClass", "Show Offset Color"));
  middleBtn->setText(QCoreApplication::translate("TfrmMainFormClass", "Middle"));
  label_13->setText(QCoreApplication::translate("TfrmMainFormClass", "W/L: "));
  label1STLRegistration->setText(QCoreApplication::translate("TfrmMainFormClass", "PATIENT ANATOMY"));
  label2STLRegistration->setText(QCoreApplication::translate("TfrmMainFormClass", "LOADED FILE"));
  label3STLRegistration->setText(QCoreApplication::translate("TfrmMainFormClass", "SUPERPOSITION"));
  label_8->setText(QCoreApplication::translate("TfrmMainFormClass", "Threshold"));
  label_10->setText(QCoreApplication::translate("TfrmMainFormClass", "Quality"));
  label_9->setText(QCoreApplication::translate("TfrmMainFormClass", "Color"));
  cmbQuality->setItemText(0, QCoreApplication::translate("TfrmMainFormClass", "Highest Quality"));
  cmbQuality->setItemText(1, QCoreApplication::translate("TfrmMainFormClass", "High Quality"));
  cmbQuality->setItemText(2, QCoreApplication::translate("TfrmMainFormClass", "Normal Quality"));
  cmbQuality->setItemText(3, QCoreApplication::translate("TfrmMainFormClass", "Performance Quality"));
  btnColor->setText(QString());
  btnGenerateSurface->setText(QCoreApplication::translate("TfrmMainFormClass", "Generate surface"));
}
