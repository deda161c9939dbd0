#pragma once
// TTabContentAbutment: the abutment table of the implant planning panel: one row per implant with
// the abutment's height, angle ("Custom" asks for any whole angle up to 90 degrees), the
// implant's rotation about its axis, the cone height, the abutment's colour and a button that
// resets the abutment and removes its mesh.  A catalogue abutment (one with an STL file) shows
// its height read-only and its angle list disabled.
//
// The slots act on whatever implant the sending widget carries (see TTabContent::ObjectOf), so
// controls outside the table that carry an implant the same way can be connected to them too.
//
// Columns: 0 name, 1 "Height", 2 "Angle°", 3 "Rotation" (slider and read-out), 4 "Cone(mm)",
// 5 "Attributes" (colour and reset), 6 maker and model, 7 radio (shown first).
//
// @sa TTabContentImplant

#include "TTabContentImplant.h"

#include <functional>

class QComboBox;

class TTabContentAbutment : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentAbutment(QWidget* parent = nullptr);

  // The "Custom" question: title, label, range and decimals; returns whether a value was given.
  // The default is a modal QInputDialog; tests install their own.  Empty restores the default.
  using NumberAsker = std::function<bool(const QString& title, const QString& label, double minimum,
                                         double maximum, int decimals, double* value)>;
  static NumberAsker SetNumberAsker(NumberAsker asker);

  void UpdateRow(TObject3D* object) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  void SetRowsLocked(const QList<int>& rows, bool enabled) override;

 public slots:
  void abutmentHeightSlot(double value);
  void abutmentAngleSlot(QString text);
  void coneHeightSlot(QString text);
  void abutmentRotationSlot(int value);
  void buttonColorSlot();
  void buttonResetSlot();
  void abutmentAngleSlotTouched();
  void abutmentRotationPressed();

 private:
  // A combo box's text as a value: the number it shows, else (the "Custom" entry) the asker's
  // answer.  The box then shows that value, or the implant's present value (current) when the
  // question was cancelled.  True when a value was obtained.
  bool ReadComboValue(QComboBox* box, const QString& text, const QString& title, const QString& label,
                      double maximum, int decimals, double current, double* value);
  void ApplyAngle(QComboBox* box, const QString& text);
};
