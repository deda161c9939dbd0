#pragma once
// TTabContentTeeth: the table of the teeth placed from the teeth library (and the tray handle) of
// the implant planning panel, on the implant table.  One row per live tooth: the tooth position
// (chosen in the tooth chart, rows sorted by it), a uniform scale in percent, the rotation about
// the tooth's own axis (slider and read-out), the generic buttons and a button that puts the
// tooth back where it was placed or last moved with its box.
//
// The scale keeps the tooth's proportions: the three factors are multiplied alike so that their
// geometric mean becomes the percentage / 100.  A scale of 0 or less, or a tooth whose factors
// have no positive mean, is refused with a message and changes nothing.  The rotation is
// absolute, as in the object table.
//
// Columns: 0 tooth, 1 "Scale", 2 "Rotation", 3 "Attributes" (colour, show/hide, lock, delete,
// reset), 4 radio (shown first).
//
// @sa TTabContentImplant, TTabContentObjects, TImplant

#include "TTabContentImplant.h"

class TTabContentTeeth : public TTabContentImplant {
  Q_OBJECT

 public:
  // Index of the reset button in the attribute cell (after the generic four).
  static constexpr int kResetButton = 4;

  explicit TTabContentTeeth(QWidget* parent = nullptr);

  // The tooth a row stands for: a live tooth object with a mesh, else null.
  static TImplant* RowTooth(TObject3D* object);
  // The geometric mean of the tooth's scale factors in percent (100 without a mesh); 0 when the
  // factors have no positive mean.
  static double MeanScalePercent(const TImplant* tooth);

  void UpdateRow(TObject3D* object) override;
  void FillTable(bool finishRow) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  // Teeth are placed by the teeth wizard, not started from the table.
  void StartNewObject(TObject3D** created) override;

 public slots:
  void toothScaleSlot(double value);
  void toothRotationSlot(int value);
  void resetPositionSlot();
  void toothRotationPressed();
  void toothScalePressed();
};
