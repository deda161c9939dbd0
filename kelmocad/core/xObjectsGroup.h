#pragma once
// xObjectsGroup: a snapshot of visual objects under named headings, as the CAD object tree shows
// them: entries in insertion order, each a heading with its objects (and a tag the tree passes
// through).  An object is held once per group.  Groups do not own their objects and are valid
// until the document changes.
//
// @warning GUI thread only.

#include <QString>

#include <utility>
#include <vector>

class xVisualObject;

class xObjectsGroup {
 public:
  using Objects = std::vector<std::pair<xVisualObject*, int>>;
  struct Entry {
    QString name;
    Objects objects;
  };
  using Entries = std::vector<Entry>;

  xObjectsGroup() = default;
  explicit xObjectsGroup(Entries entries) : entries(std::move(entries)) {}
  virtual ~xObjectsGroup() = default;

  // Appends the object under the heading (a new entry at the end when there is none yet);
  // nothing when the group holds the object already, under whatever heading.
  void AddObject(const QString& name, xVisualObject* object, int tag);
  bool Contains(const xVisualObject* object) const;
  // The objects of the first entry with the heading; empty when there is none.
  Objects GetObjects(const QString& name) const;
  const Entries& GetEntries() const { return entries; }

 private:
  Entries entries;
};
