#pragma once
// The implant's box for a state its drawing, report or edit cannot go on from (a missing mesh,
// picture or companion object): one shared text and box, so every such place reads alike and a
// test's message sink sees the same request from each.

#include <QString>

namespace vl::implant {

// "Critical error! Please contact technical support. Error: <what>."
QString CriticalText(const QString& what);

// A critical box without parent and with one OK button that shows CriticalText(what), titled
// "Critical!" unless another title is given.
void ShowCritical(const QString& what, const QString& title = QString());

}  // namespace vl::implant
