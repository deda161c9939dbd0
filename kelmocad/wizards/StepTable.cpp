/*
 * Turns a table of step entries into the title and panel of one step. Build asks the
 * reconstruction for its step and leaves the search to BuildAt, which calls the matching entry's
 * maker.
 */
#include "StepTable.h"

#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "xReconstruction.h"

#include <QCoreApplication>
#include <QString>

namespace vl::cad::steptable {

// Both arguments are copied into the closure, so the maker stays valid after this call returns.
PanelMaker Margin(int line, bool ponticFilter) {
  return [line, ponticFilter](xReconstruction& r) -> QWidget* { return new TCrownBridgeMarginWidget(&r, line, ponticFilter); };
}

PanelMaker Modelation(bool freeform) {
  return [freeform](xReconstruction& r) -> QWidget* { return new TCrownBridgeModelationWidget(&r, freeform); };
}

bool BuildAt(std::initializer_list<Entry> list, int step, xReconstruction& reconstruction, QString& title,
             QWidget*& panel) {
  for (const Entry& entry : list)
    for (int listed : entry.steps)
      if (listed == step) {
        title = QCoreApplication::translate("QObject", entry.title);
        // Storing the new panel first means the caller's slot never names a deleted widget.
        QWidget* old = panel;
        panel = entry.make(reconstruction);
        delete old;
        return true;
      }
  return false;
}

void Build(std::initializer_list<Entry> list, xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  BuildAt(list, reconstruction.GetWizardStep(), reconstruction, title, panel);
}

}  // namespace vl::cad::steptable
