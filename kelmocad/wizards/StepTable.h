#pragma once
// The step lists written as tables: each entry names the steps it serves, the step's title
// (untranslated, under "QObject") and how its panel is made.  Building a step from a table keeps
// the lists' contract (CrownBridgeStepLists.h): the first entry naming the step gives the title,
// translated, and a new panel, which goes into the slot before the panel the slot held is
// deleted; a step no entry names changes neither.
//
// @warning GUI thread only.

#include <functional>
#include <initializer_list>

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad::steptable {

using PanelMaker = std::function<QWidget*(xReconstruction&)>;

struct Entry {
  std::initializer_list<int> steps;
  const char* title;
  PanelMaker make;
};

// The panel made on the reconstruction alone.
template <class Panel>
PanelMaker Make() {
  return [](xReconstruction& r) -> QWidget* { return new Panel(&r); };
}
// The margin panel on the tooth's margin line `line`.
PanelMaker Margin(int line, bool ponticFilter);
// The modelation panel, with or without the freeform tools.
PanelMaker Modelation(bool freeform);

// The step at `step`; false, nothing changed, when no entry names it.
bool BuildAt(std::initializer_list<Entry> list, int step, xReconstruction& reconstruction, QString& title,
             QWidget*& panel);
// The step the reconstruction has reached.
void Build(std::initializer_list<Entry> list, xReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad::steptable
