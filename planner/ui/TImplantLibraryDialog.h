#pragma once
// TImplantLibraryDialog: the implant library dialog for one implant.  So far it offers the
// parametric catalogue (the planner's own implants by diameter and length; no STL files yet) and
// answers a TImplantSTLSelection: the chosen entry, or an empty selection when cancelled.
//
// OpenImplantLibraryForImplant runs it modally, preset from a selection; tests replace the run
// with SetImplantLibraryRunner.

#include "TImplantSTLSelection.h"

#include <QDialog>

#include <functional>

class QListWidget;

class TImplantLibraryDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TImplantLibraryDialog(QWidget* parent = nullptr);

  // The parametric catalogue: one entry per diameter and length, "<d> x <l>mm".
  static QList<TImplantSTLSelection> ParametricCatalogue();
  // Selects the entry named like the preset's implant entry (the first one otherwise).
  void Preset(const TImplantSTLSelection& preset);
  // The entry chosen now; empty when none.
  TImplantSTLSelection Selection() const;

 private:
  QListWidget* list_ = nullptr;
  QList<TImplantSTLSelection> entries_;
};

using ImplantLibraryRunner = std::function<TImplantSTLSelection(const TImplantSTLSelection& preset)>;
// Replaces the modal run (an empty function restores it).
void SetImplantLibraryRunner(ImplantLibraryRunner runner);
// Shows the dialog modally over the parent, preset from `preset`; the user's choice, or an empty
// selection when cancelled.
TImplantSTLSelection OpenImplantLibraryForImplant(QWidget* parent, const TImplantSTLSelection& preset);
