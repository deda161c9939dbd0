#include "TSleeveLibrary.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TfrmMainForm.h"

#include <QLabel>
#include <QVBoxLayout>

TSleeveLibrary::TSleeveLibrary(QWidget* parent) : QDialog(parent) {
  setObjectName("sleeveLibrary");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("No sleeve catalogue is installed."), this));
  SetPinMode(false);
}

void TSleeveLibrary::SetPinMode(bool pin) {
  pinMode_ = pin;
  setWindowTitle(pin ? tr("Select pin sleeve") : tr("Select implant sleeve"));
}

void TSleeveLibrary::FillForObject(TObject3D* object) { object_ = dynamic_cast<TImplant*>(object); }

TImplant* TSleeveLibrary::Object() const { return object_.data(); }

void TSleeveLibrary::sleevesChangedToAllImplants() { ApplyToAll(false); }
void TSleeveLibrary::sleevesChangedToAllPins() { ApplyToAll(true); }
void TSleeveLibrary::sleevesMeasurementsToggle(bool on) { measurementsShown_ = on; }

void TSleeveLibrary::ApplyToAll(bool pins) {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!object_ || !items) return;
  const QString sleeve = object_->GetSleeveName();
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (implant && !implant->IsDeleted() && implant->GetType() == 8 && implant->IsFixationPin() == pins)
      implant->SetSleeveName(sleeve);
  }
}
