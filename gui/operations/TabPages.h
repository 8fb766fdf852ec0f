#pragma once
// The page of each tab. Tabs whose own page is not built yet get a placeholder page.
#include <QString>

class QWidget;

namespace tessello {

class JobContext;
class TabPage;

constexpr int kTabCount = 6;

// "分割", "合并", "抽出", "封装", "转换", "标签"
QString tabCaption(int index);

// The page of tab index (0 split, 1 join, 2 extract, 3 mux, 4 convert, 5 tags).
TabPage* makeTabPage(int index, JobContext& context, QWidget* parent);

}  // namespace tessello
