// The selected-implant panel (`implantPreviewOuterPnl`: company, model and size of the implant or
// sleeve selected in the implant layouts, the information label and the framed host of the implant
// preview) and the change-measurement panel (`changeMeasurementPnl`: one clickable line).  Both
// are direct children of `pnlParent`; the main window fills and connects them.
#include "Ui_TfrmMainFormClass.h"

#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Looks the text up in the "TfrmMainFormClass" context at the moment of the call and gives the
// source text back when no translation is found. The context string is part of the lookup key, so
// changing it here would detach these texts from their translations.
QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

using vl::form::BaseFont;
using vl::form::kGreyText;
using vl::form::kNoLimit;
using vl::form::kOrangeInfoButton;
using vl::form::kOrangeTitle;
using vl::form::kWhiteText;

// Base for the row titles and the row values, so a change here restyles both columns. The parent
// owns the label through Qt's object tree. The name becomes the Qt object name, which style sheet
// ID selectors and findChild use. No text is set at this point.
QLabel* GreyLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(BaseFont());
  label->setStyleSheet(QString::fromLatin1(kGreyText));
  return label;
}

// A row title 70 pixels wide: the three value labels start at the same column.
QLabel* RowTitle(QWidget* parent, const char* name) {
  QLabel* title = GreyLabel(parent, name);
  // This is a minimum and not a fixed width: a translated title that needs more than 70 pixels can
  // widen its own row and shift that row's value to the right.
  title->setMinimumSize(70, 0);
  return title;
}

// The horizontal Expanding policy lets the value take width that the title leaves free, sharing it
// with the spacer InfoRow puts behind it.
QLabel* RowValue(QWidget* parent, const char* name) {
  QLabel* value = GreyLabel(parent, name);
  value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return value;
}

// Lays out title, value and stretch from left to right without gaps, so the value starts directly
// where the title ends. The returned layout has no parent yet: the caller must pass it to
// addLayout, which hands over ownership. Items appended by the caller afterwards land to the right
// of the spacer.
QHBoxLayout* InfoRow(QLabel* title, QLabel* value, int bottomMargin) {
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, bottomMargin);
  row->addWidget(title);
  row->addWidget(value);
  row->addItem(new QSpacerItem(40, 12, QSizePolicy::Expanding, QSizePolicy::Minimum));
  return row;
}

}  // namespace

