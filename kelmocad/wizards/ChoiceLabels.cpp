#include "ChoiceLabels.h"

#include "xDocument.h"
#include "xReconstruction.h"

#include <QHash>

#include <algorithm>

namespace vl::cad {

QStringList ChoiceLabels(const std::vector<Choice>& choices) {
  QHash<QString, int> named;
  for (const Choice& choice : choices) ++named[choice.name];
  QStringList labels;
  for (const Choice& choice : choices) {
    QString label = choice.name;
    if (named.value(choice.name) > 1 && !choice.holders.isEmpty())
      label += QStringLiteral(" (%1)").arg(choice.holders.join(QStringLiteral(", ")));
    labels.push_back(label);
  }
  // Texts still shared (no holder, or the same holders) are numbered from their second on; a
  // number is skipped where it would give a text the list already shows.
  QHash<QString, int> seen;
  for (QString& label : labels) {
    const int times = ++seen[label];
    if (times == 1) continue;
    int n = times;
    QString numbered;
    do numbered = QStringLiteral("%1 (%2)").arg(label).arg(n++);
    while (labels.contains(numbered));
    label = numbered;
  }
  return labels;
}

QStringList HoldersOf(xDocument& document, int id) {
  QStringList holders;
  for (const auto& reconstruction : document.GetReconstructions()) {
    if (!reconstruction) continue;
    const std::vector<std::int32_t>& ids = reconstruction->GetObjectIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) holders.push_back(reconstruction->GetName());
  }
  return holders;
}

}  // namespace vl::cad
