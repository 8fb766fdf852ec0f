#include "operations/common/JobContext.h"

#include "runner/Runner.h"

namespace tessello {

JobContext::JobContext(Runner& runner, RunState& state) : runner_(runner), state_(state) {}

const PlatformProfile& JobContext::Profile() const { return runner_.Profile(); }

const QString& JobContext::AppDir() const { return runner_.AppDir(); }

QString JobContext::ScratchPath(const QString& name) const { return Profile().Join(runner_.WindowDir(), name); }

}  // namespace tessello
