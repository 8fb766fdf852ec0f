#pragma once
// Announces a finished job: a tray balloon "Tessello提示" / "转换已完成", the form finish and the sound
// JS.WAV. The job frame raises it only for real success. Timer2 removes the tray icon 12 s after it
// was first enabled; a second notice while it runs does not prolong the icon's stay.
#include "main/FinishForm.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace tessello {

class SoundPlayer;

class CompletionNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int kIconLifetimeMs = 12000;

    CompletionNotice(QString appDir, QWidget* mainWindow, SoundPlayer& sounds, QObject* parent = nullptr);

    void show();

    void setIcon(const QIcon& icon);
    QTimer* Timer2() const { return m_timer2; }
    bool iconInTray() const { return m_iconInTray; }
    FinishForm* finish() const { return m_finish; }

    // Takes the notification icon out of the tray (Timer2's work; also done when the program ends).
    void removeIcon();

signals:
    void shown();

private:

    QString m_appDir;
    QWidget* m_mainWindow;
    SoundPlayer& m_sounds;
    QSystemTrayIcon* m_tray;
    QTimer* m_timer2;
    QPointer<FinishForm> m_finish;
    bool m_iconInTray = false;
};

}  // namespace tessello
