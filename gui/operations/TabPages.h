#pragma once
// The page of each tab: the one place that lists the tabs' pages.

#include <QString>

class QWidget;

namespace tessello {

class DialogService;
class JobContext;
class TabPage;
struct PageLayout;

constexpr int kTabCount = 6;

// "分割", "合并", "抽出", "封装", "转换", "标签"
QString TabCaption(int index);

// The layout table of tab index (its controls, places, captions, tips and colours).
const PageLayout& TabLayout(int index);

// The page of tab index (0 split, 1 join, 2 extract, 3 mux, 4 convert, 5 tags).
TabPage* MakeTabPage(int index, JobContext& context, DialogService& dialogs, QWidget* parent);

}  // namespace tessello
