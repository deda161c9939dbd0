// TLayoutManager: the sleeve panel of the implant layouts' sleeve stage and the occupied teeth of
// the tooth chart.
#include "ResourcePaths.h"
#include "TLayoutManager.h"
#include "ToothNumbering.h"

#include "DataFolder.h"
#include "ScaleToScreen.h"
#include "TImplant.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TSleeveLibrary.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_guideToolsForm.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Both states share one path stem, to which the style adds -off.png or -on.png, so the two
// pictures must lie side by side under these names.
QString SleeveCheckBoxStyle() {
  const QString p = ResourceFolder() + "24x24/checkboxWhite";
  return "QCheckBox {background-color: black; color: white;}"
         "QCheckBox::indicator:unchecked  {width: 13px; height: 13px; background-color: black; image: url(" +
         p + "-off.png);}QCheckBox::indicator:checked  {width: 13px; height: 13px; background-color: black; image: url(" +
         p + "-on.png);}";
}

}  // namespace

// May be called again for every object shown. The library and the panel are built on the first
// call and kept; the connections and the enabled rows are renewed each time. With a null implant
// the panel is built and connected, but its rows are left as they were.
void TLayoutManager::PrepareSleevePanel(TImplant* implant) {
  if (!frmmainform) return;
  // The main form is passed in as parent. The library must exist before the connections below,
  // which use it as receiver.
  if (!sleeveLibrary) sleeveLibrary = new TSleeveLibrary(frmmainform);
  if (!sleevePanel) {
    // Made hidden, with an empty rectangle; the window arrangement places it.
    sleevePanel = new QWidget(frmmainform);
    sleevePanel->setObjectName("sleevePanel");
    // The form object is kept as a member because later calls, and IsGuideToolOptionChecked, reach
    // the panel's controls through it.
    guideToolsUi = std::make_unique<Ui_guideToolsForm>();
    guideToolsUi->setupUi(sleevePanel);
    sleevePanel->setGeometry(0, 0, 0, 0);
    sleevePanel->hide();
    Ui_guideToolsForm& form = *guideToolsUi;
    for (TVLButton* add : {form.chooseImplantSleeveBtn, form.choosePinSleeveBtn}) {
      TVLButton::Dress(add, "18px/plus18px.png", tr("Add"));
      add->setCheckable(false);
    }
    for (TVLButton* all : {form.setSleeveToAllImplantsBtn, form.setSleeveToAllPinsBtn}) {
      TVLButton::Dress(all, "ok.png", tr("Apply to all"));
      all->setFixedWidth(ScaleToScreen(105, "W"));
    }
    form.btnShowSleeveMeasurements->setStyleSheet(SleeveCheckBoxStyle());
  }
  Ui_guideToolsForm& form = *guideToolsUi;
  // Each connection once: the old ones go first.
  for (QObject* sender : {static_cast<QObject*>(form.setSleeveToAllImplantsBtn),
                          static_cast<QObject*>(form.setSleeveToAllPinsBtn),
                          static_cast<QObject*>(form.btnShowSleeveMeasurements),
                          static_cast<QObject*>(form.chooseImplantSleeveBtn),
                          static_cast<QObject*>(form.choosePinSleeveBtn)})
    QObject::disconnect(sender, nullptr, sleeveLibrary, nullptr);
  QObject::connect(form.setSleeveToAllImplantsBtn, &QAbstractButton::clicked, sleeveLibrary,
                   &TSleeveLibrary::sleevesChangedToAllImplants);
  QObject::connect(form.setSleeveToAllPinsBtn, &QAbstractButton::clicked, sleeveLibrary,
                   &TSleeveLibrary::sleevesChangedToAllPins);
  QObject::connect(form.btnShowSleeveMeasurements, &QAbstractButton::clicked, sleeveLibrary,
                   &TSleeveLibrary::sleevesMeasurementsToggle);
  // The library is given as context object, which makes it the receiver of the lambda too. That
  // lets the disconnect above find these connections; without it every call would add another and
  // one click would open the dialog several times.
  for (TVLButton* choose : {form.chooseImplantSleeveBtn, form.choosePinSleeveBtn})
    QObject::connect(choose, &QAbstractButton::clicked, sleeveLibrary, [library = sleeveLibrary] { library->exec(); });

  if (!implant) return;
  // Only the row of the object's kind is live.
  const bool pin = implant->IsFixationPin();
  for (QWidget* w : std::initializer_list<QWidget*>{form.chooseImplantSleeveBtn, form.setSleeveToAllImplantsBtn,
                                                    form.implantsLbl, form.implantsLine})
    w->setEnabled(!pin);
  for (QWidget* w : std::initializer_list<QWidget*>{form.choosePinSleeveBtn, form.setSleeveToAllPinsBtn, form.pinsLbl,
                                                    form.pinsLine})
    w->setEnabled(pin);
  // The library is told the kind of object before it loads the sleeves for it.
  sleeveLibrary->SetPinMode(pin);
  // Outside the sleeve stage the list is not loaded, so the panel can be prepared ahead of the
  // stage.
  if (sleeveStage) sleeveLibrary->LoadSleeves(implant);
  // The abutment is edited in the abutment table, not here.
  for (QWidget* w : std::initializer_list<QWidget*>{form.abutmentHeight, form.abutmentAngle, form.abutmentLbl,
                                                    form.abutmentLine})
    w->hide();
  sleevePanel->repaint();
}

