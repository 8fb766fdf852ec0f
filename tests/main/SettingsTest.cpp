// The six preferences: defaults, how each stored value is judged, and what the
// setters leave in the file.
#include "main/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessello {
namespace {

// Each test gets a fresh temporary folder and its own Settings over it; put writes raw bytes to
// the settings file so a test can store values the setters would never write, and bytes returns
// what the setters left there.
class SettingsTest : public ::testing::Test {
 protected:
  void put(const QByteArray& bytes) const {
    QFile f(settings_.FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytes() const {
    QFile f(settings_.FilePath());
    // A marker instead of an empty array lets a comparison tell a missing file from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir_;
  // Built from dir_.path(), so dir_ must stay declared above it, because members are initialised
  // in declaration order.
  Settings settings_{dir_.path()};
};

TEST_F(SettingsTest, LivesInTheProgramFolder) { EXPECT_EQ(settings_.FilePath(), dir_.path() + "/Setting.ini"); }

TEST_F(SettingsTest, NoFileGivesEveryDefault) {
  EXPECT_EQ(settings_.TouMin(), 4);
  EXPECT_FALSE(settings_.QianDuan());
  EXPECT_FALSE(settings_.TuoPan());
  EXPECT_FALSE(settings_.Fanjian());
  EXPECT_FALSE(settings_.DanRu());
  EXPECT_EQ(settings_.PlayercPath(), "");
  // Reading every preference leaves no file behind.
  EXPECT_FALSE(QFile::exists(settings_.FilePath()));
}

TEST_F(SettingsTest, TouMinOutsideOneToFiveOrNoNumberCountsAsFour) {
  const struct {
    const char* stored;
    int level;
  } cases[] = {{"1", 1},   {"5", 5}, {" 3 ", 3}, {"0", 4},  {"6", 4},          {"-1", 4},
               {"abc", 4}, {"", 4},  {"2.5", 4}, {"2x", 4}, {"99999999999", 4}};
  // Each case overwrites the whole file, so nothing from an earlier case carries over: ' 3 ' still
  // reads as 3 with its blanks, while '2.5', '2x' and the overflowing '99999999999' are not taken
  // as whole numbers and fall back to 4, as do 0 and 6, which are outside the range.
  for (const auto& c : cases) {
    put(QByteArray("[Setting]\r\nTouMin=") + c.stored + "\r\n");
    EXPECT_EQ(settings_.TouMin(), c.level) << "TouMin=" << c.stored;
  }
}

TEST_F(SettingsTest, ASwitchIsOnOnlyWhenItConvertsToExactlyOne) {
  const struct {
    const char* stored;
    bool on;
  } cases[] = {{"1", true},   {" 1\t", true}, {"01", true},   {"0", false}, {"2", false},
               {"-1", false}, {"yes", false}, {"1.0", false}, {"", false}};
  // The same stored text goes to all four switches, so one table shows they share a rule: '01' and
  // ' 1\t' convert to exactly one and turn a switch on, while '1.0', '2' and '-1' leave it off.
  for (const auto& c : cases) {
    put(QByteArray("[Setting]\r\nQianDuan=") + c.stored + "\r\nTuoPan=" + c.stored + "\r\nFanjian=" + c.stored +
        "\r\nDanRu=" + c.stored + "\r\n");
    EXPECT_EQ(settings_.QianDuan(), c.on) << c.stored;
    EXPECT_EQ(settings_.TuoPan(), c.on) << c.stored;
    EXPECT_EQ(settings_.Fanjian(), c.on) << c.stored;
    EXPECT_EQ(settings_.DanRu(), c.on) << c.stored;
  }
}

TEST_F(SettingsTest, EachKeyIsJudgedByItself) {
  // QianDuan=x is judged false on its own and does not stop the keys after it from being read.
  put("[Setting]\r\nTouMin=2\r\nQianDuan=x\r\nTuoPan=1\r\nFanjian=1\r\n");
  EXPECT_EQ(settings_.TouMin(), 2);
  EXPECT_FALSE(settings_.QianDuan());
  EXPECT_TRUE(settings_.TuoPan());
  EXPECT_TRUE(settings_.Fanjian());
  EXPECT_FALSE(settings_.DanRu());  // missing, and not taken from the key before it
}

TEST_F(SettingsTest, ALongPlayerPathReadsBackWhole) {
  // '/opt/' plus 995 x's makes a 1000-character path, which must come back unshortened.
  const QString path = "/opt/" + QString(995, QChar('x'));
  ASSERT_TRUE(settings_.SetPlayercPath(path));
  EXPECT_EQ(settings_.PlayercPath(), path);
}

TEST_F(SettingsTest, APlayerPathWithANewlineIsRefusedAndTheOldOneKept) {
  ASSERT_TRUE(settings_.SetPlayercPath("/usr/bin/mpv"));
  const QString bad = "/opt/odd\nname/play";
  // Storable can be asked without a Settings object; when it refuses, the setter returns false and
  // the earlier stored path stays.
  EXPECT_FALSE(Settings::Storable(bad));
  EXPECT_FALSE(settings_.SetPlayercPath(bad));
  EXPECT_EQ(settings_.PlayercPath(), "/usr/bin/mpv");
  EXPECT_TRUE(Settings::Storable("/usr/bin/mpv"));
}

TEST_F(SettingsTest, FirstStartWritesLevelAndLanguage) {
  // What loading the window does with no file: apply the level, run the language command.
  ASSERT_TRUE(settings_.SetTouMin(settings_.TouMin()));
  ASSERT_TRUE(settings_.SetFanjian(settings_.Fanjian()));
  // Only the two keys that were set appear, under a [Setting] header with CRLF line ends; the
  // defaults land as 4 and 0.
  EXPECT_EQ(bytes(), "[Setting]\r\nTouMin=4\r\nFanjian=0\r\n");
}

TEST_F(SettingsTest, SettersRoundTripAndLeaveOtherKeysAlone) {
  put("[Setting]\r\nTouMin = 6\r\nQianDuan=1\r\n\r\n[Other]\r\nDanRu=1\r\n");
  ASSERT_TRUE(settings_.SetTouMin(settings_.TouMin()));  // 6 is rewritten as 4
  ASSERT_TRUE(settings_.SetQianDuan(!settings_.QianDuan()));
  ASSERT_TRUE(settings_.SetDanRu(true));
  ASSERT_TRUE(settings_.SetPlayercPath("/usr/bin/mpv"));
  // The spaced 'TouMin = 6' line is replaced by TouMin=4, the new keys follow the last [Setting]
  // key before its blank line, and the DanRu under [Other] is kept as it was.
  EXPECT_EQ(bytes(),
            "[Setting]\r\nTouMin=4\r\nQianDuan=0\r\nDanRu=1\r\nPlayercPath=/usr/bin/mpv\r\n\r\n"
            "[Other]\r\nDanRu=1\r\n");
  EXPECT_EQ(settings_.TouMin(), 4);
  EXPECT_FALSE(settings_.QianDuan());
  EXPECT_TRUE(settings_.DanRu());
  EXPECT_EQ(settings_.PlayercPath(), "/usr/bin/mpv");
}

}  // namespace
}  // namespace tessello
