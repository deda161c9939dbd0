/*
 * Supplies the shared tooth-by-tooth panel with what is particular to abutments: the tool id, the
 * translated caption of the branch button and the callback that passes the selected tooth on.
 */
#include "TCrownBridgeParametricAbutmentsWidget.h"

#include "xCrownBridgeAbutmentsWidget.h"

#include <QCoreApplication>

namespace {

constexpr const char* kContext = "CrownBridgeParametricAbutmentsWidget";

}  // namespace

TCrownBridgeParametricAbutmentsWidget::TCrownBridgeParametricAbutmentsWidget(xReconstruction* owner, QWidget* parent)
    : TCrownToothToolStepWidget(
          owner, kToolId, kContext,
          QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("CrownBridgeParametricAbutmentsWidget",
                                                                  "Proceed With Crown And Bridge")),
          [](xWidget* tool, xToothInfo* tooth) {
            // The cast turns the hand-over into a no-op while a tool of another type is active.
            if (auto* abutments = dynamic_cast<xCrownBridgeAbutmentsWidget*>(tool)) abutments->SetActiveTooth(tooth);
          },
          ProceedAsked::AtEveryShow, parent) {}

TCrownBridgeParametricAbutmentsWidget::~TCrownBridgeParametricAbutmentsWidget() = default;
