// CXml: typed values (numbers, texts, arrays, colours, images) on top of the raw byte values.
#include "CXml.h"

#include "CXmlNumberText.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include <cstring>
#include <string>

namespace {

// Blank-separated numbers as the array getters read them: a zero byte ends the text, blanks
// between numbers are skipped, each number is read as atof reads it, and the next one starts at
// the following blank.  A blank at the very end therefore still yields one more number, 0.
template <typename Store>
int ReadNumbers(const char* text, int count, Store store) {
  int taken = 0;
  const char* p = text;
  while (taken < count) {
    if (*p == '\0') break;
    while (*p == ' ') ++p;
    store(taken++, vl::ReadLeadingDouble(p));
    while (*p != '\0' && *p != ' ') ++p;
  }
  return taken;
}

}  // namespace

int CXml::GetIntData(const char* key, int& value) const {
  const CXml* node = Find(key);
  if (!node || !node->value_) return -1;
  return vl::ReadIntText(node->value_, value) ? 0 : -1;
}

int CXml::GetIntData(const QString& key, int& value) const {
  return GetIntData(key.toUtf8().constData(), value);
}

int CXml::GetDoubleData(const char* key, double& value) const {
  const CXml* node = Find(key);
  if (!node || !node->value_) return -1;
  return vl::ReadDoubleText(node->value_, value) ? 0 : -1;
}

int CXml::GetDoubleData(const QString& key, double& value) const {
  return GetDoubleData(key.toUtf8().constData(), value);
}

int CXml::GetFloatData(const char* key, float& value) const {
  double wide = 0;
  if (GetDoubleData(key, wide) != 0) return -1;
  value = float(wide);
  return 0;
}

int CXml::GetFloatData(const QString& key, float& value) const {
  return GetFloatData(key.toUtf8().constData(), value);
}

int CXml::GetStringData(const QString& key, QString& text) const {
  const CXml* node = Find(key.toUtf8().constData());
  if (!node || !node->value_) {
    text = QString();
    return -1;
  }
  text = QString::fromUtf8(node->value_);
  return 0;
}

int CXml::GetColorData(const QString& prefix, QColor& color) const {
  int red = 0, green = 0, blue = 0, alpha = 0;
  if (GetIntData(prefix + "CLRED", red) != 0 || GetIntData(prefix + "CLGREEN", green) != 0 ||
      GetIntData(prefix + "CLBLUE", blue) != 0 || GetIntData(prefix + "CLALPHA", alpha) != 0) {
    return -1;
  }
  color.setRgb(red, green, blue, alpha);
  return 0;
}

int CXml::GetPixmapData(const QString& key, QPixmap& pixmap) const {
  const CXml* node = Find(key.toUtf8().constData());
  if (!node || !node->value_) return -1;
  // The result of the decoding does not matter to the caller: a stored value is success.
  pixmap.loadFromData(reinterpret_cast<const uchar*>(node->value_), uint(node->length_));
  return 0;
}

int CXml::GetIntArrayData(const char* key, int* values, int count) const {
  const CXml* node = Find(key);
  if (!node || !node->value_) return -1;
  const int taken =
      ReadNumbers(node->value_, count, [values](int i, double v) { values[i] = vl::TruncateToInt(v); });
  return taken == count ? 0 : -1;
}

int CXml::GetIntArrayData(const QString& key, int* values, int count) const {
  return GetIntArrayData(key.toUtf8().constData(), values, count);
}

int CXml::GetDoubleArrayData(const char* key, double* values, int count) const {
  const CXml* node = Find(key);
  if (!node || !node->value_) return -1;
  const int taken = ReadNumbers(node->value_, count, [values](int i, double v) { values[i] = v; });
  return taken == count ? 0 : -1;
}

int CXml::GetDoubleArrayData(const QString& key, double* values, int count) const {
  return GetDoubleArrayData(key.toUtf8().constData(), values, count);
}

int CXml::SetStringData(const char* key, const char* text) {
  if (!text) text = "";
  return SetBinaryData(key, text, int(std::strlen(text)));
}

int CXml::SetStringData(const QString& key, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return SetBinaryData(key.toUtf8().constData(), bytes.constData(), bytes.size());
}

int CXml::SetIntData(const char* key, int value) {
  const std::string text = vl::IntText(value);
  return SetBinaryData(key, text.data(), int(text.size()));
}

int CXml::SetIntData(const QString& key, int value) { return SetIntData(key.toUtf8().constData(), value); }

int CXml::SetDoubleData(const char* key, double value) {
  const std::string text = vl::DoubleText(value);
  return SetBinaryData(key, text.data(), int(text.size()));
}

int CXml::SetDoubleData(const QString& key, double value) {
  return SetDoubleData(key.toUtf8().constData(), value);
}

int CXml::SetIntArrayData(const char* key, const int* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    vl::AppendArrayNumber(text, double(values[i]), 10);
    text += ' ';
  }
  return SetBinaryData(key, text.data(), int(text.size()));
}

int CXml::SetIntArrayData(const QString& key, const int* values, int count) {
  return SetIntArrayData(key.toUtf8().constData(), values, count);
}

int CXml::SetDoubleArrayData(const char* key, const double* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    vl::AppendArrayNumber(text, values[i], 17);
    text += ' ';
  }
  return SetBinaryData(key, text.data(), int(text.size()));
}

int CXml::SetDoubleArrayData(const QString& key, const double* values, int count) {
  return SetDoubleArrayData(key.toUtf8().constData(), values, count);
}

int CXml::SetColorData(const QString& prefix, const QColor& color) {
  SetIntData(prefix + "CLRED", color.red());
  SetIntData(prefix + "CLGREEN", color.green());
  SetIntData(prefix + "CLBLUE", color.blue());
  return SetIntData(prefix + "CLALPHA", color.alpha());
}

int CXml::SetPixmapData(const QString& key, const QPixmap& pixmap) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "BMP", -1);
  return SetBinaryData(key, bytes.constData(), bytes.size());
}

int CXml::SetImageData(const QString& key, const QImage& image) {
  return SetPixmapData(key, QPixmap::fromImage(image));
}
