/*
 * Keeps objects under headings by linear search, so headings and objects stay in the order they
 * were added.
 */
#include "xObjectsGroup.h"

#include <algorithm>

void xObjectsGroup::AddObject(const QString& name, xVisualObject* object, int tag) {
  // The test spans every heading: an object held under "A" and then added under "B" stays under
  // "A" with its first tag.
  if (Contains(object)) return;
  const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  if (entry != entries.end())
    entry->objects.emplace_back(object, tag);
  else
    entries.push_back(Entry{name, {{object, tag}}});
}

bool xObjectsGroup::Contains(const xVisualObject* object) const {
  for (const Entry& entry : entries)
    for (const auto& held : entry.objects)
      if (held.first == object) return true;
  return false;
}

xObjectsGroup::Objects xObjectsGroup::GetObjects(const QString& name) const {
  for (const Entry& entry : entries)
    if (entry.name == name) return entry.objects;
  return {};
}
