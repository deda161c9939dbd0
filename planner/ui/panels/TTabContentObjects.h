#pragma once
// TTabContentObjects: the table of imported objects (scans, models, prostheses and other surfaces
// placed in the scene) of the implant planning panel, on the implant table.  One row per live
// surface object: the editable name, the rotation about the object's own axis (slider and
// read-out), its opacity (slider and read-out), the generic buttons and a button that puts the
// object back where it was placed or last moved with its box.
//
// A rotation is absolute: the slider's value is the object's angle about its axis, so a drag
// from 0 to 30 in any number of steps leaves the object turned by 30 degrees.  Putting an object
// back makes its present angle the new 0.
//
// Columns: 0 name, 1 "Rotation", 2 "Opacity", 3 "Attributes" (colour, show/hide, lock, delete,
// reset), 4 radio (shown first).
//
// @sa TTabContentImplant, TTabContentTeeth, TImplant

#include "TTabContentImplant.h"

class TTabContentObjects : public TTabContentImplant {
  Q_OBJECT

 public:
  // Index of the reset button in the attribute cell (after the generic four).
  static constexpr int kResetButton = 4;

  explicit TTabContentObjects(QWidget* parent = nullptr);

  // The object a row stands for: a live surface object with a mesh that is neither an implant
  // nor a tooth, else null.
  static TImplant* RowObject(TObject3D* object);

  void UpdateRow(TObject3D* object) override;
  void FillTable(bool finishRow) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  // Objects are imported from the main toolbar, not started from the table.
  void StartNewObject(TObject3D** created) override;

 public slots:
  void objectRotationSlot(int value);
  void objectTransparencySlot(int value);
  void resetPositionSlot();
};
