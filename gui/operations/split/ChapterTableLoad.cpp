/*
 * Fills a chapter table from a chapter list file, resetting it first so that any failure leaves it
 * empty.
 */
#include "operations/split/ChapterTableLoad.h"

#include "commands/ChapterList.h"
#include "operations/common/ChapterTable.h"

#include <QFile>

namespace tessello {

void ClearChapterTable(ChapterTable& table) { table = ChapterTable{}; }

void LoadChapterTable(const QString& listPath, ChapterTable& table) {
  // Clearing before opening makes each early return below leave ChapterCount at 0.
  ClearChapterTable(table);
  QFile file(listPath);
  if (!file.open(QIODevice::ReadOnly)) return;
  const std::optional<QList<Chapter>> chapters = ReadChapterList(file.readAll());
  if (!chapters) return;
  // Chapters beyond the table's fixed capacity are dropped rather than written past its arrays.
  const qsizetype count = qMin<qsizetype>(chapters->size(), ChapterTable::kEntries);
  for (qsizetype i = 0; i < count; ++i) {
    const auto entry = static_cast<size_t>(i);
    table.ChapterStart[entry] = chapters->at(i).time;
    table.ChapterName[entry] = PadRight(chapters->at(i).name, 15);
    table.ChapterNumber[entry] = PadRight(QString::number(i + 1), 6);
  }
  // The count matches the entries written above, never the list's own length.
  table.ChapterCount = static_cast<int>(count);
}

}  // namespace tessello
