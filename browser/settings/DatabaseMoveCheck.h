#pragma once
// What the database tab asks of a folder the user chose as the new database location.

#include <QString>

// True when the folder holds all three lists of a study database (it is adopted as it is).
bool HoldsWholeDatabase(const QString& folder);
// Why the current database cannot be moved into `chosen` (empty when it can): the folder is the
// current one or lies inside it, or it already holds part of a database (a Storage folder with
// anything in it, or one or two of the lists), which a move would mix with or overwrite.
QString DatabaseMoveRefusal(const QString& currentFolder, const QString& chosen);
