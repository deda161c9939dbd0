#include "TToolWidget.h"

#include "CADWizardPanel.h"

#include <QLabel>

TToolWidget::TToolWidget(QWidget* parent, int id, const char* className, const char* title)
    : QWidget(parent), toolId(id) {
  titleLabel = vl::cad::BuildWizardPanel(this, className, title);
}

TToolWidget::~TToolWidget() = default;
