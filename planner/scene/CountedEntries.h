#pragma once
// Reading counted lists of a project store (OBJECTS_COUNT with OBJECT_<i>::, OWNER_COUNT with
// OWNER_<i>::, SHAPE_POINTS with POINT_<i>::) without trusting the count: a damaged or foreign
// file may announce any number, so readers walk only the entries the store really holds.

#include <QString>

#include <vector>

class CXml;

struct CountedEntry {
  int index;
  const CXml* node;  // the entry's tag; keys below it can be read relative to it
};

// The entries i, 0 <= i < announced, for which the store holds a tag at prefix + entry + i (the
// entry tag itself, whatever lies below it), in ascending order; of repeated tags the first, as
// the store's lookups find it.  One walk over the tags beside the entries; an announced count of
// 0 or less gives none.
std::vector<CountedEntry> FindCountedEntries(const CXml* store, const QString& prefix,
                                             const QString& entry, long long announced);
