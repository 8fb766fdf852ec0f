#pragma once
// What every tab's job gives the job frame. A job is made from the page's record when Start is
// pressed (the plain values it needs, read once from the controls). It may refuse before anything
// runs; otherwise its steps build the command texts and run them through a JobRun, which ends the
// steps at the first tool that fails. The page's reset returns the tab to idle afterwards.

#include <QString>

namespace tessello {

class JobContext;
class JobRun;

class TabJob {
 public:
  virtual ~TabJob() = default;

  // Checked before the tab is locked: a non-empty text refuses the job. The user reads it, nothing
  // starts, and the page keeps its inputs as the user set them.
  virtual QString Refusal(const JobContext& context) const {
    (void)context;
    return {};
  }

  // The job's queries and tools, one after another, each waited for. Promises its outputs on run
  // before the tools that make them start.
  virtual void RunSteps(JobRun& run) = 0;
};

}  // namespace tessello
