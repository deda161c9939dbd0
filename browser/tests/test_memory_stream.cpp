// TMemoryStream's bounds and messages, the file readers into it, and the storage name rule.

#include "TMemoryStream.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Drives TMemoryStream as a fixed-size buffer: SetSize gives it zeroed bytes, Write copies in at
// the current position, and Clear takes it back to null, size 0 and position 0. A refused request
// shows up twice, in the return value and as a message caught by the MessageRecorder, so a
// recorder has to be alive before the call under test. The file readers fill the same buffer, and
// the tests pin down what the stream holds after a short or missing file. The last test is
// separate and checks the rule that turns a file name into its stored name.
TEST(MemoryStream, WritesStopExactlyAtTheSize) {
  vltest::MessageRecorder boxes;
  TMemoryStream stream;
  EXPECT_EQ(stream.Memory(), nullptr);
  ASSERT_TRUE(stream.SetSize(8));
  EXPECT_TRUE(std::all_of(stream.Memory(), stream.Memory() + 8, [](std::uint8_t b) { return b == 0; }));
  const char bytes[] = "abcdefgh";
  // Success is 0, not the number of bytes written; -1 means refused, and a refused write copies
  // nothing and leaves the position alone.
  EXPECT_EQ(stream.Write(bytes, 4), 0);
  EXPECT_EQ(stream.Write(bytes + 4, 4), 0);  // ends exactly at the size
  EXPECT_EQ(stream.Write(bytes, 1), -1);
  EXPECT_EQ(stream.Position(), 8);
  // The length is passed because the eight bytes fill the buffer and no NUL follows them.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stream.Memory()), 8), QByteArray("abcdefgh"));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Information);
  EXPECT_EQ(boxes.Messages()[0].title, "Kelmo - debug");
  EXPECT_EQ(boxes.Messages()[0].text,
            "Buffer overrun is about to happen in TMemoryStream! Data len is: 1, position is: 8, size allocated is: 8");

  // A write that would wrap around a 32-bit count is refused the same way.
  boxes.Clear();
  // With the position at 8, adding this length would overflow even 64 bits, so the bounds check
  // cannot rest on that plain sum.
  EXPECT_EQ(stream.Write(bytes, std::numeric_limits<std::int64_t>::max()), -1);
  // A negative length needs its own refusal: 8 + -1 = 7 lies within the size and would pass a
  // check on the end alone.
  EXPECT_EQ(stream.Write(bytes, -1), -1);
  EXPECT_EQ(boxes.Messages().size(), 2u);
  EXPECT_EQ(stream.Position(), 8);

  stream.Clear();
  EXPECT_EQ(stream.Memory(), nullptr);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, EmptyStreamTakesAnEmptyWrite) {
  vltest::MessageRecorder boxes;
  TMemoryStream stream;
  ASSERT_TRUE(stream.SetSize(0));
  // An end of 0 + 0 does not pass size 0, so this succeeds without a message, while one byte more
  // is refused.
  EXPECT_EQ(stream.Write("", 0), 0);
  EXPECT_EQ(stream.Write("x", 1), -1);
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

// Sizes a header can give that no buffer holds: refused with the memory message, stream empty.
TEST(MemoryStream, ImpossibleSizesAreRefusedWithTheMemoryMessage) {
  // The last product is 562924184010750, so the optional holds a value, and times 1000 it is about
  // 5.6e17, still below the 64-bit limit of about 9.2e18. It reaches SetSize as a valid positive
  // number, which a test for negative sizes does not stop.
  const std::int64_t sizes[] = {-1, std::numeric_limits<std::int64_t>::max(),
                                *TMemoryStream::CheckedProduct({65535, 65535, 65535, 2}) * 1000};
  for (const std::int64_t size : sizes) {
    SCOPED_TRACE(size);
    vltest::MessageRecorder boxes;
    TMemoryStream stream;
    // Starts from a working buffer to show that a failed SetSize also gives up the old one; a
    // caller cannot fall back on the earlier contents.
    ASSERT_TRUE(stream.SetSize(4));
    EXPECT_FALSE(stream.SetSize(size));
    EXPECT_EQ(stream.Memory(), nullptr);
    EXPECT_EQ(stream.Size(), 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Critical);
    EXPECT_EQ(boxes.Messages()[0].title, "Out of memory!");
    EXPECT_EQ(boxes.Messages()[0].text, "Memory allocation failed!\nPlease restart the Application.");
  }
}

TEST(MemoryStream, CheckedProductRefusesOverflow) {
  struct Case {
    std::initializer_list<std::int64_t> factors;
    std::optional<std::int64_t> product;
  };
  // Any negative factor gives no product, even where the result would fit, as with -1 * 2. The
  // last case is 2^70, beyond the 2^63 - 1 that fits, while a zero factor is an ordinary product
  // of 0.
  const Case cases[] = {
      {{512, 512, 400, 2}, 209715200},
      {{65535, 65535, 2000, 2}, std::int64_t(65535) * 65535 * 2000 * 2},  // beyond 32 bits
      {{0, 65535, 65535}, 0},
      {{-1, 2}, std::nullopt},
      {{std::int64_t(1) << 40, std::int64_t(1) << 30}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TMemoryStream::CheckedProduct(c.factors), c.product);
}

TEST(MemoryStream, LoadFromFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("h\u00e4lfte.raw");  // a non-ASCII path
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The fill is non-zero so that bytes read from the file can be told from the zeros of a fresh
  // buffer.
  ASSERT_EQ(file.write(QByteArray(100, '\x7f')), 100);
  // Closing flushes QFile's buffer; the reader opens the path on its own and could otherwise find
  // fewer bytes.
  file.close();

  vltest::MessageRecorder boxes;
  TMemoryStream stream;
  EXPECT_TRUE(TMemoryStream::LoadFromFile(stream, path, 100));
  EXPECT_TRUE(boxes.Messages().empty());

  // Too short: the message, the missing bytes 0, the position not advanced.
  EXPECT_FALSE(TMemoryStream::LoadFromFile(stream, path, 200));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Error!");
  EXPECT_EQ(boxes.Messages()[0].text, "Error reading data from file " + path + "!");
  // Stops the test here if the size is wrong, since the checks below read up to byte 200.
  ASSERT_EQ(stream.Size(), 200);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_TRUE(std::all_of(stream.Memory(), stream.Memory() + 100, [](std::uint8_t b) { return b == 0x7f; }));
  EXPECT_TRUE(std::all_of(stream.Memory() + 100, stream.Memory() + 200, [](std::uint8_t b) { return b == 0; }));

  // Missing: the message, the stream untouched.
  boxes.Clear();
  // The size stays 200 rather than becoming 10, so a file that cannot be opened must be noticed
  // before the stream is resized.
  EXPECT_FALSE(TMemoryStream::LoadFromFile(stream, dir.filePath("missing"), 10));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Can not open file" + dir.filePath("missing") + "!");
  EXPECT_EQ(stream.Size(), 200);
}

TEST(MemoryStream, LoadTextFileIsOneTerminatedText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("query.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("first\r\nsecond\nlast");  // Windows and Unix line ends, no final one
  file.close();
  TMemoryStream stream;
  TMemoryStream::LoadTextFile(stream, path);
  // 6 + 7 + 5 characters, counting the line feed added after "last", plus the terminating NUL: 19.
  ASSERT_EQ(stream.Size(), 19);
  EXPECT_STREQ(reinterpret_cast<const char*>(stream.Memory()), "first\nsecond\nlast\n");

  TMemoryStream untouched;
  TMemoryStream::LoadTextFile(untouched, dir.filePath("missing.txt"));
  EXPECT_EQ(untouched.Memory(), nullptr);
}

TEST(ShortenFileName, StorageNames) {
  struct Case {
    QString name;
    QString stored;
  };
  // A dot survives only as the fourth character from the end, before a three-letter extension;
  // other dots become "_". Then the last 32 characters are kept: the 35-character name loses its
  // first three, "1.2", and starts with "_840".
  const Case cases[] = {
      {"CT.1.2.3.dcm", "CT_1_2_3.dcm"},
      {"IM0001", "IM0001"},
      {"a.b", "a_b"},                                          // too short for an extension
      {"1.2.840.113619.2.55.3.604688.dcm", "1_2_840_113619_2_55_3_604688.dcm"},  // 32: all kept
      {"1.2.840.113619.2.55.3.604688.12.dcm", "_840_113619_2_55_3_604688_12.dcm"},  // the last 32
      {"abcd.e", "abcd_e"},                                    // a one-letter extension stays "_"
      {"IMG.0001", "IMG_0001"},                                // a four-letter one too
      {"IMGA.001", "IMGA.001"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenFileName(c.name), c.stored) << c.name.toStdString();
}

}  // namespace
