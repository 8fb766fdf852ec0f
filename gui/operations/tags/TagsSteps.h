#pragma once
// The tags job: the source copied to the output, then mp4tags changes that copy in place, one run per
// filled tag box, one for the cover and one for the erase, each waited for. The source is never
// given to mp4tags, and the copy takes the output's name only once every tool is done.

#include "operations/common/TabJob.h"
#include "operations/tags/TagsRecord.h"

namespace tessello {

class TagsJob final : public TabJob {
 public:
  explicit TagsJob(TagsRecord record);

  // Refuses an output that is the source, the cover or a scratch file, paths holding a double quote,
  // and a job with nothing to write (then nothing is copied and no file is touched).
  QString Refusal(const JobContext& context) const override;
  void RunSteps(JobRun& run) override;

  const TagsRecord& Record() const { return record_; }

 private:
  TagsRecord record_;
};

}  // namespace tessello
