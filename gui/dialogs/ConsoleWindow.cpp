#include "dialogs/ConsoleWindow.h"

#include "appearance/WindowEffects.h"
#include "controls/ControlTable.h"
#include "controls/xpcmdbutton.h"
#include "services/DialogService.h"
#include "services/Twips.h"
#include "services/UiText.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTime>

#include <utility>

namespace tessello {

namespace {

const char kFilter[] = QT_TRANSLATE_NOOP("UiText", "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");

// Window parts, in pixels.
constexpr int kHeader = 29;      // the skin's title band
constexpr int kSkinTop = 36;     // title band and rounded corners: copied, never stretched
constexpr int kSkinCorner = 16;  // the other rounded corners
constexpr int kMargin = 12;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 22;
constexpr int kGrip = 16;

QTextCharFormat Format(const char* colour, bool bold = false) {
  QTextCharFormat format;
  format.setForeground(QColor(QString::fromLatin1(colour)));
  if (bold) format.setFontWeight(QFont::Bold);
  return format;
}

// The part of the skin picture inside its outline: the picture may be wider than the window drawn on it.
QRect Drawn(const QImage& skin) {
  const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
  int right = 0, bottom = 0;
  for (int y = 0; y < skin.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(skin.constScanLine(y));
    for (int x = 0; x < skin.width(); ++x) {
      if ((row[x] & 0xFFFFFF) != (white & 0xFFFFFF)) {
        right = qMax(right, x);
        bottom = qMax(bottom, y);
      }
    }
  }
  return QRect(0, 0, right + 1, bottom + 1);
}

// The skin picture at any size: corners and title band are copied as they are, edges and body stretched, so the
// outline keeps its rounded corners and the band its height.
QImage StretchedSkin(const QImage& skin, QSize size) {
  const QRect from = Drawn(skin);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int xs[] = {0, kSkinCorner, from.width() - kSkinCorner, from.width()};
  const int ys[] = {0, kSkinTop, from.height() - kSkinCorner, from.height()};
  const int xd[] = {0, kSkinCorner, size.width() - kSkinCorner, size.width()};
  const int yd[] = {0, kSkinTop, size.height() - kSkinCorner, size.height()};
  QPainter painter(&image);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QRect source(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
      const QRect target(QPoint(xd[column], yd[row]), QPoint(xd[column + 1] - 1, yd[row + 1] - 1));
      if (source.isValid() && target.isValid()) painter.drawImage(target, skin, source);
    }
  }
  return image;
}

using enum ControlKind;

// The text and the row of buttons under it; Place() gives them their places at every size of the window.
constexpr ControlRow kRows[] = {
    {kTextArea, "Text1", 0, 0, 0, 0, nullptr, nullptr, kNoColour, kNoColour, kReadOnly},
    {kButton, "copy", 0, 0, 0, 0, QT_TRANSLATE_NOOP("UiText", "复制"),
     QT_TRANSLATE_NOOP("UiText", "复制选中的文字，未选中时复制全部")},
    {kButton, "save", 0, 0, 0, 0, QT_TRANSLATE_NOOP("UiText", "保存..."),
     QT_TRANSLATE_NOOP("UiText", "把全部文字保存到文本文件")},
    {kButton, "clear", 0, 0, 0, 0, QT_TRANSLATE_NOOP("UiText", "清除"), QT_TRANSLATE_NOOP("UiText", "清除全部文字")},
    {kButton, "close", 0, 0, 0, 0, QT_TRANSLATE_NOOP("UiText", "关闭"),
     QT_TRANSLATE_NOOP("UiText", "隐藏窗口，文字保留")},
};

}  // namespace

