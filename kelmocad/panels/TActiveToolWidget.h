#pragma once
// TActiveToolWidget: the panel that shows the settings of whichever CAD tool is active.  It knows
// no tool and no parameter: after every tool switch (and every state change a tool reports) it
// asks the input mode's tool for its (title, parameter object) pairs and builds, by reflection
// over each object's meta-object, a slider for every int, float or double parameter X
// (TToolSlider), a check box for every bool parameter (TToolSwitcher) and a button for every
// action (TToolButton), each bound by method names and indices to its parameter.
//
// A method named Get<X>Value makes X a parameter, one named GetInvoke<X>Label an action.  A
// parameter gets its control only when all its methods are spelled from the same X; the lookups
// are by exact signature, in this order (a missing one is skipped and the later ones move up):
//   number/switch: Get<X>Value() Set<X>(type) Notify<X>Changed() Get<X>Label() Get<X>Min()
//                  Get<X>Max() Get<X>Step() Set<X>Pressed() Set<X>Released() Get<X>Visible()
//                  Notify<X>VisibleChanged() Get<X>Enable() Notify<X>EnableChanged()
//     (all thirteen: a number; the eight without Min, Max, Step, Pressed, Released: a switch)
//   action: Invoke<X>() GetInvoke<X>Label() Get<X>State() Notify<X>StateChanged() Get<X>Visible()
//           Notify<X>VisibleChanged() Get<X>Enable() Notify<X>EnableChanged()
// All value controls of an object come before its action buttons; the hint line the tool gave
// the object (xParamHints.h), when it gave one, follows them ("lblToolHint").  A pair with a title other
// than "Append" starts with a title frame; "Append" or an empty title continues the group above.
//
// A panel with a tool-id list shows controls only for the tools in it.  A hidden panel holds no
// controls; showing it builds those of the tool active then.
//
// The old controls go with deleteLater: a click or a slider move may run a tool hook that
// reports a new state and so rebuilds the panel while the control is still inside its own
// signal.  Cleared controls are cut off from their parameter objects at once and never used
// again by the panel.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "IxKelmoCADEvents.h"
#include "xParameterMethodList.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

class TActiveToolWidget : public QWidget, public IxKelmoCADModulEvent, public IxToolChangeEvent {
  Q_OBJECT

 public:
  explicit TActiveToolWidget(QWidget* parent = nullptr);
  ~TActiveToolWidget() override;

  // The tools the panel shows anything for; empty (the default) means every tool.  No rebuild.
  void SetToolIds(std::vector<int> ids) { toolIds = std::move(ids); }
  const std::vector<int>& GetToolIds() const { return toolIds; }
  // Drops the controls and builds those of the active tool; true when a pair was processed.
  bool Rebuild();
  void Clear();
  // Appends the controls of one parameter object to the control list (not yet to the layout).
  void BuildParameterControls(QObject* params);
  // Every control made for the current tool, title frames included, in the order of making.
  const std::vector<QWidget*>& GetControls() const { return controls; }

  // The parameter method list of a number or switch X (type: the getter's type name) or of an
  // action X, as found in `meta`.
  static TParameterMethodList ValueMethods(const QMetaObject* meta, const QString& name, const char* typeName);
  static TParameterMethodList ActionMethods(const QMetaObject* meta, const QString& name);

  void OnCADModulStart() override;
  void OnCADModulEnd() override;
  void OnToolChanging(IxToolChangeEvent*, int, int) override { Clear(); }
  void OnToolChangeFinished(IxToolChangeEvent*, int, int) override { Rebuild(); }
  void OnToolChanged(IxToolChangeEvent*, int, int) override {}
  void OnToolStateChanged(IxToolChangeEvent*) override { Rebuild(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void AddTitleFrame(const QString& title);
  void Listen(bool on);

  std::vector<QWidget*> controls;
  QVBoxLayout* itemsLayout = nullptr;
  std::vector<int> toolIds;
  bool listening = false;
};
