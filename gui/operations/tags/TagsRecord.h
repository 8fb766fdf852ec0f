#pragma once
// What the tags job needs, read from the tags page when Start is pressed.

#include <QString>

#include <array>
#include <memory>

class QTemporaryDir;

namespace tessello {

// The tag boxes Text1(0) to Text1(6) in the order the job writes them, with mp4tags' option letters:
// year, genre, writer, album, grouping, artist, comment.
inline constexpr int kTagBoxes = 7;
inline constexpr std::array<char, kTagBoxes> kTagLetters = {'y', 'g', 'w', 'A', 'G', 'a', 'c'};

struct TagsRecord {
  QString source;
  QString output;
  std::array<QString, kTagBoxes> values;  // as typed; empty = not written
  // The picture file given to mp4tags: the chosen cover itself (JPEG, PNG), or a PNG made from it.
  // Empty = no cover.
  QString picture;
  // The cover as the user chose it, for the messages.
  QString chosenPicture;
  // Keeps a PNG made from the chosen cover until the job has ended.
  std::shared_ptr<QTemporaryDir> pictureHolder;
  bool erase = false;  // Check1(1)
  // Why the chosen cover cannot be given to mp4tags (it could not be turned into a PNG); refuses the job.
  QString pictureProblem;

  bool NothingToWrite() const;
};

}  // namespace tessello
