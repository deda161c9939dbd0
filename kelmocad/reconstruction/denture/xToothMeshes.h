#pragma once
// xToothMeshes: the document object that shows each tooth of a denture or digital waxup (the
// placed library tooth), kept by tooth id and resolved by object id at each call, so an object
// that left the document is no longer found.

#include <QMap>

#include <map>

class xMeshLabel;
class xToothInfo;

class xToothMeshes {
 public:
  // The tooth's mesh is the object with that id from now on (-1: none).
  void SetToothMesh(const xToothInfo& tooth, int objectId);
  // Null when the tooth has none or its object is gone.
  xMeshLabel* GetToothMesh(const xToothInfo& tooth) const;
  // Tooth id to the object id of its mesh, for every tooth that has one.
  QMap<int, int> GetToothObjectIds() const {
    QMap<int, int> ids;
    for (const auto& entry : objectIds) ids.insert(entry.first, entry.second);
    return ids;
  }

 private:
  std::map<int, int> objectIds;  // tooth id -> object id
};
