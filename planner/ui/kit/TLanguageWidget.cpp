#include "TLanguageWidget.h"

TLanguageWidget::~TLanguageWidget() = default;
