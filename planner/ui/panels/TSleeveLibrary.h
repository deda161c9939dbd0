#pragma once
// TSleeveLibrary: the sleeve library dialog of the sleeve panel.  So far its least: the title for
// implant or pin sleeves, the object it was filled for (whose sleeve the "apply to all" buttons
// hand on to every implant or every pin) and the sleeve-measurement switch.  The sleeve
// catalogue lists come with the guide-tool library.

#include <QDialog>
#include <QPointer>

class TImplant;
class TObject3D;

class TSleeveLibrary : public QDialog {
  Q_OBJECT
 public:
  explicit TSleeveLibrary(QWidget* parent = nullptr);

  // "Select pin sleeve" or "Select implant sleeve".
  void SetPinMode(bool pin);
  bool IsPinMode() const { return pinMode_; }
  // The object the lists are for (an implant or pin; anything else clears it).
  void FillForObject(TObject3D* object);
  TImplant* Object() const;
  bool MeasurementsShown() const { return measurementsShown_; }

 public Q_SLOTS:
  // The sleeve of the object goes to every implant (not pins) or every pin.
  void sleevesChangedToAllImplants();
  void sleevesChangedToAllPins();
  void sleevesMeasurementsToggle(bool on);

 private:
  void ApplyToAll(bool pins);
  bool pinMode_ = false;
  bool measurementsShown_ = false;
  QPointer<TImplant> object_;
};
