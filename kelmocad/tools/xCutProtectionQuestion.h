#pragma once
// The question the area cut asks when the protection of some crown bottoms could not be taken out
// of its cut body: cutting with what is left could reach into what those bottoms keep, so the user
// decides, and Enter (Cancel) cuts nothing.

#include <QString>
#include <QStringList>

// True when nothing was refused (no question asked) or the user answered Ok to cutting without
// the refused protections; `refused` holds one line per bottom, "<tooth>: <why>".
bool ConfirmCutWithoutProtections(const QString& title, const QStringList& refused);
