// The built program under a locale the system has not generated (LANG=xx_YY.UTF-8, as ssh often brings):
// the tools it starts still read a Chinese file name, so a split of "小 片.mp4" works.

#include "CliFixture.h"

namespace {

class MissingLocale : public clitest::CommandLine {
 protected:
  MissingLocale() { language_ = QStringLiteral("xx_YY.UTF-8"); }
};

TEST_F(MissingLocale, SplitOfAChineseNameWorks) {
  Clip(QStringLiteral("小 片.mp4"), 4);
  const QByteArray before = Bytes(In(QStringLiteral("小 片.mp4")));
  clitest::RunSetup setup;
  setup.unset = {"LC_CTYPE", "LC_ALL"};
  const clitest::Outcome o = RunBytes({"split", "--duration", "0:02", "-o", "分段/", "小 片.mp4"}, setup);
  ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
  EXPECT_EQ(Names(QStringLiteral("分段"), QStringLiteral("*.mp4")), QStringList({"0FG001.mp4", "0FG002.mp4"}));
  for (const QString& piece : Names(QStringLiteral("分段"), QStringLiteral("*.mp4")))
    EXPECT_NEAR(Ms(Path(QStringLiteral("分段/") + piece)), 2000, 100) << piece.toStdString();
  EXPECT_EQ(Bytes(In(QStringLiteral("小 片.mp4"))), before);
}

}  // namespace
