/*
 * Builds the controls every tab page shares at fixed twip places, names each after the tab's
 * index, and turns the Start and clear clicks into signals that carry that index. lockForJob and
 * reset switch the same buttons between busy and idle, and both go through the virtual
 * setInputsLocked so a page's own inputs follow. reset also empties the context's CurrentSource
 * and the program folder's Info.txt. The two path boxes are never shown here; they only hold the
 * chosen paths that decide Start's visibility.
 */
#include "operations/TabPage.h"

#include "controls/xpcmdbutton.h"
#include "main/TextFiles.h"
#include "main/Twips.h"
#include "operations/JobContext.h"

#include <QLabel>
#include <QLineEdit>

namespace tessello {

namespace {

// The page is the Qt parent, so it owns the button; twipsRect turns the twip rectangle into the
// geometry.
xpcmdbutton* makeButton(QWidget* page, const QString& name, const QString& caption, const QString& tip,
                        const QRect& geometry)
{
    auto* button = new xpcmdbutton(caption, page);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setGeometry(geometry);
    return button;
}

// The busy image sits a little lower on the convert and tags pages.
int busyImageTop(int index)
{
    // Any other index, out-of-range ones included, gets the default top of 4420.
    switch (index) {
    case 4: return 4440;
    case 5: return 4438;
    default: return 4420;
    }
}

}  // namespace

TabPage::TabPage(int index, JobContext& context, QWidget* parent)
    : QWidget(parent), m_index(index), m_context(context)
{
    // Names follow the scheme name(N): tab 2 gives picTab(2), and its child controls use the same
    // index.
    setObjectName(QStringLiteral("picTab(%1)").arg(index));
    setAutoFillBackground(true);
    // The page is a control of its own: mouse input on it is not input on the window background (which resets the
    // hover colours and opens the main popup menu).
    setAttribute(Qt::WA_NoMousePropagation);

    m_add = makeButton(this, QStringLiteral("cmdAdd(%1)").arg(index), QStringLiteral("+"), QString(),
                       twipsRect(5280, 360, 495, 315));
    m_output = makeButton(this, QStringLiteral("cmdOutput(%1)").arg(index), QStringLiteral("......"), QString(),
                          twipsRect(5280, 1080, 495, 315));
    m_clear = makeButton(this, QStringLiteral("cmdClear(%1)").arg(index), QStringLiteral("-"),
                         QStringLiteral("清空输入"), twipsRect(1440, 4493, 495, 375));
    m_start = makeButton(this, QStringLiteral("Co1(%1)").arg(index), QStringLiteral("S"),
                         QStringLiteral("转换视频源文件"), twipsRect(720, 4493, 495, 375));
    // Start stays hidden until updateStartButton finds both paths chosen.
    m_start->hide();

    m_busy = new QLabel(this);
    m_busy->setObjectName(QStringLiteral("Image5(%1)").arg(index));
    m_busy->setGeometry(twipsRect(5040, busyImageTop(index), 615, 615));
    m_busy->setScaledContents(true);

    m_sourcePath = new QLineEdit(this);
    m_sourcePath->setObjectName(QStringLiteral("sourcePath(%1)").arg(index));
    m_sourcePath->hide();
    m_outputPath = new QLineEdit(this);
    m_outputPath->setObjectName(QStringLiteral("outputPath(%1)").arg(index));
    m_outputPath->hide();

    // The page is the context object of both connections, so they end when the page is destroyed.
    connect(m_start, &xpcmdbutton::Click, this, [this] { emit startRequested(m_index); });
    connect(m_clear, &xpcmdbutton::Click, this, [this] { emit clearRequested(m_index); });
}

void TabPage::lockForJob()
{
    // The virtual call locks a derived page's own inputs as well as the two path boxes.
    setInputsLocked(true);
    m_start->hide();
    m_clear->setEnabled(false);
    m_add->setEnabled(false);
    m_output->setEnabled(false);
    m_sourcePath->hide();
    m_outputPath->hide();
}

void TabPage::reset()
{
    m_clear->setEnabled(true);
    m_add->setEnabled(true);
    m_output->setEnabled(true);
    setInputsLocked(false);
    m_sourcePath->clear();
    m_sourcePath->hide();
    m_outputPath->clear();
    m_outputPath->hide();
    m_start->hide();
    // CurrentSource lives in the context, not in the page, so a reset of any tab clears it for
    // everything that holds that context.
    m_context.CurrentSource.clear();
    cleartxt(m_context.appPath(QStringLiteral("Info.txt")));
}

void TabPage::setInputsLocked(bool locked)
{
    m_sourcePath->setReadOnly(locked);
    m_outputPath->setReadOnly(locked);
}

void TabPage::updateStartButton()
{
    // Only emptiness is tested: a path made of spaces counts as chosen.
    m_start->setVisible(!m_sourcePath->text().isEmpty() && !m_outputPath->text().isEmpty());
}

}  // namespace tessello
