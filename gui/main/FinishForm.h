#pragma once
// The small completion window form `finish`: borderless, always on top, partly transparent, placed over the
// main window; its button image `sb` or the Enter key closes it, its label `lblFormm` drags it.
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace tessello {

class FinishForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAlpha = 190;

    // Loads the form: pictures from <app>/Skin, position relative to the main window.
    FinishForm(const QString& appDir, QWidget* mainWindow);

    QLabel* sb() const { return m_sb; }
    QLabel* lblFormm() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    QPixmap m_sb1;
    QPixmap m_sb2;
    QLabel* m_sb;
    QLabel* m_label;
};

}  // namespace tessello
