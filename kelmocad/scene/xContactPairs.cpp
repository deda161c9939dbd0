/*
 * Maps an object to be coloured to the partners it is measured against. Recompute picks the
 * entries a change affects through KeysToColour, and Colour hands each mesh label with its
 * partners to xComputeContact. Objects are held by plain pointer, so RemoveObject must run before
 * a listed one is destroyed.
 */
#include "xContactPairs.h"

#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xDocument.h"
#include "xMeshLabel.h"

xContactPairs::~xContactPairs() {
  for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
    if (it.key().second) it.key().second->SetComputeContacts(false, true);
}

void xContactPairs::AddPair(xVisualObject* a, xVisualObject* b) {
  if (!a || !b) return;
  // One direction only: a is coloured against b. Colouring b as well takes a second call with the
  // two swapped.
  pairs[Key(a->GetId(), a)].insert(b->GetId(), b);
}

void xContactPairs::EnableAll() const {
  for (const Key& key : pairs.keys())
    if (key.second) key.second->SetComputeContacts(true, true);
}

void xContactPairs::DisableAll() const {
  for (const Key& key : pairs.keys())
    if (key.second) key.second->SetComputeContacts(false, true);
}

void xContactPairs::RemoveObject(int id) {
  // Erasing returns the next entry, so the iterator advances only when nothing is erased.
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it.key().first == id)
      it = pairs.erase(it);
    else
      ++it;
  }
  // An entry may lose its last partner here and still stay; its label then gets the search radius
  // at every point.
  for (auto it = pairs.begin(); it != pairs.end(); ++it) it.value().remove(id);
}

std::vector<xContactPairs::Key> xContactPairs::KeysToColour(const xVisualObject* changed) const {
  std::vector<Key> keys;
  if (!changed) {
    for (const Key& key : pairs.keys())
      if (key.second) keys.push_back(key);
    return keys;
  }
  // Example with A measured against B, B against D and C against D: a change of B yields B, then
  // A, whose distances depend on B's surface. C is left alone.
  const int id = changed->GetId();
  const Key own(id, const_cast<xVisualObject*>(changed));
  if (pairs.contains(own)) keys.push_back(own);
  for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
    if (it.key().second && it.key() != own && it.value().contains(id)) keys.push_back(it.key());
  return keys;
}

void xContactPairs::Recompute(const xVisualObject* changed, const xComputeContact* settings) const {
  // If this finds no settings either, ComputeDistances uses its defaults.
  if (!settings)
    if (xDocument* document = GetDocument()) settings = dynamic_cast<const xComputeContact*>(document->GetComputeContact());
  for (const Key& key : KeysToColour(changed)) Colour(key, settings);
}

void xContactPairs::Colour(const Key& key, const xComputeContact* settings) const {
  auto* label = dynamic_cast<xMeshLabel*>(key.second);
  if (!label) return;
  std::vector<xMeshLabel*> partners;
  const Partners& map = pairs[key];
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (auto* partner = dynamic_cast<xMeshLabel*>(it.value())) partners.push_back(partner);
  xComputeContact::ComputeDistances(*label, partners, settings);
}
