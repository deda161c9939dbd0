#pragma once
// TReconstructionSetupWizard: the CAD workflow wizard "Reconstruction Setup" (page code 37), a
// tool widget.  Its page sets up a crown-and-bridge reconstruction: the teeth (a tooth box
// clicked once is a crown on a prepared tooth, twice a pontic, a third time off again), the teeth
// library its crowns come from, and the scans it works on (the document's meshes; models,
// antagonists and gingivae are ticked when the page comes up).  Next makes the record from them,
// adds it to the document and selects it, so that the crown-and-bridge wizard starts on it.
//
// @warning GUI thread only.

#include "TToolWidget.h"

#include <map>

class QCheckBox;
class QComboBox;
class QListWidget;

class TReconstructionSetupWizard : public TToolWidget {
  Q_OBJECT

 public:
  explicit TReconstructionSetupWizard(QWidget* parent);

  int GetPageCode() const { return 37; }

  // Without a tooth chosen there is nothing to make (true: the caller goes on to the
  // reconstruction already selected).  With teeth but no model scan ticked it refuses with a
  // message and returns false.  Else it makes the record, selects it and clears the teeth.
  bool Next();

  // Lists the document's meshes and the installed libraries again.
  void Reload();

  // By FDI number (11 ... 48).
  QCheckBox* GetToothBox(int fdi) const;
  QComboBox* GetLibraryBox() const { return library; }
  QListWidget* GetScanList() const { return scans; }
  // The kind Next makes (0 crown and bridge, 1 immediate load provisional) and, for the
  // provisional, the scan it takes as the waxup (marked as such when Next makes the record).
  QComboBox* GetKindBox() const { return kind; }
  QComboBox* GetWaxupBox() const { return waxup; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::map<int, QCheckBox*> teeth;
  QComboBox* library = nullptr;
  QListWidget* scans = nullptr;
  QComboBox* kind = nullptr;
  QComboBox* waxup = nullptr;
};
