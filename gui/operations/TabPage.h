#pragma once
// The part every tab page has in common: the clear ("-"), add-source ("+") and output ("......") buttons,
// the Start button Co1(N), the busy image Image5(N) and the two hidden path boxes. A tab's page derives from
// it, fills its record when Start is pressed and extends the lock and the reset with its own controls.
#include "operations/TabJob.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class xpcmdbutton;

namespace tessello {

class JobContext;

class TabPage : public QWidget {
    Q_OBJECT
public:
    TabPage(int index, JobContext& context, QWidget* parent = nullptr);

    int index() const { return m_index; }

    xpcmdbutton* clearButton() const { return m_clear; }
    xpcmdbutton* addButton() const { return m_add; }
    xpcmdbutton* outputButton() const { return m_output; }
    xpcmdbutton* startButton() const { return m_start; }   // Co1(N)
    QLabel* busyImage() const { return m_busy; }           // Image5(N)
    QLineEdit* sourcePath() const { return m_sourcePath; }
    QLineEdit* outputPath() const { return m_outputPath; }

    // Reads the page's inputs into the job's record. Called when Start is pressed, before the lock.
    virtual std::unique_ptr<TabJob> makeJob() = 0;

    // The page's share of LockTab: text inputs locked, Start hidden, the three buttons disabled, path boxes hidden.
    virtual void lockForJob();

    // The tab's reset (QiChu0 to QiChu5): back to idle. Pages extend it with their own controls.
    virtual void reset();

    // The cover box Picture3 of the tags page; other pages have none.
    virtual QLabel* coverBox() const { return nullptr; }

    // The Delete key, seen by the window before any control (the join page deletes its selected entry).
    virtual void deleteKeyPressed() {}
    // A mouse button went down on the window background (the join page focuses its list for Delete).
    virtual void windowBackgroundPressed() {}

signals:
    // Co1(N) was clicked.
    void startRequested(int index);
    // The clear button was clicked; the window empties its report box and then runs reset().
    void clearRequested(int index);

protected:
    JobContext& context() { return m_context; }
    // Locks or unlocks the page's own text inputs.
    virtual void setInputsLocked(bool locked);
    // Shows Co1(N) exactly when both the source and the output are chosen.
    void updateStartButton();

private:
    const int m_index;
    JobContext& m_context;
    xpcmdbutton* m_clear;
    xpcmdbutton* m_add;
    xpcmdbutton* m_output;
    xpcmdbutton* m_start;
    QLabel* m_busy;
    QLineEdit* m_sourcePath;
    QLineEdit* m_outputPath;
};

}  // namespace tessello
