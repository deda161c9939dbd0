/*
 * Builds the form of the sculpting panel and sets its texts. Small helpers make the titles, lines
 * and buttons with their shared styling, and setupUi arranges them in two blocks under the host:
 * buttonPnl with import, cutting target, area selection and marked-area options, then the delete
 * section directly on the host. The row helpers return layouts without a parent, which setupUi
 * must add to a column. Colours of the last two sections follow the enabled state of their labels
 * through the style sheets, so no code here switches them.
 */
#include "Ui_sculptingWidgetUI.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Used by both blocks so that their edges line up. At the initial width of 262 it leaves 242
// pixels, or 237 for the two buttons of a pair after the gap of 5.
constexpr int kSideMargin = 10;
constexpr int kSectionSpacing = 10;
constexpr int kPairSpacing = 5;
constexpr int kButtonHeight = 32;

const char* const kAccentTitle = "color: #ff8c3c;";
const char* const kAccentLine = "background-color: rgb(19, 19, 19);\nborder-top: 1px solid #ff8c3c;";
// The captions of the marked-area sections are white, grey while there is nothing to act on.
const char* const kStateTitle = "QLabel { color: white; }\nQLabel:disabled { color: #a0a0a0; }";
// The disabled rule replaces just the border; the dark background still applies, since the plain
// QLabel rule matches a disabled label as well.
const char* const kStateLine =
    "QLabel { background-color: rgb(19, 19, 19); border-top: 1px solid white; }\n"
    "QLabel:disabled { border-top: 1px solid #a0a0a0; }";

// With 0 the size is left at Qt's default for a font built from a family name; a positive value
// sets it in points.
QFont TitleFont(int points = 0) {
  QFont font(QStringLiteral("Segoe UI Semibold"));
  if (points > 0) font.setPointSize(points);
  return font;
}

QLabel* Title(QWidget* parent, const char* name, int maxHeight, const char* style) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(TitleFont());
  label->setMaximumHeight(maxHeight);
  label->setStyleSheet(QString::fromLatin1(style));
  return label;
}

// The height of 1 leaves room for just the top border of the style, and that border is the visible
// line.
QLabel* Line(QWidget* parent, const char* name, const char* style) {
  auto* line = new QLabel(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFixedHeight(1);
  line->setStyleSheet(QString::fromLatin1(style));
  return line;
}

// Caps the size without fixing it; a width of 16777215, Qt's largest widget size, means no limit
// in that direction.
QToolButton* InfoButton(QWidget* parent, const char* name, QSize maxSize) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMaximumSize(maxSize);
  button->setStyleSheet(QStringLiteral("color: #ff8c3c;\nborder: none;"));
  return button;
}

// The height of 32 is a minimum, so a button can still grow. The checkable flag separates modes
// that stay pressed from one-shot actions.
TVLButton* Button(QWidget* parent, const char* name, bool checkable) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumHeight(kButtonHeight);
  button->setCheckable(checkable);
  return button;
}

// A title with its optional info marker on one row.
QHBoxLayout* TitleRow(QLabel* title, QToolButton* first, QToolButton* second) {
  // Null markers are skipped. The stretch at the end takes the spare width, which keeps the
  // markers next to the title instead of at the far edge.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(title);
  if (first) row->addWidget(first);
  if (second) row->addWidget(second);
  row->addStretch(1);
  return row;
}

// Returns a row that belongs to the caller until it is added to another layout. Its gap of 5 is
// half the distance between sections.
QHBoxLayout* Pair(QWidget* left, QWidget* right) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kPairSpacing);
  row->addWidget(left);
  row->addWidget(right);
  return row;
}

}  // namespace

