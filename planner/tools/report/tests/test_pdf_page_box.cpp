// The exact page box written over the whole-point one Qt 5 gives a PDF page: every box, also one
// across the reader's blocks, the file's length and everything else unchanged; files without such
// a box and missing files.

#include "PdfPageBox.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QSizeF kA4Landscape(297, 210);

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(PdfPageBox, A4BoxesBecomeExactInPlace) {
  EXPECT_EQ(vl::RoundedPageBox(kA4Landscape), QByteArray("/MediaBox [0 0 842.000000 595.000000]"));
  EXPECT_EQ(vl::ExactPageBox(kA4Landscape), QByteArray("/MediaBox [0 0 841.890000 595.280000]"));

  QTemporaryDir folder;
  const QByteArray rounded = vl::RoundedPageBox(kA4Landscape);
  const QByteArray exact = vl::ExactPageBox(kA4Landscape);
  struct Case {
    const char* name;
    QByteArray before;
    int boxes;
  };
  // The second box starts 10 bytes before the end of the reader's first 64 KiB block.
  const QByteArray filler((1 << 16) - 10 - 40 - rounded.size(), 'x');
  const Case cases[] = {
      {"one page", "%PDF-1.4\n<< /Type /Page " + rounded + " >>\n%%EOF\n", 1},
      {"across blocks", QByteArray(40, 'a') + rounded + filler + rounded + "tail", 2},
      {"another size", "<< /MediaBox [0 0 612.000000 792.000000] >>", 0},
      {"no box", "plain text", 0},
  };
  for (const Case& c : cases) {
    const QString path = folder.filePath(c.name);
    Write(path, c.before);
    EXPECT_EQ(vl::SetExactPageBox(path, kA4Landscape), c.boxes) << c.name;
    QByteArray expected = c.before;
    expected.replace(rounded, exact);
    EXPECT_EQ(Read(path), expected) << c.name;
  }
  EXPECT_EQ(vl::SetExactPageBox(folder.filePath("missing"), kA4Landscape), -1);
}

}  // namespace
