#include "operations/TabPages.h"

#include "operations/PlaceholderPage.h"

namespace tessello {

QString tabCaption(int index)
{
    static const char* const captions[kTabCount] = {"分割", "合并", "抽出", "封装", "转换", "标签"};
    return index >= 0 && index < kTabCount ? QString::fromUtf8(captions[index]) : QString();
}

TabPage* makeTabPage(int index, JobContext& context, QWidget* parent)
{
    return new PlaceholderPage(index, context, parent);
}

}  // namespace tessello
