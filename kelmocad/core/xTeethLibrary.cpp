/*
 * Reads a library's description XML into a name, a GUID and a list of teeth, then lets every tooth
 * load its mesh from the library's folder. LoadDescription passes the root's children to ReadData,
 * which goes down through elements it does not know until it meets known tags. LoadMeshes covers
 * just the teeth already listed, so it has to follow.
 */
#include "xTeethLibrary.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xProjectElements.h"

bool xTeethLibrary::LoadDescription(const QString& xml) {
  QDomDocument doc;
  QString error;
  int line = 0;
  if (!doc.setContent(xml, &error, &line)) {
    if (xCADLog* log = GetCADLog())
      log->Write(QStringLiteral("Teeth library %1: meta_data.xml does not parse (line %2: %3)")
                     .arg(folder)
                     .arg(line)
                     .arg(error)
                     .toStdString());
    return false;
  }
  for (QDomElement child = doc.documentElement().firstChildElement(); !child.isNull();
       child = child.nextSiblingElement())
    if (!ReadData(child, nullptr)) return false;
  return true;
}

void xTeethLibrary::LoadMeshes(bool stl) {
  for (const auto& tooth : teeth) {
    if (stl)
      tooth->LoadStl(folder);
    else
      tooth->LoadXpd(folder);
  }
}

// The first match wins if a number and quadrant occur twice. The library keeps ownership; the list
// holds pointers, so a returned tooth stays in place when more are added.
xToothLibrary* xTeethLibrary::GetTooth(int number, int quadrant, bool create) {
  for (const auto& tooth : teeth)
    if (tooth->GetNumber() == number && tooth->GetQuadrant() == quadrant) return tooth.get();
  if (!create) return nullptr;
  teeth.push_back(std::make_unique<xToothLibrary>(number, quadrant));
  return teeth.back().get();
}

bool xTeethLibrary::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("name")) return ReadElementText(element, name);
  if (tag == QLatin1String("guid")) return ReadElementText(element, guid);
  if (tag == QLatin1String("tooth")) {
    auto tooth = std::make_unique<xToothLibrary>(-1, -1);
    // A tooth joins the list only once all its children have been read.
    if (ReadChildren(tooth.get(), element, project, false)) {
      teeth.push_back(std::move(tooth));
      return true;
    }
  }
  // An unknown tag is taken as a wrapper: "teeth" lands here, and its "tooth" children come back
  // through ReadData. One without child elements is simply accepted.
  return ReadChildren(this, element, project, false);
}

QDomElement xTeethLibrary::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  WriteChildElement(doc, parent, QStringLiteral("name"), name);
  WriteChildElement(doc, parent, QStringLiteral("guid"), guid);
  QDomElement list = doc.createElement(QStringLiteral("teeth"));
  parent.appendChild(list);
  for (const auto& tooth : teeth) tooth->WriteData(doc, list, project);
  // The library makes no element of its own; name, guid and the tooth list sit directly under
  // `parent`.
  return parent;
}
