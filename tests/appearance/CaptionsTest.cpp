// One caption mapped between the scripts, and back exactly.
#include "appearance/Captions.h"

#include <gtest/gtest.h>

using namespace tessello;

namespace {

// Each pair must map both ways, with the Traditional result mapping back to the same Simplified
// text; characters with one form, Latin letters and the empty string pass through unchanged.
TEST(Captions, MapCharacterByCharacterAndBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"转换", "轉換"}, {"封装", "封裝"}, {"分割", "分割"}, {"合并", "合併"},
      {"标签", "標籤"}, {"RAW", "RAW"},   {"", ""},         {"将多个媒体流封至MP4：", "將多個媒體流封至MP4："},
  };
  for (const auto& [simplified, traditional] : cases) {
    EXPECT_EQ(MapChinese(QString::fromUtf8(simplified), Script::kTraditional), QString::fromUtf8(traditional))
        << simplified;
    EXPECT_EQ(MapChinese(QString::fromUtf8(traditional), Script::kSimplified), QString::fromUtf8(simplified))
        << traditional;
  }
}

TEST(Captions, OnlyTheFiveArraysAreMapped) {
  for (const char* name : {"Lab1(0)", "Lab1(45)", "lblTab(5)", "La1(10)", "La2(2)", "La3(0)"})
    EXPECT_TRUE(IsMappedCaption(name)) << name;
  // Names that only resemble the mapped ones, such as those with no index, another number or an
  // extra prefix, must not be mapped.
  for (const char* name : {"chapterLab", "Label33", "Label68(0)", "Lab1", "Lab10(1)", "ctn", "xLab1(2)"})
    EXPECT_FALSE(IsMappedCaption(name)) << name;
}

}  // namespace
