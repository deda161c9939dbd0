#pragma once
// TToolButton: the kit button of one tool action X, bound through the action's method list
// (0 Invoke<X>, 1 GetInvoke<X>Label, 2 Get<X>State, 3 Notify<X>StateChanged, 4 Get<X>Visible,
// 5 Notify<X>VisibleChanged, 6 Get<X>Enable, 7 Notify<X>EnableChanged).  The methods are called
// by name, the signals connected by their indices to the button's own slots (found by name,
// last first).  The button is enabled exactly while the action is, so an action the tool cannot
// run now (nothing to remove, say) does not look as if it could; a list whose entries 6 and 7 are
// not X's enable getter and signal leaves the button enabled.  A click unchecks the button and invokes the action, so the button is checked
// only by the state signal: when the action leaves the state as it was, the button stays
// unchecked.  The action runs on clicked(), never on released(): Qt also reports a release when
// the pointer leaves a pressed button, and dragging off must not run the action.
//
// The tooltip is the one the tool gave the action (xParamHints.h), none without.
//
// A getter that cannot be called yields its default: empty text, unchecked, hidden.  Missing
// entries at the end of a short list count as missing getters; a missing signal is not followed.
//
// @warning GUI thread only.  The parameter object must outlive the button.

#include "TVLButton.h"
#include "xParameterMethodList.h"

class TToolButton : public TVLButton {
  Q_OBJECT

 public:
  TToolButton(QObject* params, const QString& name, TParameterMethodList methods, QWidget* parent);
  ~TToolButton() override;

  QString GetName() const { return name; }

 public slots:
  void OnStateChanged();
  void OnFunctionVisibleChanged();
  void OnFunctionEnableChanged();

 private:
  void OnClicked();

  QObject* params;
  QString name;
  TParameterMethodList methods;
  // Whether entries 6 and 7 are X's own enable getter and signal.
  bool followsEnable = false;
};
