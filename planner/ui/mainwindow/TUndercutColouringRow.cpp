/*
 * Two checkable buttons switch colourings in the CAD module, and one label below them carries the
 * thickness range or the reason a request failed. The slots hang on clicked, which a click emits
 * but setChecked does not, so code can put a button back without running its slot again. The row
 * is registered as a module listener from construction to destruction.
 */
#include "TUndercutColouringRow.h"

#include "TVLButton.h"
#include "xKelmoCAD.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTrayUndercutKind = 26;

TVLButton* MakeToggle(QWidget* parent, const char* objectName) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setCheckable(true);
  button->setMinimumHeight(32);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TUndercutColouringRow::TUndercutColouringRow(QWidget* parent, bool withTrayRegions) : QWidget(parent) {
  setObjectName(QStringLiteral("undercutColouringRow"));
  thickness = MakeToggle(this, "btnShowUndercutThickness");
  trayRegions = MakeToggle(this, "btnShowTrayRegions");
  range = new QLabel(this);
  range->setObjectName(QStringLiteral("lblUndercutThicknessRange"));
  range->setWordWrap(true);
  // One button a line, as wide as the panel, like the panel's other buttons.
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 10, 0, 0);
  box->setSpacing(5);
  box->addWidget(thickness);
  box->addWidget(trayRegions);
  box->addWidget(range);
  Retranslate();
  for (TVLButton* button : {thickness, trayRegions}) button->ApplyStyle();
  trayRegions->setVisible(withTrayRegions);
  connect(thickness, &QAbstractButton::clicked, this, &TUndercutColouringRow::OnThickness);
  connect(trayRegions, &QAbstractButton::clicked, this, &TUndercutColouringRow::OnTrayRegions);
  // Paired with RemoveListener in the destructor, so the module does not keep a pointer to a
  // destroyed row.
  xKelmoCAD::Instance().xKelmoCADModulEventSource::AddListener(this);
}

TUndercutColouringRow::~TUndercutColouringRow() {
  xKelmoCAD::Instance().xKelmoCADModulEventSource::RemoveListener(this);
}

// Resets only the widgets; no display call goes back to the ending module.
void TUndercutColouringRow::OnCADModulEnd() {
  thickness->setChecked(false);
  trayRegions->setChecked(false);
  range->clear();
}

void TUndercutColouringRow::Retranslate() {
  thickness->SetText(tr("Show Thickness"), Qt::ToolButtonTextOnly);
  trayRegions->SetText(tr("Show Tray Regions"), Qt::ToolButtonTextOnly);
}

void TUndercutColouringRow::OfferTrayRegions(bool offered) {
  if (!offered && trayRegions->isChecked()) {
    trayRegions->setChecked(false);
    // setChecked alone would leave the colouring on, so the slot is called by hand.
    OnTrayRegions(false);
  }
  trayRegions->setVisible(offered);
}

void TUndercutColouringRow::OnThickness(bool on) {
  const auto values = xKelmoCAD::Instance().SetUndercutThicknessDisplay(on);
  if (!on) {
    range->clear();
    return;
  }
  // Tested only after the off case has returned, so switching off never reports missing values.
  if (!values) {
    thickness->setChecked(false);
    range->setText(tr("No thickness to show: there is no undercut volume computed on a model."));
    return;
  }
  // Fixed notation with two decimals: 0.5 and 2.25 read "Thickness: 0.50 to 2.25 mm".
  range->setText(tr("Thickness: %1 to %2 mm")
                     .arg(values->first, 0, 'f', 2)
                     .arg(values->second, 0, 'f', 2));
}

void TUndercutColouringRow::OnTrayRegions(bool on) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // Only switching on needs the volume; switching off reaches the module even when the volume is
  // gone.
  if (on && !cad.FindVolumeLabelOfKind(kTrayUndercutKind)) {
    trayRegions->setChecked(false);
    range->setText(tr("No tray regions to show: there is no tray undercut volume."));
    return;
  }
  cad.SetTrayRegionsDisplay(on);
  if (on) range->clear();
}