// Builds both panels without visible text; retranslateSelectedImplantPanels supplies it and
// dereferences the members created here, so it has to run after this method. pnlParent must exist
// already, because it becomes the parent of both panels. Neither panel is added to a layout of
// pnlParent here, so their position has to be set elsewhere.
void Ui_TfrmMainFormClass::setupSelectedImplantPanels(QMainWindow* /*window*/) {
  // Panel 12: the selected implant.
  implantPreviewOuterPnl = new QWidget(pnlParent);
  implantPreviewOuterPnl->setObjectName(QStringLiteral("implantPreviewOuterPnl"));
  auto* panelLayout = new QVBoxLayout(implantPreviewOuterPnl);
  panelLayout->setSpacing(0);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* outerColumn = new QVBoxLayout();
  outerColumn->setSpacing(5);
  outerColumn->setContentsMargins(0, 20, 0, 20);
  panelLayout->addLayout(outerColumn);

  auto* titleGrid = new QGridLayout();
  // setSpacing writes both directions and the next two calls overwrite them, so the values in
  // effect are 0 across and 2 down. Moved below them, it would put 6 back in both.
  titleGrid->setSpacing(6);
  titleGrid->setHorizontalSpacing(0);
  titleGrid->setVerticalSpacing(2);
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(0);
  titleRow->setContentsMargins(0, 0, 0, 0);
  selectedImplantLbl = new QLabel(implantPreviewOuterPnl);
  selectedImplantLbl->setObjectName(QStringLiteral("selectedImplantLbl"));
  selectedImplantLbl->setMinimumSize(0, 11);
  // Minimum and maximum height are both 11, which fixes the height while the width stays free. The
  // info button gets the same pair, so the two line up in the row.
  selectedImplantLbl->setMaximumSize(kNoLimit, 11);
  selectedImplantLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  selectedImplantLbl->setFont(BaseFont());
  selectedImplantLbl->setStyleSheet(QString::fromLatin1(kOrangeTitle));
  titleRow->addWidget(selectedImplantLbl);
  // The stretch between the title and the info button pushes the button to the right edge of the
  // row.
  titleRow->addItem(new QSpacerItem(40, 11, QSizePolicy::Expanding, QSizePolicy::Minimum));
  selectedImplantInfoBtn = new TVLButton(implantPreviewOuterPnl);
  selectedImplantInfoBtn->setObjectName(QStringLiteral("selectedImplantInfoBtn"));
  selectedImplantInfoBtn->setMinimumSize(0, 11);
  selectedImplantInfoBtn->setMaximumSize(kNoLimit, 11);
  selectedImplantInfoBtn->setStyleSheet(QString::fromLatin1(kOrangeInfoButton));
  titleRow->addWidget(selectedImplantInfoBtn);
  // Grid row 0 stays empty. The title row sits in row 1 and the rule in row 2, both spanning the
  // same three columns, so the rule runs under the title and the button alike.
  titleGrid->addLayout(titleRow, 1, 0, 1, 3);
  // A horizontal rule made from a label: the height is fixed at 1 pixel and the top border is 1
  // pixel thick, so the border fills the whole label. A thicker border needs a larger height as
  // well.
  label_27 = new QLabel(implantPreviewOuterPnl);
  label_27->setObjectName(QStringLiteral("label_27"));
  label_27->setMinimumSize(0, 1);
  label_27->setMaximumSize(kNoLimit, 1);
  label_27->setStyleSheet(QStringLiteral(
      "QLabel\n{\n\tcolor: #ff8c3c; \n\tbackground-color: rgb(19,19,19);\n\n\tborder-top: 1px solid  #ff8c3c; \n}"));
  titleGrid->addWidget(label_27, 2, 0, 1, 3);
  outerColumn->addLayout(titleGrid);

  pnlImplantInfo = new QWidget(implantPreviewOuterPnl);
  pnlImplantInfo->setObjectName(QStringLiteral("pnlImplantInfo"));
  pnlImplantInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // Applies to the child widgets too, which makes white the default text colour inside this panel.
  // A child with its own style sheet wins where the two conflict, as implantInfoLbl does with its
  // grey.
  pnlImplantInfo->setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n}"));
  auto* infoLayout = new QVBoxLayout(pnlImplantInfo);
  infoLayout->setSpacing(0);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  auto* infoColumn = new QVBoxLayout();
  infoColumn->setSpacing(1);
  infoColumn->setContentsMargins(0, 0, 0, 0);
  infoLayout->addLayout(infoColumn);

  companyTitle = RowTitle(pnlImplantInfo, "companyTitle");
  companyLbl = RowValue(pnlImplantInfo, "companyLbl");
  infoColumn->addLayout(InfoRow(companyTitle, companyLbl, 10));
  implantTitle = RowTitle(pnlImplantInfo, "implantTitle");
  implantLbl = RowValue(pnlImplantInfo, "implantLbl");
  infoColumn->addLayout(InfoRow(implantTitle, implantLbl, 10));
  sizeTitle = RowTitle(pnlImplantInfo, "sizeTitle");
  // Crossed limits as designed: the minimum width wins, so the title stays 70 wide.
  sizeTitle->setMaximumSize(13, kNoLimit);
  measurementLbl = RowValue(pnlImplantInfo, "measurementLbl");
  // "Measurement:  3.3 x 11.5" is wider than the value column: the line wraps onto a second row.
  // The text comes after the panels are arranged, so both rows are kept from the start (the
  // preview frame below gives way).
  measurementLbl->setWordWrap(true);
  // Room for two lines: one line spacing from the first baseline to the second, plus the height of
  // one line. With a line spacing of 14 and a height of 13 this gives 27 pixels. RowValue has
  // already set the font, which matters because the metrics are read once here; a font set later
  // would need this minimum computed again.
  measurementLbl->setMinimumSize(0, measurementLbl->fontMetrics().lineSpacing() + measurementLbl->fontMetrics().height());
  // The row is kept in a variable, unlike the two above, because implantInfoLbl is still to be
  // appended. It comes after the spacer and so ends up at the right edge.
  QHBoxLayout* sizeRow = InfoRow(sizeTitle, measurementLbl, 0);
  implantInfoLbl = new TClickLabel(pnlImplantInfo);
  implantInfoLbl->setObjectName(QStringLiteral("implantInfoLbl"));
  // Crossed limits again: 18 wide, between 13 and 18 high.
  implantInfoLbl->setMinimumSize(18, 13);
  implantInfoLbl->setMaximumSize(13, 18);
  implantInfoLbl->setStyleSheet(QStringLiteral("color: #87888a;"));
  sizeRow->addWidget(implantInfoLbl);
  infoColumn->addLayout(sizeRow);
  // Takes up the spare height between the rows and the preview, which keeps the rows at the top
  // and the preview at the bottom of the panel.
  infoColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  auto* previewRow = new QHBoxLayout();
  previewRow->setSpacing(0);
  previewRow->setContentsMargins(0, 10, 0, 0);
  implantPreviewPnl = new QWidget(pnlImplantInfo);
  implantPreviewPnl->setObjectName(QStringLiteral("implantPreviewPnl"));
  // Together with the equal maximum this fixes the height at 300, while the width follows the
  // panel.
  implantPreviewPnl->setMinimumSize(0, 300);
  implantPreviewPnl->setMaximumSize(kNoLimit, 300);
  implantPreviewPnl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The ID selector ties the border to this one widget. A plain QWidget selector would also match
  // the widgets placed inside and draw a frame around each of them. The selector depends on the
  // object name set above, so the two must change together.
  implantPreviewPnl->setStyleSheet(
      QStringLiteral("QWidget#implantPreviewPnl\n{\n  border: 1px solid #87888a;\n  background: transparent;\n}"));
  auto* previewFrame = new QVBoxLayout(implantPreviewPnl);
  previewFrame->setSpacing(0);
  // One pixel on each side keeps the hosted content off the 1-pixel border; 2 of the 300 pixels of
  // height go to these margins.
  previewFrame->setContentsMargins(1, 1, 1, 1);
  // Left empty and kept as a member so that the preview can be inserted later. The layout belongs
  // to implantPreviewPnl through previewFrame and goes away with it.
  implantPreviewLayout = new QHBoxLayout();
  implantPreviewLayout->setObjectName(QStringLiteral("implantPreviewLayout"));
  implantPreviewLayout->setSpacing(0);
  previewFrame->addLayout(implantPreviewLayout, 90);
  previewRow->addWidget(implantPreviewPnl);
  infoColumn->addLayout(previewRow);
  outerColumn->addWidget(pnlImplantInfo);

  // Panel 13: the change-measurement line.
  changeMeasurementPnl = new QWidget(pnlParent);
  changeMeasurementPnl->setObjectName(QStringLiteral("changeMeasurementPnl"));
  changeMeasurementPnl->setStyleSheet(QString::fromLatin1(kWhiteText));
  auto* measurementLayout = new QVBoxLayout(changeMeasurementPnl);
  measurementLayout->setSpacing(0);
  measurementLayout->setContentsMargins(0, 0, 0, 0);
  auto* measurementColumn = new QVBoxLayout();
  measurementColumn->setSpacing(5);
  measurementColumn->setContentsMargins(0, 0, 0, 0);
  auto* measurementRow = new QHBoxLayout();
  measurementRow->setSpacing(5);
  // The 5 pixels above the line and its fixed height of 32 add up to a panel 37 pixels high, since
  // the other margins are 0.
  measurementRow->setContentsMargins(0, 5, 0, 0);
  changeMeasurementBtn = new TClickLabel(changeMeasurementPnl);
  changeMeasurementBtn->setObjectName(QStringLiteral("changeMeasurementBtn"));
  changeMeasurementBtn->setEnabled(true);
  changeMeasurementBtn->setMinimumSize(0, 32);
  changeMeasurementBtn->setMaximumSize(kNoLimit, 32);
  changeMeasurementBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  changeMeasurementBtn->setFont(BaseFont());
  changeMeasurementBtn->setAlignment(Qt::AlignCenter);
  // The same grey whether enabled or not.
  changeMeasurementBtn->setStyleSheet(
      QStringLiteral("QWidget\n{\n  color: #a0a0a0;\n}\n\nQWidget:!enabled\n{\n  color: #a0a0a0;\n}\n\n"));
  measurementRow->addWidget(changeMeasurementBtn);
  measurementColumn->addLayout(measurementRow);
  measurementLayout->addLayout(measurementColumn);
}

// Sets the texts of both panels and can be repeated after a language change. Each run also puts
// "none" back into the company, implant and size values, so a selection on display has to be
// written again afterwards.
void Ui_TfrmMainFormClass::retranslateSelectedImplantPanels() {
  label_27->setText(QString());
  selectedImplantLbl->setText(Tr("Selected implant"));
  selectedImplantInfoBtn->setText(Tr("i"));
  companyTitle->setText(Tr("Company:"));
  companyLbl->setText(Tr("none"));
  implantTitle->setText(Tr("Implant:"));
  implantLbl->setText(Tr("none"));
  sizeTitle->setText(Tr("Size:"));
  measurementLbl->setText(Tr("none"));
  implantInfoLbl->setText(Tr("..."));
  changeMeasurementBtn->setText(Tr("Click here for change measurement"));
}