ConsoleWindow::ConsoleWindow(const QString& appDir, DialogService& dialogs, QWidget* mainWindow)
    : SkinnedDialog(QStringLiteral("console"), appDir, 10800, 6300, mainWindow),
      dialogs_(dialogs),
      toolFormat_(Format("#D4D9E6")),
      headFormat_(Format("#7FB2FF", true)),
      commandFormat_(Format("#F2C66D")),
      exitFormat_(Format("#8F9BB3")),
      failFormat_(Format("#FF8A80", true)),
      doneFormat_(Format("#8CD47E", true)),
      cancelFormat_(Format("#F2C66D", true)) {
  // Kept between jobs: closing hides the window.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(UiText::tr("控制台"));
  setMinimumSize(420, 240);
  // The 1x picture: the window stretches it pixel by pixel to its own size.
  skin_ = LoadSkinPicture(appDir, QStringLiteral("SKIN"), QStringLiteral("SUI.gif"), 1)
              .toImage()
              .convertToFormat(QImage::Format_RGB32);

  lblForm3()->setText(UiText::tr("控制台"));
  lblForm3()->setIndent(kMargin);
  lblForm3()->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

  const BuiltControls controls = BuildControls(this, kRows);
  text_ = controls.Get<QPlainTextEdit>("Text1");
  text_->setUndoRedoEnabled(false);
  text_->setMaximumBlockCount(kMaxLines);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setStyleSheet(
      QStringLiteral("QPlainTextEdit { background-color: #141B2D; color: #D4D9E6; border: 1px solid #34406A;"
                     " selection-background-color: #4A5A96; selection-color: white; }"));
  ResetsClosePicture(text_->viewport());

  const auto add = [this, &controls](const char* name, auto slot) {
    auto* button = controls.Get<xpcmdbutton>(name);
    connect(button, &xpcmdbutton::Click, this, slot);
    buttons_.append(button);
  };
  add("copy", &ConsoleWindow::Copy);
  add("save", &ConsoleWindow::Save);
  add("clear", &ConsoleWindow::Clear);
  add("close", [this] { close(); });

  // The kit makes no size grip.
  grip_ = new QSizeGrip(this);
  grip_->setObjectName(QStringLiteral("grip"));

  Place();
  Reshape();
  lblForm3()->raise();
  Go1()->raise();
}

QString ConsoleWindow::PlainText() const { return text_->toPlainText(); }

QRect ConsoleWindow::BesideRect(const QRect& main, const QSize& size, const QRect& screen) {
  constexpr int kGap = 8;
  const int rightRoom = screen.right() - main.right() - kGap;
  const int leftRoom = main.left() - screen.left() - kGap;
  int x;
  if (rightRoom >= size.width()) {
    x = main.right() + 1 + kGap;
  } else if (leftRoom >= size.width()) {
    x = main.left() - kGap - size.width();
  } else {
    x = rightRoom >= leftRoom ? screen.right() + 1 - size.width() : screen.left();
  }
  x = qBound(screen.left(), x, qMax(screen.left(), screen.right() + 1 - size.width()));
  const int y = qBound(screen.top(), main.top(), qMax(screen.top(), screen.bottom() + 1 - size.height()));
  return QRect(QPoint(x, y), size);
}

void ConsoleWindow::PlaceBeside(const QWidget* mainWindow) {
  if (mainWindow == nullptr) return;
  const QScreen* screen = mainWindow->screen();
  if (screen == nullptr) return;
  move(BesideRect(mainWindow->frameGeometry(), frameGeometry().size(), screen->availableGeometry()).topLeft());
}

void ConsoleWindow::BeginJob(const QString& title) {
  AddLine(QStringLiteral("==== %1 %2 ====").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), title),
          headFormat_);
}

void ConsoleWindow::CommandLine(int step, const QString& commandText) {
  AddLine(UiText::tr("[第 %1 步] ").arg(step) + commandText, commandFormat_);
}

void ConsoleWindow::ToolText(const QString& text) {
  if (text.isEmpty()) return;
  const QString before = line_;
  const bool started = !toolLine_;
  QStringList ended;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) {
      ended.append(line_);
      line_.clear();
      carriageReturn_ = false;
    } else if (c == QLatin1Char('\r')) {
      carriageReturn_ = true;
    } else {
      if (carriageReturn_) line_.clear();
      carriageReturn_ = false;
      if (line_.size() >= kMaxLineLength) ended.append(std::exchange(line_, QString()));
      line_.append(c);
    }
  }
  if (!started && ended.isEmpty() && line_ == before) return;  // a carriage return alone shows nothing yet
  Edit([&] {
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    if (started) {
      if (!text_->document()->isEmpty()) cursor.insertBlock();
      toolLine_ = true;
    } else {
      cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    }
    ended.append(line_);
    cursor.insertText(ended.join(QLatin1Char('\n')), toolFormat_);
  });
}

