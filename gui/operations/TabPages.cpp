#include "operations/TabPages.h"

#include "operations/common/PageLayout.h"
#include "operations/common/PlaceholderPage.h"
#include "operations/split/SplitPage.h"

namespace tessello {

QString TabCaption(int index) {
  static const char* const captions[kTabCount] = {"分割", "合并", "抽出", "封装", "转换", "标签"};
  return index >= 0 && index < kTabCount ? QString::fromUtf8(captions[index]) : QString();
}

TabPage* MakeTabPage(int index, JobContext& context, DialogService& dialogs, QWidget* parent) {
  if (index == 0) return new SplitPage(context, dialogs, parent);
  return new PlaceholderPage(TabLayout(index), context, dialogs, parent);
}

}  // namespace tessello
