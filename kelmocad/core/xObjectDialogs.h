#pragma once
// xObjectDialogs: the two modal dialogs of the 3D view's object commands (a new name, a new
// colour), behind one replaceable door so that the commands run under tests without a user.  The
// default door shows QInputDialog and QColorDialog; each answers true when the user accepted.
//
// @warning GUI thread only.

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

struct xObjectDialogs {
  // The name entered for an object that is called `name` now.
  std::function<bool(QWidget* parent, const QString& name, QString& entered)> askName;
  // The colour chosen, starting from `initial`.
  std::function<bool(QWidget* parent, const QColor& initial, QColor& chosen)> askColor;
};

// The dialogs in force.
const xObjectDialogs& GetObjectDialogs();
// Installs dialogs and returns those they replace; an empty function restores the default one.
xObjectDialogs SetObjectDialogs(xObjectDialogs dialogs);
