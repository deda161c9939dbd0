#pragma once
// Adding a reconstruction as a user does on the set-up page: the Add New Reconstruction dialog
// over the main window, a test teeth library installed while it runs, the design, workflow,
// waxup scan and teeth chosen, then what `fill` still sets (the implants' tooth rows), then OK.
// A missing input would open its import dialog: here it fails the call instead.  The new
// reconstruction (the active one), or null.

#include "../../../../kelmocad/core/tests/TeethLibraryFixture.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectTeethWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QString>

#include <functional>
#include <initializer_list>

namespace vltest {

inline xReconstruction* AddReconstructionThroughDialog(QWidget* window, int design, int workflow,
                                                       std::initializer_list<int> teeth,
                                                       const QString& waxup = QString(),
                                                       const std::function<void(TAddNewReconstructionWidget&)>& fill = {}) {
  TeethLibraryFixture library;
  bool missing = false;
  TAddNewReconstructionWidget dialog(window);
  dialog.SetMissingInputRunner([&missing](const QString&, const QString&, int, int) {
    missing = true;
    return false;
  });
  dialog.GetDesignBox()->setCurrentIndex(dialog.GetDesignBox()->findData(design));
  if (workflow >= 0) dialog.GetWorkflowBox()->setCurrentIndex(dialog.GetWorkflowBox()->findData(workflow));
  if (!waxup.isEmpty()) dialog.GetWaxupBox()->setCurrentIndex(dialog.GetWaxupBox()->findText(waxup));
  for (int fdi : teeth)
    if (QCheckBox* box = dialog.GetTeethWidget()->GetToothBox(fdi)) box->setChecked(true);
  if (fill) fill(dialog);
  return missing ? nullptr : dialog.Create();
}

}  // namespace vltest
