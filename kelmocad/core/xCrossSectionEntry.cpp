/*
 * Reads and writes a cross-section entry as XML, with the two names as text children. The
 * thumbnail goes to the project's byte records as PNG, and its element keeps the offset and byte
 * count.
 */
#include "xCrossSectionEntry.h"

#include "xLoadProject.h"
#include "xSaveProject.h"

#include <QBuffer>

bool xCrossSectionEntry::ReadData(const QDomElement& element, xLoadProject* project) {
  // The element's own tag decides what is read; a tag that matches none, such as the enclosing
  // CrossSectionEntry, goes straight on to ReadChildren.
  const QString tag = element.tagName();
  if (tag == QLatin1String("Name")) {
    Name = element.text();
  } else if (tag == QLatin1String("FileName")) {
    FileName = element.text();
  } else if (tag == QLatin1String("Thumbnail")) {
    std::int64_t offset = 0;
    QByteArray png;
    if (!project || !xLoadProject::ReadOffset(element, offset) || !project->ReadBytesRecord(offset, png)) return false;
    // Decoded into a local image, so a failure leaves the present Thumbnail unchanged.
    QImage image;
    if (!image.loadFromData(png, "PNG")) return false;
    Thumbnail = image;
  }
  return ReadChildren(this, element, project, false);
}

QDomElement xCrossSectionEntry::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("CrossSectionEntry"));
  parent.appendChild(element);
  const auto addText = [&](const QString& name, const QString& text) {
    QDomElement child = document.createElement(name);
    child.appendChild(document.createTextNode(text));
    element.appendChild(child);
  };
  addText(QStringLiteral("Name"), Name);
  addText(QStringLiteral("FileName"), FileName);
  // Without an image or a project, or when PNG encoding fails, the entry is written without a
  // thumbnail.
  if (!Thumbnail.isNull() && project) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (Thumbnail.save(&buffer, "PNG")) {
      const std::int64_t offset = project->AppendBytes(png.constData(), png.size());
      QDomElement thumbnail = WriteArray64(document, element, QStringLiteral("Thumbnail"), &offset, 1);
      thumbnail.setAttribute(QStringLiteral("ByteCount"), png.size());
    }
  }
  return element;
}
