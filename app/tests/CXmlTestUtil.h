#pragma once
// Small helpers of the CXml tests: byte strings with zeros, files, and a compact tree dump.

#include "CXml.h"

#include <QFile>
#include <QString>

#include <string>

namespace cxmltest {

// A string literal with its embedded zero bytes (the literal's own terminator left out).
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

inline std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll().toStdString();
}

inline void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(bytes.data(), qint64(bytes.size()));
}

// "name[value]" for a leaf, "name{children}" for an inner tag, "name" for a tag without either.
inline std::string Dump(const CXml& node) {
  std::string out;
  for (const CXml* child = node.FirstChild(); child; child = child->NextSibling()) {
    out += child->Name();
    if (child->FirstChild()) {
      out += "{" + Dump(*child) + "}";
    } else if (child->HasValue()) {
      out += "[" + std::string(child->Value(), size_t(child->Length())) + "]";
    }
  }
  return out;
}

}  // namespace cxmltest
