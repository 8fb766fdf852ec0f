#pragma once
// The window's on/off switches count clicks: each click moves 0 to 1 and 1 back to 0.

namespace tessello {

inline int Toggle(int& counter) {
  counter = counter + 1;
  if (counter != 1) counter = 0;
  return counter;
}

}  // namespace tessello
