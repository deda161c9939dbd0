#pragma once
// xContactPairs: which objects the contact colouring measures against which.  Each key object
// (ordered by id, then by pointer) is coloured against its partners (by id; a partner id occurs
// once per key).  Pairs are directed: A is coloured against B.  The objects belong to the
// document; a set is shared between the reconstruction step that built it and the contact
// computation, and when the last owner lets go its key objects' colouring is switched off.
//
// @warning GUI thread only.

#include <QMap>
#include <QPair>

#include <vector>

class xComputeContact;
class xVisualObject;

class xContactPairs {
 public:
  using Key = QPair<int, xVisualObject*>;
  using Partners = QMap<int, xVisualObject*>;

  xContactPairs() = default;
  ~xContactPairs();
  xContactPairs(const xContactPairs&) = delete;
  xContactPairs& operator=(const xContactPairs&) = delete;

  // Nothing when either is null; a second B for A replaces the first.
  void AddPair(xVisualObject* a, xVisualObject* b);
  QList<Key> GetKeys() const { return pairs.keys(); }
  Partners GetPartners(const Key& key) const { return pairs.value(key); }
  bool IsEmpty() const { return pairs.isEmpty(); }

  // Switches the contact colouring of every key object on (off), rendering it.
  void EnableAll() const;
  void DisableAll() const;
  // Drops the id as key and as partner (keys left without partners stay).
  void RemoveObject(int id);
  // Colours the changed object, when it is a key, then every key that has it as partner; without
  // a changed object every key, in key order.  With the given settings (null: the document's).
  void Recompute(const xVisualObject* changed, const xComputeContact* settings = nullptr) const;
  // The keys Recompute(changed) colours, in that order.
  std::vector<Key> KeysToColour(const xVisualObject* changed) const;

 private:
  void Colour(const Key& key, const xComputeContact* settings) const;

  QMap<Key, Partners> pairs;
};
