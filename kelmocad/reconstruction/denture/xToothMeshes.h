#pragma once
// xToothMeshes: the document object that shows each tooth of a denture or digital waxup (the
// placed library tooth), kept by tooth id and resolved by object id at each call, so an object
// that left the document is no longer found.
//
// Record: "CrownIds" ("Count") with one "CrownId" per tooth that has a mesh, its tooth id in
// "Key" (xKeyedIds.h), as the crown-and-bridge record keeps its crowns.

#include <QDomDocument>
#include <QDomElement>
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
  const std::map<int, int>& GetToothMeshIds() const { return objectIds; }
  // The teeth's meshes leave the document and no tooth has one any more.
  void DeleteToothMeshes();

  void WriteToothMeshes(QDomDocument& doc, QDomElement& element) const;
  // True when the element is one of the record's; ok is false for a damaged one.
  bool ReadToothMeshKey(const QDomElement& element, bool& ok);

 private:
  std::map<int, int> objectIds;  // tooth id -> object id
};
