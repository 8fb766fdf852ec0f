#pragma once
// A tab page whose own controls and job are not built yet: it lets the user choose a source and an output,
// shows Start, and runs a job without tools. The real pages replace it tab by tab.
#include "operations/TabPage.h"

namespace tessello {

class PlaceholderPage : public TabPage {
    Q_OBJECT
public:
    PlaceholderPage(int index, JobContext& context, QWidget* parent = nullptr);

    std::unique_ptr<TabJob> makeJob() override;

private:
    void chooseSource();
    void chooseOutput();
};

}  // namespace tessello
