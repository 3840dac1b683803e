// The text-form primitives: strings, points, rectangles, sizes and escaped texts.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/Exceptions.h"
#include "schematic/DrawTextStream.h"

namespace {

std::string Written(const std::string& s) {
  std::ostringstream os;
  WriteTextString(os, s);
  return os.str();
}

std::string ReadString(const std::string& text) {
  std::istringstream is(text);
  return ReadTextString(is);
}

template <typename F>
std::string ErrorOf(F read) {
  try {
    read();
  } catch (const PWS_error& e) {
    return e.what;
  }
  return "no error";
}

}  // namespace

TEST(DrawTextStream, StringForms) {
  EXPECT_EQ(Written(""), "{0 }");
  EXPECT_EQ(ReadString("{0 }"), "");
  EXPECT_EQ(Written("Hello"), "{5 Hello}");
  EXPECT_EQ(ReadString("  {5 Hello}"), "Hello");
  // A leading blank is lost to the blank skipping after the length, and the
  // reader then runs into the closing brace...
  EXPECT_EQ(ErrorOf([] { ReadString(Written(" lead")); }), "string");
  // ...and kept in the escaped form.
  EXPECT_EQ(UnescapeDrawText(ReadString(Written(EscapeDrawText(" lead")))), " lead");
  // A negative length is empty; a zero byte ends the text where no closing brace follows.
  EXPECT_EQ(ReadString("{-3 }"), "");
  EXPECT_EQ(ErrorOf([] { ReadString(std::string("{5 ab\0cd}", 10)); }), "string");
}

TEST(DrawTextStream, EscapesLineBreaksBetweenMarks) {
  const std::string text = "one\r\ntwo";
  EXPECT_EQ(EscapeDrawText(text), "~one\\r\\ntwo~");
  EXPECT_EQ(UnescapeDrawText(EscapeDrawText(text)), text);
  EXPECT_EQ(UnescapeDrawText("a\\nb"), "a\nb");
  EXPECT_EQ(UnescapeDrawText(""), "");
}

TEST(DrawTextStream, PointRectAndSize) {
  std::ostringstream os;
  WriteTextPoint(os, {3, -4});
  WriteTextRect(os, {1, 2, 3, 4});
  WriteTextSize(os, {7, 8});
  EXPECT_EQ(os.str(), "{x:3,y:-4}{l:1,t:2,r:3,b:4}{cx:7,cy:8}");
  std::istringstream is(os.str());
  EXPECT_EQ(ReadTextPoint(is), (DrawPoint{3, -4}));
  EXPECT_EQ(ReadTextRect(is), (DrawRect{1, 2, 3, 4}));
  EXPECT_EQ(ReadTextSize(is), (DrawSize{7, 8}));

  std::istringstream blanks("{x: 3 , y: 4}");
  EXPECT_EQ(ReadTextPoint(blanks), (DrawPoint{3, 4}));
}

TEST(DrawTextStream, MalformedItemsNameThemselves) {
  EXPECT_EQ(ErrorOf([] { ReadString("5 Hello}"); }), "string");
  EXPECT_EQ(ErrorOf([] { ReadString("{5 Hello"); }), "string");
  EXPECT_EQ(ErrorOf([] {
              std::istringstream is("{x:a,y:4}");
              ReadTextPoint(is);
            }),
            "point");
  EXPECT_EQ(ErrorOf([] {
              std::istringstream is("{l:1,t:2,r:3,b:4");
              ReadTextRect(is);
            }),
            "rect");
  EXPECT_EQ(ErrorOf([] {
              std::istringstream is("cx:1,cy:2}");
              ReadTextSize(is);
            }),
            "size");
}
