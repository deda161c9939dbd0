#pragma once
// xToothMeshes: the document object that shows each tooth of a denture or digital waxup (the
// placed library tooth), kept by tooth id and resolved by object id at each call, so an object
// that left the document is no longer found.

#include <map>

class xMeshLabel;
class xToothInfo;

class xToothMeshes {
 public:
  // The tooth's mesh is the object with that id from now on (-1: none).
  void SetToothMesh(const xToothInfo& tooth, int objectId);
  // Null when the tooth has none or its object is gone.
  xMeshLabel* GetToothMesh(const xToothInfo& tooth) const;

 private:
  std::map<int, int> objectIds;  // tooth id -> object id
};
