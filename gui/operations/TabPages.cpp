/*
 * Three switches keyed by the same tab index turn it into a translated caption, a layout table or
 * a newly created page; their cases must stay in the same order as kTabCount's tabs.
 */
#include "operations/TabPages.h"

#include "operations/convert/ConvertPage.h"
#include "operations/extract/ExtractPage.h"
#include "operations/join/JoinPage.h"
#include "operations/mux/MuxPage.h"
#include "operations/split/SplitPage.h"
#include "operations/tags/TagsPage.h"
#include "services/UiText.h"

namespace tessello {

QString TabCaption(int index) {
  // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens at each call
  // through UiText::tr, so the caption follows the current language.
  static const char* const captions[kTabCount] = {
      QT_TRANSLATE_NOOP("UiText", "分割"), QT_TRANSLATE_NOOP("UiText", "合并"), QT_TRANSLATE_NOOP("UiText", "抽出"),
      QT_TRANSLATE_NOOP("UiText", "封装"), QT_TRANSLATE_NOOP("UiText", "转换"), QT_TRANSLATE_NOOP("UiText", "标签")};
  // An index outside 0 to kTabCount - 1 gives an empty caption instead of reading past the array.
  return index >= 0 && index < kTabCount ? UiText::tr(captions[index]) : QString();
}

const PageLayout& TabLayout(int index) {
  switch (index) {
    case 0:
      return SplitLayout();
    case 1:
      return JoinLayout();
    case 2:
      return ExtractLayout();
    case 3:
      return MuxLayout();
    case 4:
      return ConvertLayout();
    // Every index other than 0 to 4, negative ones included, gets the tags layout.
    default:
      return TagsLayout();
  }
}

TabPage* MakeTabPage(int index, JobContext& context, DialogService& dialogs, QWidget* parent) {
  switch (index) {
    case 0:
      return new SplitPage(context, dialogs, parent);
    case 1:
      return new JoinPage(context, dialogs, parent);
    case 2:
      return new ExtractPage(context, dialogs, parent);
    case 3:
      return new MuxPage(context, dialogs, parent);
    case 4:
      return new ConvertPage(context, dialogs, parent);
    case 5:
      return new TagsPage(context, dialogs, parent);
    // Unknown indexes give nullptr, so callers must check the result.
    default:
      return nullptr;
  }
}

}  // namespace tessello
