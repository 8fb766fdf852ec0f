#pragma once
// Plays the program's sounds (QH.WAV, ZXH.WAV, JS.WAV) without waiting for them to end.
#include <QObject>
#include <QString>

namespace tessello {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts playing the WAV file and returns at once; a missing file or sound device plays nothing.
  virtual void Play(const QString& wavPath) = 0;
};

// Qt Multimedia playback; each sound keeps its own effect object so repeated plays do not reload it.
class QtSoundPlayer final : public QObject, public SoundPlayer {
  Q_OBJECT
 public:
  explicit QtSoundPlayer(QObject* parent = nullptr);
  void Play(const QString& wavPath) override;
};

}  // namespace tessello
