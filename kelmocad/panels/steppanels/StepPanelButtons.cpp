#include "StepPanelButtons.h"

#include "xKelmoCAD.h"

namespace vl::cad {

QPushButton* MakeBranchButton(QWidget* panel, const char* objectName, const QString& text, int branch) {
  auto* button = new QPushButton(text, panel);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  ConnectBranchButton(panel, button, branch);
  return button;
}

void ConnectBranchButton(QWidget* panel, QAbstractButton* button, int branch) {
  // Connected once, with the panel as context: however often the panel is shown, a click
  // advances the workflow once.
  QObject::connect(button, &QAbstractButton::clicked, panel, [branch] { xKelmoCAD::Instance().WizardNext(branch); });
}

}  // namespace vl::cad