void ConsoleWindow::ToolEnded(int exitCode) {
  AddLine(UiText::tr("退出码 %1").arg(exitCode), exitCode == 0 ? exitFormat_ : failFormat_);
}

void ConsoleWindow::Outcome(const QString& line) {
  // The line starts with the job's outcome word (JobFrame::OutcomeText), in the language in use.
  const auto startsWith = [&line](const char* word) {
    return line.startsWith(QString::fromUtf8(word)) || line.startsWith(UiText::tr(word));
  };
  const QTextCharFormat& format = startsWith("完成") ? doneFormat_ : startsWith("已取消") ? cancelFormat_ : failFormat_;
  AddLine(line, format);
}

void ConsoleWindow::Copy() {
  const QTextCursor selection = text_->textCursor();
  QGuiApplication::clipboard()->setText(selection.hasSelection() ? selection.selection().toPlainText() : PlainText());
}

void ConsoleWindow::Save() {
  const QString path = dialogs_.SaveFile(this, UiText::tr("保存控制台文字"), UiText::tr(kFilter));
  if (path.isEmpty()) return;
  QString text = PlainText();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  const QByteArray bytes = text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8();
  QSaveFile file(path);
  // A full disk shows as a short write; the file that stood there stays until all is written.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    dialogs_.Message(this, QMessageBox::Critical, QStringLiteral("Tessello"),
                     UiText::tr("无法保存文件：") + path + QStringLiteral("\n") + file.errorString());
  }
}

void ConsoleWindow::Clear() {
  text_->clear();
  toolLine_ = false;
  line_.clear();
  carriageReturn_ = false;
}

// A line of the window's own on a line of its own: after the tool's last line, or in place of the empty line a
// tool's last line end left.
void ConsoleWindow::AddLine(const QString& text, const QTextCharFormat& format) {
  Edit([&] {
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    const bool reuse = text_->document()->isEmpty() || (toolLine_ && line_.isEmpty());
    if (!reuse) cursor.insertBlock();
    cursor.insertText(text, format);
  });
  toolLine_ = false;
  line_.clear();
  carriageReturn_ = false;
}

// Keeps the newest line in view while the view is at the bottom; a user reading further up stays there.
void ConsoleWindow::Edit(const std::function<void()>& change) {
  QScrollBar* bar = text_->verticalScrollBar();
  const bool follow = bar->value() == bar->maximum();
  change();
  if (follow) bar->setValue(bar->maximum());
}

void ConsoleWindow::resizeEvent(QResizeEvent* event) {
  SkinnedDialog::resizeEvent(event);
  Place();
  Reshape();
}

void ConsoleWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (frame_.isNull())
    painter.fillRect(rect(), palette().window());
  else
    painter.drawPixmap(0, 0, frame_);
}

void ConsoleWindow::Place() {
  const int w = width(), h = height();
  lblForm3()->setGeometry(0, 0, w - 40, kHeader);
  Go1()->move(w - 30, Twips(170));
  const int buttonsTop = h - kMargin - kButtonHeight;
  text_->setGeometry(kMargin, kHeader + 8, w - 2 * kMargin, buttonsTop - 8 - (kHeader + 8));
  // The buttons end left of the size grip, which sits inside the rounded corner.
  int left = w - kMargin - kGrip - 6 - buttons_.size() * (kButtonWidth + 6) + 6;
  for (xpcmdbutton* button : buttons_) {
    button->setGeometry(left, buttonsTop, kButtonWidth, kButtonHeight);
    left += kButtonWidth + 6;
  }
  grip_->setGeometry(w - kGrip - 6, h - kGrip - 6, kGrip, kGrip);
}

void ConsoleWindow::Reshape() {
  if (skin_.isNull()) return;
  const QImage image = StretchedSkin(skin_, size());
  frame_ = QPixmap::fromImage(image);
  ShapeWindow(this, image, QColor(0xFF, 0xFF, 0xFF));
  update();
}

}  // namespace tessello
