#pragma once
// TTabContentImplant: the implant table of the implant planning panel, and the base of the
// abutment table and of the tool tables.  Besides the generic row it shows the implant's
// diameter and length, a bone-density and a snap switch and the maker and model; the name field
// holds the tooth position, is chosen in the tooth chart (double-click) and keeps the rows sorted
// by tooth number.
//
// Sizes: a catalogue implant (one with an STL file) keeps its size; typing a new one shows the
// old value again and opens the implant library so another size of the catalogue can be chosen.
// A parametric implant is resized at once.  A catalogue implant's sizes are read out of its size
// name with TImplant::ParseSizeName, the reader the preview and the report use too.
//
// Columns: 0 name, 1 "Diameter", 2 "Length", 3 "Attributes" (colour, show/hide, lock, bone
// density, snap, delete), 4 maker and model, 5 radio (shown first).
//
// @sa TTabContent, TTabContentAbutment, TImplant

#include "TTabContent.h"

#include <functional>

class QDoubleSpinBox;
class TImplant;

class TTabContentImplant : public TTabContent {
  Q_OBJECT

 public:
  // Button indices of the attribute cell.
  static constexpr int kBoneDensityButton = 3;
  static constexpr int kSnapButton = 4;
  static constexpr int kImplantDeleteButton = 5;

  explicit TTabContentImplant(QWidget* parent = nullptr);

  // The tooth chooser of the name field: given the teeth already taken, returns the chosen label,
  // or an empty text when the user cancels.  The default asks with the jaw chart in a modal
  // dialog; tests install their own.  An empty chooser restores the default.
  using ToothChooser = std::function<QString(const QStringList& occupied)>;
  static ToothChooser SetToothChooser(ToothChooser chooser);

  // Whether the object gets a row here: an implant (kind 8, not 32) with an implant mesh that is
  // not a fixation pin and not deleted.
  static TImplant* RowImplant(TObject3D* object);

  int GetLastClickedRow() const { return lastClickedRow; }

  // ---- virtual operations --------------------------------------------------------------------
  void UpdateRow(TObject3D* object) override;
  void FillTable(bool finishRow) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  void StartNewObject(TObject3D** created) override;
  void SetRowsLocked(const QList<int>& rows, bool enabled) override;
  virtual void RenumberRows();
  virtual void SetupNameCell(int row);

 public slots:
  void lengthSlot(double value);
  void diameterSlot(double value);
  void boneDensitySlot(bool checked);
  void snapImplantSlot(bool checked);
  void cellClickedSlot(int row, int col) override;
  void setSelectedButtonState(int row, bool state) override;
  void nameEditSlot();

 protected:
  // The diameter and length a row shows: out of the size name when it names them (fromSizeName),
  // else the implant's own sizes.
  static void RowSizes(TImplant* implant, bool fromSizeName, double& diameter, double& length);
  static QString MakerAndModel(TImplant* implant);
  // A size typed for a catalogue implant: the box shows the implant's value again (no slot
  // runs) and the library opens.
  void KeepCatalogueSize(QDoubleSpinBox* box, TImplant* implant, double current);

  int firstNumberName = 1;
  int lastClickedRow = -1;
};
