/*
 * Turns an empty widget into a wizard page by installing its layout, adding the title and optional
 * tool controls, and leaving it hidden.
 */
#include "CADWizardPanel.h"

#include "TActiveToolWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vl::cad {

QLabel* BuildWizardPanel(QWidget* panel, const char* className, const char* title, bool activeToolPanel) {
  panel->setObjectName(QString::fromLatin1(className));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  // The class name is also the translation context, so changing it loses the title's translations.
  auto* label = new QLabel(QCoreApplication::translate(className, title), panel);
  label->setObjectName(QStringLiteral("wizardTitle"));
  layout->addWidget(label);
  if (activeToolPanel) {
    auto* tools = new TActiveToolWidget(panel);
    tools->setObjectName(QStringLiteral("activeToolWidget"));
    layout->addWidget(tools);
  }
  layout->addStretch(1);
  panel->hide();
  return label;
}

}  // namespace vl::cad
