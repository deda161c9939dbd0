/*
 * Configures the crown-tooth panel for the notch tool by passing it the tool id, the button text
 * and a callback that hands a tooth to the tool.
 */
#include "TWaxupBridgeAbutmentNotchWidget.h"

#include "xAbutmentNotchWidget.h"

#include <QCoreApplication>

namespace {

constexpr const char* kContext = "WaxupBridgeAbutmentNotchWidget";

}  // namespace

TWaxupBridgeAbutmentNotchWidget::TWaxupBridgeAbutmentNotchWidget(xReconstruction* owner, QWidget* parent)
    : TCrownToothToolStepWidget(
          owner, kToolId, kContext,
          QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("WaxupBridgeAbutmentNotchWidget",
                                                                  "Proceed With Crown And Bridge")),
          [](xWidget* tool, xToothInfo* tooth) {
            // The callback receives a general tool widget; one of another type, or null, fails the
            // cast and is left untouched.
            if (auto* notch = dynamic_cast<xAbutmentNotchWidget*>(tool)) notch->SelectTooth(tooth);
          },
          ProceedAsked::OnceAtBuild, parent) {}

TWaxupBridgeAbutmentNotchWidget::~TWaxupBridgeAbutmentNotchWidget() = default;
