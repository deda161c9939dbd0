// The whole-file helpers: sub-folder listing, joined paths, readable files, reading and writing
// whole files, all with UTF-8 paths.

#include "WholeFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Encodes as UTF-8 explicitly, so the helpers get the same bytes whatever the system's local
// encoding is.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

TEST(WholeFiles, SubfoldersAreListedWithoutFilesOrDots) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromUtf8("Bibliothèque")));
  // Only the direct child "second" may be listed, so "inner" shows that the listing does not
  // descend.
  ASSERT_TRUE(QDir(dir.path()).mkpath("second/inner"));
  QFile file(dir.filePath("file.cxml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  std::vector<std::string> names = ListSubfolders(Utf8(dir.path()));
  // Sorted first, so the test does not depend on the order in which the folder is read.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bibliothèque", "second"}));
  EXPECT_TRUE(ListSubfolders("").empty());
  EXPECT_TRUE(ListSubfolders(Utf8(dir.filePath("missing"))).empty());
  EXPECT_TRUE(ListSubfolders(Utf8(dir.filePath("file.cxml"))).empty());
}

TEST(WholeFiles, PathsJoinWithOneSlashBetweenNeighbours) {
  EXPECT_EQ(JoinPath({}), "");
  EXPECT_EQ(JoinPath({"a"}), "a");
  EXPECT_EQ(JoinPath({"/lib", "Acme", "implant_manufacturers.cxml"}), "/lib/Acme/implant_manufacturers.cxml");
  // Empty parts still get their slash: "" + "/" + "x" + "/" + "" gives "/x/".
  EXPECT_EQ(JoinPath({"", "x", ""}), "/x/");
}

TEST(WholeFiles, WholeFilesRoundTripBinaryBytesUnderUtf8Names) {
  QTemporaryDir dir;
  const std::string path = Utf8(dir.filePath(QString::fromUtf8("größe.bin")));
  // The explicit length keeps the zero byte, where a plain literal would end after "a". The
  // carriage return and line feed would reveal a text-mode conversion, and 0xff is not valid
  // UTF-8.
  const std::string bytes("a\0b\r\n\xff", 6);
  EXPECT_FALSE(FileExists(path));
  WriteWholeFile(path, bytes);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadWholeFile(path), bytes);
  WriteWholeFile(path, "x");  // an existing file is emptied first
  EXPECT_EQ(ReadWholeFile(path), "x");
  // Empty and missing paths, and folders, are no files.
  EXPECT_FALSE(FileExists(""));
  EXPECT_EQ(ReadWholeFile(""), "");
  EXPECT_FALSE(FileExists(Utf8(dir.path())));
  EXPECT_EQ(ReadWholeFile(Utf8(dir.filePath("missing"))), "");
  // Missing parent folders are not created: the write has to return normally and leave no file.
  WriteWholeFile(Utf8(dir.filePath("no/such/folder/f")), "x");
  EXPECT_FALSE(FileExists(Utf8(dir.filePath("no/such/folder/f"))));
}

}  // namespace