void Ui_sculptingWidgetUI::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("sculptingWidgetUI"));
  host->resize(262, 698);
  // Gives white text to the widgets below the host; a sheet set on a child itself wins over this
  // one.
  host->setStyleSheet(QStringLiteral("QWidget\n{\n\tcolor: white;\n}"));

  hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  hostLayout->setSpacing(kSectionSpacing);

  buttonPnl = new QWidget(host);
  buttonPnl->setObjectName(QStringLiteral("buttonPnl"));
  auto* panel = new QVBoxLayout(buttonPnl);
  // Top and bottom are 0 so that the host layout's spacing alone separates this panel from the
  // delete section, at the same 10 pixels used inside it.
  panel->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
  panel->setSpacing(kSectionSpacing);

  label_5 = Title(buttonPnl, "label_5", 16777215, kAccentTitle);
  importInfoBtn = InfoButton(buttonPnl, "importInfoBtn", QSize(16777215, 11));
  label_3 = Line(buttonPnl, "label_3", kAccentLine);
  btnImportScans = Button(buttonPnl, "btnImportScans", false);
  panel->addLayout(TitleRow(label_5, importInfoBtn, nullptr));
  panel->addWidget(label_3);
  panel->addWidget(btnImportScans);

  label = Title(buttonPnl, "label", 11, kAccentTitle);
  // Replaces the default-size font that Title has just set, so it must come after that call.
  label->setFont(TitleFont(9));
  // Made without InfoButton, so it has no accent sheet and takes the white text colour from the
  // host.
  scanMouseButton = new QToolButton(buttonPnl);
  scanMouseButton->setObjectName(QStringLiteral("scanMouseButton"));
  scanMouseButton->setMaximumSize(15, 11);
  infoCutDICOMBtn = InfoButton(buttonPnl, "infoCutDICOMBtn", QSize(11, 11));
  label_2 = Line(buttonPnl, "label_2", kAccentLine);
  btnDicomCutting = Button(buttonPnl, "btnDicomCutting", true);
  // The form starts with DICOM as the cutting target. No button group is set up here for this pair
  // or for the points and brush pair below, so keeping one of two checked is left to the code that
  // uses the form.
  btnDicomCutting->setChecked(true);
  btnObjectCutting = Button(buttonPnl, "btnObjectCutting", true);
  panel->addLayout(TitleRow(label, scanMouseButton, infoCutDICOMBtn));
  panel->addWidget(label_2);
  panel->addLayout(Pair(btnDicomCutting, btnObjectCutting));

  label_4 = Title(buttonPnl, "label_4", 11, kAccentTitle);
  label_4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_8 = Line(buttonPnl, "label_8", kAccentLine);
  btnSculptBySettingPoints = Button(buttonPnl, "btnSculptBySettingPoints", true);
  btnBrushMode = Button(buttonPnl, "btnBrushMode", true);
  sldBrushSizePnl = new QWidget(buttonPnl);
  sldBrushSizePnl->setObjectName(QStringLiteral("sldBrushSizePnl"));
  // An empty row of fixed height with a layout already installed and no margins, so a widget added
  // to that layout fills the 20 pixels.
  sldBrushSizePnl->setFixedHeight(20);
  auto* sliderLayout = new QVBoxLayout(sldBrushSizePnl);
  sliderLayout->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(label_4);
  panel->addWidget(label_8);
  panel->addLayout(Pair(btnSculptBySettingPoints, btnBrushMode));
  panel->addWidget(sldBrushSizePnl);

  // Label and line both use the state styles, so both must be disabled together for the whole
  // caption to turn grey.
  cuttingModeLbl = Title(buttonPnl, "cuttingModeLbl", 13, kStateTitle);
  cuttingModeLine = Line(buttonPnl, "cuttingModeLine", kStateLine);
  btnReset = Button(buttonPnl, "btnReset", false);
  btnInvert = Button(buttonPnl, "btnInvert", false);
  panel->addWidget(cuttingModeLbl);
  panel->addWidget(cuttingModeLine);
  panel->addLayout(Pair(btnReset, btnInvert));
  hostLayout->addWidget(buttonPnl);

  auto* deleteSection = new QVBoxLayout;
  deleteSection->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
  deleteSection->setSpacing(kSectionSpacing);
  // The parent is the host, not buttonPnl, so hiding or disabling buttonPnl leaves the delete
  // section as it is.
  deselectLbl = Title(host, "deselectLbl", 13, kStateTitle);
  deselectLine = Line(host, "deselectLine", kStateLine);
  btnSculptWithObject = Button(host, "btnSculptWithObject", true);
  btnSculpt = Button(host, "btnSculpt", false);
  deleteSection->addWidget(deselectLbl);
  deleteSection->addWidget(deselectLine);
  deleteSection->addWidget(btnSculptWithObject);
  deleteSection->addWidget(btnSculpt);
  hostLayout->addLayout(deleteSection);
  // Takes all spare height, since the items above have a stretch of 0, and so keeps both blocks at
  // the top.
  hostLayout->addStretch(1);

  // Comes last because the text calls use the widget pointers unchecked.
  retranslateUi(host);
}

void Ui_sculptingWidgetUI::retranslateUi(QWidget* host) {
  // The translation context is TSculptingWidget, which differs from the object name given in
  // setupUi; changing it would cut these texts off from their translations. The "i" and "..."
  // marks bypass the lookup.
  const auto tr = [](const char* text) { return QCoreApplication::translate("TSculptingWidget", text); };
  host->setWindowTitle(tr("Show/hide sculptings"));
  label_5->setText(tr("Import"));
  importInfoBtn->setText(QStringLiteral("i"));
  btnImportScans->setText(tr("Import Objects/Scans"));
  label->setText(tr("Cut DICOM/scans"));
  scanMouseButton->setText(QStringLiteral("..."));
  infoCutDICOMBtn->setText(QStringLiteral("i"));
  btnDicomCutting->setText(tr("DICOM"));
  btnObjectCutting->setText(tr("Scans"));
  label_4->setText(tr("Select Area..."));
  btnSculptBySettingPoints->setText(tr("With Points"));
  btnBrushMode->setText(tr("With Brush"));
  cuttingModeLbl->setText(tr("Option for marked Area"));
  btnReset->setText(tr("Deselect"));
  btnInvert->setText(tr("Invert"));
  deselectLbl->setText(tr("Delete selected Area"));
  btnSculptWithObject->setText(tr("Use scan surface to delete DICOM"));
  btnSculpt->setText(tr("Delete DICOM/Scans"));
}
