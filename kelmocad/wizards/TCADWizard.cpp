#include "TCADWizard.h"

#include "CADWizardPanel.h"

#include <QLabel>

TCADWizard::TCADWizard(QWidget* parent, int code, const char* className, const char* title, bool activeToolPanel)
    : QWidget(parent), pageCode(code) {
  titleLabel = vl::cad::BuildWizardPanel(this, className, title, activeToolPanel);
}

TCADWizard::~TCADWizard() = default;

bool TCADWizard::Start(int& /*page*/) { return false; }

bool TCADWizard::Next(int& /*page*/, int /*argument*/) { return false; }

bool TCADWizard::Back(int& /*page*/) { return false; }
