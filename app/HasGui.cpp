/*
 * Casts the global application instance; before any application object exists this gives false
 * too.
 */
#include "HasGui.h"

#include <QApplication>

bool HasGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
