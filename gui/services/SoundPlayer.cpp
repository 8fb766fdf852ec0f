/*
 * Plays WAV files through one cached sound effect per absolute path.
 */
#include "services/SoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace tessello {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

void QtSoundPlayer::Play(const QString& wavPath) {
  if (!QFileInfo::exists(wavPath)) return;
  const QString key = QFileInfo(wavPath).absoluteFilePath();
  // The absolute path, kept as object name, finds an earlier play's effect; effects are children
  // freed with the player.
  auto* effect = findChild<QSoundEffect*>(key, Qt::FindDirectChildrenOnly);
  if (!effect) {
    effect = new QSoundEffect(this);
    effect->setObjectName(key);
    effect->setSource(QUrl::fromLocalFile(key));
  }
  effect->play();
}

}  // namespace tessello
