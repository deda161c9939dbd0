#pragma once
// TToolSwitcher: the check box of one bool tool parameter X, bound through the parameter's method
// list (0 Get<X>Value, 1 Set<X>, 2 Notify<X>Changed, 3 Get<X>Label, 4 Get<X>Visible,
// 5 Notify<X>VisibleChanged, 6 Get<X>Enable, 7 Notify<X>EnableChanged).  The methods are called by
// name, the two signals connected by their indices to the check box's own slots (found by name,
// last first).  It shows the label and the value, follows the change and visibility signals, and
// writes a user's change of its state through the setter (a partial check counts as true).  A
// state it takes from the parameter is not written back: the parameter hears no echo of its own
// change, and the initial value is never written.  The box is enabled exactly while the
// parameter is; a list whose entries 6 and 7 are not X's enable getter and signal leaves it
// enabled.
//
// A getter that cannot be called yields its default: empty text, unchecked, hidden.
//
// The tool panels are narrow: a label wider than the box wraps onto further lines between words,
// and the box asks its layout for their height (the panels above lay out by size hints, which
// would keep one line and cut the rest).  Only a single word wider than the box is elided, and
// then the whole label becomes its tool tip.  `text()` stays the whole label.
//
// @warning GUI thread only.  The parameter object must outlive the check box.

#include "xParameterMethodList.h"

#include <QCheckBox>

class TToolSwitcher : public QCheckBox {
  Q_OBJECT

 public:
  TToolSwitcher(QObject* params, const QString& name, TParameterMethodList methods, QWidget* parent);
  ~TToolSwitcher() override;

  QString GetName() const { return name; }
  // The label as drawn at the box's current width, its lines joined by '\n'.
  QString ShownText() const;
  // Room for the indicator and the label's first letters: a narrow panel may squeeze the box.
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 public slots:
  void OnParameterChanged();
  void OnParameterVisibleChanged();
  void OnParameterEnableChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnCheckStateChanged(int state);
  void UpdateToolTip();
  // The label broken into the lines that fit a box `width` wide.
  QStringList WrappedLines(int width) const;

  QObject* params;
  QString name;
  TParameterMethodList methods;
  bool following = false;
  // Whether entries 6 and 7 are X's own enable getter and signal.
  bool followsEnable = false;
};
