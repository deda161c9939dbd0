#pragma once
// TToolButton: the push button of one tool action X, bound through the eight-entry action method
// list (0 "Invoke" X, 1 label getter, 2 state getter, 3 state signal, 4 visibility getter,
// 5 visibility signal).  A click unchecks the button and then invokes the action; the tool's
// state and visibility signals set the checked state and show or hide the button.
//
// @warning GUI thread only.  The parameter object must outlive the button.

#include "xParameterMethodList.h"

#include <QPushButton>

class TToolButton : public QPushButton {
  Q_OBJECT

 public:
  TToolButton(QObject* params, const QString& name, xParameterMethodList methods, QWidget* parent);

 public slots:
  void OnStateChanged();
  void OnFunctionVisibleChanged();

 private:
  QObject* params;
  QString name;
  xParameterMethodList methods;
};
