#include "appearance/Captions.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include <opencc/opencc.h>

#include <algorithm>
#include <optional>

namespace tessello {

namespace {

// One OpenCC converter per direction, opened on first use and kept for the run.
class Converter {
 public:
  explicit Converter(const char* config) : handle_(opencc_open(config)) {}
  ~Converter() {
    if (Valid()) opencc_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Valid() const { return handle_ != reinterpret_cast<opencc_t>(-1) && handle_ != nullptr; }

  std::optional<QString> Convert(const QString& text) const {
    if (!Valid()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    char* converted = opencc_convert_utf8(handle_, utf8.constData(), static_cast<size_t>(utf8.size()));
    if (converted == nullptr) return std::nullopt;
    const QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    return result;
  }

 private:
  opencc_t handle_;
};

const Converter& ConverterTo(Script to) {
  static const Converter traditional("s2tw.json");
  static const Converter simplified("tw2s.json");
  return to == Script::kTraditional ? traditional : simplified;
}

// The arrays in the order they are mapped.
const char* const kArrays[] = {"Lab1", "lblTab", "La1", "La2", "La3"};

int ArrayOf(const QString& objectName) {
  static const QRegularExpression kElement(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
  const QRegularExpressionMatch match = kElement.match(objectName);
  if (!match.hasMatch()) return -1;
  for (int i = 0; i < 5; ++i)
    if (match.captured(1) == QLatin1String(kArrays[i])) return i;
  return -1;
}

int IndexOf(const QString& objectName) {
  const qsizetype open = objectName.indexOf(QLatin1Char('('));
  return objectName.mid(open + 1, objectName.size() - open - 2).toInt();
}

}  // namespace

QString MapChinese(const QString& text, Script to) {
  if (text.isEmpty()) return text;
  const std::optional<QString> mapped = ConverterTo(to).Convert(text);
  // Character for character: a result of another length is no mapping of this caption.
  if (!mapped || mapped->size() != text.size()) return text;
  return *mapped;
}

bool IsMappedCaption(const QString& objectName) { return ArrayOf(objectName) >= 0; }

void MapCaptions(QWidget* root, Script to) {
  QList<QLabel*> labels;
  for (QLabel* label : root->findChildren<QLabel*>())
    if (IsMappedCaption(label->objectName())) labels.append(label);
  std::stable_sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) {
    const int arrayA = ArrayOf(a->objectName()), arrayB = ArrayOf(b->objectName());
    return arrayA != arrayB ? arrayA < arrayB : IndexOf(a->objectName()) < IndexOf(b->objectName());
  });
  for (QLabel* label : labels) label->setText(MapChinese(label->text(), to));
}

}  // namespace tessello