// Does nothing until PrepareSleevePanel has made the panel. After that the panel is visible only
// in the sleeve stage and with an object in the implant preview; otherwise it is hidden and the
// labels are left alone.
void TLayoutManager::ShowSleevePanelForStage() {
  if (!IsImplantLayout() || !sleevePanel || !frmmainform) return;
  TImplantPreview* preview = frmmainform->implantPreview;
  TImplant* shown = preview ? preview->Implant() : nullptr;
  if (!shown || !sleeveStage) {
    sleevePanel->hide();
    return;
  }
  sleevePanel->show();
  // Set on each showing, so a position or size the user gave the library window is not kept.
  if (sleeveLibrary) sleeveLibrary->setGeometry(260, 107, 840, 550);
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  if (!ui || !ui->selectedImplantLbl) return;
  // The sleeve name is "<name>__<size>".
  const QString sleeve = shown->GetSleeveName();
  // "Abc__4.2" splits into "Abc" and "4.2": the first label reads "Abc 4.2" and the size label
  // "4.2". A name without the double underscore is shown whole, with an empty size.
  const QStringList parts = sleeve.split("__");
  ui->selectedImplantLbl->setText(tr("Selected sleeve"));
  ui->companyTitle->setText(tr("Sleeve:"));
  ui->implantTitle->setText(tr("Size:"));
  ui->sizeTitle->setText(QString());
  // The replacement works on a copy because QString::replace changes the string it is called on.
  ui->companyLbl->setText(QString(sleeve).replace("__", " "));
  ui->implantLbl->setText(parts.size() > 1 ? parts.at(1) : QString());
  ui->measurementLbl->setText(QString());
  // A sleeve has no measurement to change and no implant information to open.
  ui->measurementLbl->hide();
  if (ui->implantInfoLbl) ui->implantInfoLbl->hide();
}

// Rebuilds the chart's occupied teeth from the whole collection instead of following single
// changes, so a renamed or deleted implant needs no handling of its own.
void TLayoutManager::MarkOccupiedTeeth() {
  if (!maxillaMandible || !frmmainform) return;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  QStringList names;
  // Without a collection the loop does not run, and the chart is still reset and drawn with no
  // teeth marked.
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    // The cast drops items that are not implants. Objects of another type, unnamed ones and those
    // flagged as deleted but still in the collection do not occupy a tooth.
    if (implant && implant->GetType() == 8 && implant->IsNamed() && !implant->GetName().isEmpty() &&
        !implant->IsDeleted())
      names << ChartLabelFromToothName(implant->GetName());  // the chart shows FDI labels
  }
  // The reset comes before the marking, or teeth from the previous call would stay marked.
  maxillaMandible->ResetChart();
  maxillaMandible->MarkTeethOccupied(names);
  maxillaMandible->RepaintChart();
}
