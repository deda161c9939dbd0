// TGuid: the text form, the lenient text reading of catalogues, and equality by length and bytes.

#include "TGuid.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <string>
#include <vector>

namespace {

TEST(Guid, CreatedValuesHaveTheDashedLowerCaseFormAndReadBack) {
  const TGuid a = TGuid::Create();
  const TGuid made;  // a default value is a new one too
  EXPECT_NE(a, TGuid::Nil());
  EXPECT_NE(made, TGuid::Nil());
  EXPECT_NE(a, made);
  const std::string text = a.ToText();
  ASSERT_EQ(text.size(), 36u);
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(text[i], '-') << i;
    } else {
      EXPECT_TRUE((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f')) << text;
    }
  }
  EXPECT_EQ(TGuid::FromText(text), a);
  EXPECT_EQ(TGuid::Nil().ToText(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, TextIsReadDigitByDigitWithoutCheckingItsLength) {
  const std::string plain = "00112233-4455-6677-8899-aabbccddeeff";
  struct Case {
    const char* what;
    std::string text;
    std::vector<unsigned char> bytes;
  };
  const std::vector<unsigned char> expected = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  const Case cases[] = {
      {"dashed", plain, expected},
      {"upper case", "00112233-4455-6677-8899-AABBCCDDEEFF", expected},
      {"dashes anywhere", "-0011-22334455667788-99aabbccddeeff-", expected},
      {"braces count as zero digits", "{" + plain + "}",
       {0x00, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67, 0x78, 0x89, 0x9a, 0xab, 0xbc, 0xcd, 0xde, 0xef, 0xf0}},
      {"an odd last digit is dropped", "abc", {0xab}},
      {"not a digit reads 0", "zz1g", {0x00, 0x10}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TGuid::FromText(c.text).Bytes(), c.bytes);
  }
  EXPECT_NE(TGuid::FromText(""), TGuid::Nil());
  EXPECT_NE(TGuid::FromText("{" + plain + "}"), TGuid::FromText(plain));
  // Another length gives its bytes without dashes and reads nothing more.
  EXPECT_EQ(TGuid::FromText("abc").ToText(), "ab");
  EXPECT_EQ(TGuid::FromText("").ToText(), "");
}

TEST(Guid, BytesAreTheRfc4122OrderOfTheSystemValue) {
  const QUuid uuid = QUuid::createUuid();
  const TGuid guid = TGuid::FromUuid(uuid);
  const QByteArray rfc = uuid.toRfc4122();
  const std::vector<unsigned char> bytes = guid.Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), rfc.toStdString());
  EXPECT_EQ(guid.ToText(), uuid.toString(QUuid::WithoutBraces).toStdString());
}

}  // namespace
