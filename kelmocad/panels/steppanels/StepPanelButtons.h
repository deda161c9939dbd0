#pragma once
// The buttons of the step panels that leave a step along a branch of the workflow: a push button
// under the form's translated text whose click advances the wizard once on its branch
// (xKelmoCAD::WizardNext), as the wizard bar's Next does on branch 0.

#include <QPushButton>

class QAbstractButton;

namespace vl::cad {

QPushButton* MakeBranchButton(QWidget* panel, const char* objectName, const QString& text, int branch);
// The same action on a button the panel made itself.
void ConnectBranchButton(QWidget* panel, QAbstractButton* button, int branch);

}  // namespace vl::cad
