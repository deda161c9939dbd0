#pragma once
// TSelectTeethWidget: the tooth chart of 32 check boxes, one per permanent tooth in two-digit FDI
// notation ("cb11" ... "cb48", each showing its two digits), laid out as the two arches seen
// from the front: the upper front teeth on top, the upper side teeth in two columns beside the
// "Upper Jaw" label, the lower side teeth beside "Lower Jaw", the lower front teeth at the
// bottom; a gap in each side column parts the premolars from the molars.  The right half of the
// patient (quadrants 1 and 4) stands on the left, its boxes drawn right to left.
//
// The panel keeps nothing besides its boxes and enforces no rule on which teeth go together:
// the Add New Reconstruction dialog reads and writes a choice with it, the reconstruction
// set-up page and its chooser show the teeth of a reconstruction with it (disabled).  Boxes are
// found by object name, so a translation may relabel them.
//
// @warning GUI thread only.

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class xTeethLibrary;
class xToothInfo;

class TSelectTeethWidget : public QWidget {
 public:
  using Teeth = std::vector<std::unique_ptr<xToothInfo>>;

  explicit TSelectTeethWidget(QWidget* parent = nullptr);

  // Unchecks every box.
  void ClearSelection();
  // Clears, then checks the box of each record; records naming no box (quadrant 5, tooth 9) are
  // skipped, a tooth given twice checks one box.
  void SetSelectedTeeth(const Teeth& teeth);
  void SetSelectedTeeth(const std::vector<xToothInfo*>& teeth);
  // The checked teeth ordered 11 ... 18, 21 ... 28, 31 ... 38, 41 ... 48, as crowns (type 0)
  // of the library (its GUID; empty without one).
  Teeth GetSelectedTeeth(const xTeethLibrary* library) const;

  // The box of FDI code `fdi` (11 ... 48), null for any other number.
  QCheckBox* GetToothBox(int fdi) const;
};
