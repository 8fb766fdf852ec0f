#include "main/FinishForm.h"

#include "services/Twips.h"
#include "appearance/WindowEffects.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tessello {

FinishForm::FinishForm(const QString& appDir, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("finish"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    resize(twips(4230), twips(2010));
    if (mainWindow)
        move(mainWindow->pos() + QPoint(twips(4000), twips(2700)));
    setWindowOpacity(kAlpha / 255.0);

    const auto skin = [&](const char* name) { return LoadSkinPicture(appDir, QStringLiteral("Skin"), name); };
    m_background = skin("finish.gif");
    m_sb1 = skin("sb1.gif");
    m_sb2 = skin("sb2.gif");

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblFormm"));
    m_label->setGeometry(0, 0, width(), twips(1100));
    m_label->setMouseTracking(true);
    m_label->installEventFilter(this);

    m_sb = new QLabel(this);
    m_sb->setObjectName(QStringLiteral("sb"));
    m_sb->setGeometry(twipsRect(1460, 1200, 900, 300));
    m_sb->setScaledContents(true);
    m_sb->setPixmap(m_sb1);
    m_sb->setMouseTracking(true);
    m_sb->installEventFilter(this);

    if (!m_background.isNull())
        ShapeWindow(this, m_background.toImage().scaled(size()), QColor(0xFF, 0xFF, 0xFF));
}

bool FinishForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sb) {
        if (event->type() == QEvent::MouseMove) {
            m_sb->setPixmap(m_sb2);
            return true;
        } else if (event->type() == QEvent::MouseButtonPress
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_sb->setPixmap(m_sb2);
            close();
            return true;
        }
    } else if (watched == m_label) {
        if (event->type() == QEvent::MouseMove) {
            m_sb->setPixmap(m_sb1);
            return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            DragWindow(m_label, static_cast<QMouseEvent*>(event)->globalPosition());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FinishForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FinishForm::mouseMoveEvent(QMouseEvent* event)
{
    m_sb->setPixmap(m_sb1);
    QWidget::mouseMoveEvent(event);
}

void FinishForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawPixmap(rect(), m_background);
    else
        painter.fillRect(rect(), palette().window());
}

}  // namespace tessello
