// Writing a long list: its rows' text is made in blocks on several threads and handed to the
// device in order, so the bytes must come out exactly as the list was read, and a device that
// fails at any point must make the whole write fail.
#include "TXmlList.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <algorithm>

namespace {

// Takes writes until `limit` bytes are in, then refuses every further one.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }
  QByteArray bytes;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 n) override {
    if (bytes.size() + n > limit_) return -1;
    bytes.append(data, int(n));
    return n;
  }

 private:
  qint64 limit_;
};

// A list in the saved form with rows of different lengths, some with escapes and comments.  With
// `nestedRow`, that row holds a long list of elements of its own, one level deeper.
QByteArray LongList(int rows, int nestedRow = -1) {
  QByteArray text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n <ROWDATA>\r\n";
  for (int i = 0; i < rows; ++i) {
    if (i % 5000 == 0) text += "  <!-- block " + QByteArray::number(i) + " -->\r\n";
    text += "  <ROW n=\"" + QByteArray::number(i) + "\" v=\"" + QByteArray(i % 37, 'x') +
            (i % 101 == 0 ? "&amp;&lt;&#xd;\xC3\x84" : "") + "\"";
    if (i != nestedRow) {
      text += "/>\r\n";
      continue;
    }
    text += ">\r\n";
    for (int k = 0; k < 40000; ++k) text += "   <SUB k=\"" + QByteArray::number(k) + "\"/>\r\n";
    text += "  </ROW>\r\n";
  }
  return text + " </ROWDATA>\r\n</DATAPACKET>\r\n";
}

TEST(XmlListWriting, ALongListIsWrittenInOrderAndAFailingDeviceFailsTheWrite) {
  const struct {
    const char* name;
    QByteArray text;
  } lists[] = {{"rows", LongList(70000)}, {"a row with a long list of its own", LongList(40000, 20000)}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    QByteArray text = l.text;
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    TXmlList list("xmlImagesList");
    QString error;
    ASSERT_TRUE(list.Parse(in, error)) << error.toStdString();

    const qint64 total = text.size();
    const struct {
      const char* name;
      qint64 limit;
    } cases[] = {{"no room at all", 0}, {"room for a part of the rows", total / 3},
                 {"one byte short", total - 1}, {"room for all", total}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      FailingDevice device(c.limit);
      const bool written = list.Serialize(device);
      EXPECT_EQ(written, c.limit >= total);
      if (written) {
        EXPECT_TRUE(device.bytes == text);
      }
    }
  }
}

}  // namespace
