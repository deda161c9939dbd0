#pragma once
// TFinishedWorkWidget: the page of a workflow whose record stands at a final step that has no
// page of its own, the finished state a milled result or a last bridge ends in.  Next from the
// step before finishes the work at once, so the user meets this page only on coming back to a
// project saved after its work was done: it says so, and its "Finish Work" button leaves for the
// project set-up as the wizard bar's Next does; the wizard bar's Back still leads into the road.
//
// @warning GUI thread only.

#include <QString>
#include <QWidget>

class TFinishedWorkWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TFinishedWorkWidget(QWidget* parent = nullptr);

  // The step title the page shows for the finished state.
  static QString Title();
};
