#pragma once
// The texts of a list of document objects (and reconstructions) a user picks from by name.  Each
// choice shows its name; two choices with the same name (an import and the working copy a
// reconstruction made of it are both named after the file) could not be told apart, so a name
// that more than one choice bears is followed by the names of the reconstructions that hold the
// object ("LowerJaw (Reconstruction)"), and a text that is still shared after that by its place
// among those that share it, from the second on ("scan (2)").  Every text of the list is then its
// own.

#include <QString>
#include <QStringList>

#include <vector>

class xDocument;

namespace vl::cad {

struct Choice {
  QString name;
  QStringList holders;  // the reconstructions the object belongs to, by name
};

// One text per choice, in the choices' order.
QStringList ChoiceLabels(const std::vector<Choice>& choices);

// The names of the document's reconstructions that hold the object `id`, in document order.
QStringList HoldersOf(xDocument& document, int id);

}  // namespace vl::cad
