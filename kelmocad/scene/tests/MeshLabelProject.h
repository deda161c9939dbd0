#pragma once
// Writing mesh labels into a project in memory and reading them back, as the document does.

#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xSaveProject.h"

#include <QDomDocument>

#include <memory>

struct MeshLabelProject {
  QDomDocument doc;
  QDomElement root;
  xSaveProject save{"/nowhere", "p", 3};

  MeshLabelProject() {
    root = doc.createElement("Varnolith");
    doc.appendChild(root);
  }
  QDomElement Write(xMeshLabel& label) { return label.WriteData(doc, root, &save); }
  // A loading label filled from the element, with the data written so far (or other bytes).
  std::unique_ptr<xMeshLabel> Read(const QDomElement& element, bool* ok, const QByteArray* data = nullptr) {
    xLoadProject load("/nowhere", "p", 3);
    load.SetDataBytes(data ? *data : save.GetData());
    auto label = std::make_unique<xMeshLabel>();
    *ok = xSerialize::ReadChildren(label.get(), element, &load, true);
    return label;
  }
};
