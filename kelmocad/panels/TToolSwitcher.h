#pragma once
// TToolSwitcher: the check box of one bool tool parameter X, bound through the eight-entry
// parameter method list (0 value getter, 1 setter, 2 change signal, 3 label getter, 4 visibility
// getter, 5 visibility signal).  It shows the label and the value, follows the change and
// visibility signals, and writes every change of its state through the setter.
//
// @warning GUI thread only.  The parameter object must outlive the check box.

#include "xParameterMethodList.h"

#include <QCheckBox>

class TToolSwitcher : public QCheckBox {
  Q_OBJECT

 public:
  TToolSwitcher(QObject* params, const QString& name, xParameterMethodList methods, QWidget* parent);

 public slots:
  void OnParameterChanged();
  void OnParameterVisibleChanged();

 private:
  QObject* params;
  QString name;
  xParameterMethodList methods;
};
