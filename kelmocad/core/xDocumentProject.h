#pragma once
// xDocumentProject: the CAD document as a persistent record, the project file's root content:
// "Mode", "View3D" (the 3D view's camera), "VisualObjects" (each object's own element, then
// "SelectedVisualObjects"), "Reconstructions" (then "SelectedReconstructions") and "InputMode".
// xDocument::SaveProject and xDocument::LoadProject run it.
//
// Reading dispatches on the tag name; an element whose name is not known is a container whose
// children are read in turn.  Objects and reconstructions are made by the makers their libraries
// register under their element names (the CAD core cannot name the classes above it).
//
// @warning WriteData runs on the save job's thread while the GUI thread waits; reading runs on
// the GUI thread.

#include "xSerialize.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class xDocument;
class xReconstruction;
class xVisualObject;

class xDocumentProject : public xSerialize {
 public:
  explicit xDocumentProject(xDocument& document) : document(document) {}

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;

  // The writing step of saving: the XML document (root "Varnolith", "Timestamp", "Version"
  // "1.0.0") and the data records beside the pair, then both renamed over it.  False, the old
  // pair kept, when anything could not be written.
  bool WriteProjectFiles(xSaveProject* project);
  // The XML bytes of the document (records appended to `project`), indented by one space.
  QByteArray WriteXml(xSaveProject* project);

 private:
  bool ReadCamera(const QDomElement& element);

  xDocument& document;
};

// The makers of the document's objects and reconstructions by element name ("MeshLabel",
// "CrownBridgeReconstruction", ...); registering a name again replaces its maker.
using xVisualObjectMaker = std::function<std::shared_ptr<xVisualObject>()>;
using xReconstructionMaker = std::function<std::unique_ptr<xReconstruction>()>;
void RegisterVisualObjectMaker(const QString& tagName, xVisualObjectMaker maker);
void RegisterReconstructionMaker(const QString& tagName, xReconstructionMaker maker);
// A new reconstruction by the maker registered under tagName; null when none is.  A reconstruction
// owning a child of a kind built elsewhere makes it this way.
std::unique_ptr<xReconstruction> MakeRegisteredReconstruction(const QString& tagName);
