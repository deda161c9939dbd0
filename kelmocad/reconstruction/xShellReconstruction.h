#pragma once
// xShellReconstruction: what the shell kinds mix in: the shell bottoms, one per tooth that has an
// abutment (owned, by tooth id), and the shell thickness (0.5 mm) and margin (0.05 mm) every one
// of them is built with.  Setting either value, installing bottoms and reading them pushes the
// pair into every bottom, so that no bottom is ever built without them.  A panel finds the mixin
// by a dynamic cast from the reconstruction.
//
// Keys the owning reconstruction writes into its own element: "ShellThickness", "ShellMargin"
// (one float32 each) and, when there are bottoms, "ShellBottoms" (attribute "Count") holding
// each bottom's "ShellBottom" element with attribute "Key" (the tooth id), in tooth order.
//
// @warning GUI thread only.

#include <QDomDocument>
#include <QDomElement>

#include <functional>
#include <map>
#include <memory>

class xLoadProject;
class xSaveProject;
class xShellBottom;
class xToothInfo;

class xShellReconstruction {
 public:
  using ShellBottoms = std::map<int, std::unique_ptr<xShellBottom>>;

  xShellReconstruction();
  virtual ~xShellReconstruction();
  xShellReconstruction(const xShellReconstruction&) = delete;
  xShellReconstruction& operator=(const xShellReconstruction&) = delete;

  float GetShellThickness() const { return shellThickness; }
  float GetShellMargin() const { return shellMargin; }
  void SetShellThickness(float value);
  void SetShellMargin(float value);

  // The owner's tooth of an id (null for none); the reader gives each bottom its tooth by it.
  std::function<xToothInfo*(int)> ToothLookup;

  // The bottoms are replaced by the given ones (the map is left empty) and receive the values.
  void SetShellBottoms(ShellBottoms& bottoms);
  // The bottom of the tooth, null without one.
  xShellBottom* GetShellBottom(int toothId) const;
  // Every bottom entered under its tooth id (an entry of that id is replaced).
  template <class Map>
  void CollectShellBottoms(Map& out) const {
    for (const auto& entry : bottoms) out[entry.first] = entry.second.get();
  }
  const ShellBottoms& GetShellBottoms() const { return bottoms; }

  // Every bottom, in tooth order, receives the thickness and the margin.
  void UpdateShellBottoms();

  // The keys above under the owner's element.
  void WriteShellData(QDomDocument& doc, QDomElement& element, xSaveProject* project) const;
  // One child element of the owner's: known is false for a tag that is none of the keys (the
  // answer is then true).  A value that does not decode to one float32, or a bottom that cannot
  // be read, fails.  A "ShellBottom" whose key names no tooth keeps its abutment and meshes with
  // no tooth.  After the owner's whole element was read it calls UpdateShellBottoms.
  bool ReadShellData(const QDomElement& element, xLoadProject* project, bool& known);

 private:
  ShellBottoms bottoms;
  float shellThickness = 0.5f;
  float shellMargin = 0.05f;
};
