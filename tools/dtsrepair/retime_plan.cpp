#include "retime_plan.h"

#include <algorithm>
#include <numeric>

namespace dtsrepair {

std::vector<FrameTimes> RetimeFrames(const std::vector<std::int64_t>& old_pts, std::vector<std::int64_t> new_start) {
  const std::size_t n = old_pts.size();
  for (std::size_t k = 1; k < new_start.size(); ++k) new_start[k] = std::max(new_start[k], new_start[k - 1] + 1);

  // Presentation rank of every frame in decode order (stable for equal old times).
  std::vector<std::size_t> by_presentation(n);
  std::iota(by_presentation.begin(), by_presentation.end(), 0);
  std::stable_sort(by_presentation.begin(), by_presentation.end(),
                   [&](std::size_t a, std::size_t b) { return old_pts[a] < old_pts[b]; });
  std::vector<std::size_t> rank(n);
  for (std::size_t k = 0; k < n; ++k) rank[by_presentation[k]] = k;

  std::vector<FrameTimes> frames(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = rank[i];
    frames[i].pts = new_start[k];
    if (k + 1 < new_start.size()) {
      frames[i].duration = new_start[k + 1] - new_start[k];
    } else {
      frames[i].duration = k > 0 ? new_start[k] - new_start[k - 1] : 1;
    }
  }
  // Decode times: the sorted presentation times, delayed just enough that no frame decodes after it is shown.
  std::int64_t delay = 0;
  for (std::size_t i = 0; i < n; ++i) delay = std::max(delay, new_start[i] - frames[i].pts);
  for (std::size_t i = 0; i < n; ++i) frames[i].dts = new_start[i] - delay;
  return frames;
}

}  // namespace dtsrepair
