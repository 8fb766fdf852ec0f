/*
 * Forwards profile, program folder and scratch folder to the runner, so the context keeps no paths
 * of its own.
 */
#include "operations/common/JobContext.h"

#include "runner/Runner.h"

namespace tessello {

JobContext::JobContext(Runner& runner, Session& session) : runner_(runner), session_(session) {}

const PlatformProfile& JobContext::Profile() const { return runner_.Profile(); }

const QString& JobContext::AppDir() const { return runner_.AppDir(); }

// The name is joined with the profile's separator onto the runner's window folder.
QString JobContext::ScratchPath(const QString& name) const { return Profile().Join(runner_.WindowDir(), name); }

}  // namespace tessello
