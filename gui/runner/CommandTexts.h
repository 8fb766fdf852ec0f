#pragma once
// The command texts of the runner's own operations, built by concatenation exactly as the
// tools expect them. With PlatformProfile::Windows() they are the texts the Windows program
// used; with PlatformProfile::Posix() they are what runs here.

#include "runner/PlatformProfile.h"

#include <QString>

namespace tessello {

// <app>\TOOLS\xcopy "<source>" "<destination>"   (xcopy carries no program suffix)
QString XcopyCommand(const PlatformProfile& profile, const QString& app, const QString& source,
                     const QString& destination);

// <scratch>\file.bat (the scratch folder is <app> unless the program folder cannot be written)
QString BatchFilePath(const PlatformProfile& profile, const QString& scratch);

// The one line of file.bat, without its line end.
//   Windows: copy "<source>" "<destination>"
//   POSIX:   a sh line with single-quoted paths that copies through a temporary name beside the
//            destination, so a failed copy leaves no partial destination behind.
QString BatchCopyLine(const PlatformProfile& profile, const QString& source, const QString& destination);

// "<app>\TOOLS\MediaInfo.exe""<template>" "<file>"   (the doubled quote is intended: the program
// name ends at the first closing quote and the template is the first argument)
QString MediaInfoQueryCommand(const PlatformProfile& profile, const QString& app, const QString& queryTemplate,
                              const QString& file);

// <scratch>\raw.txt, the scratch file of Qkg.
QString RawTextPath(const PlatformProfile& profile, const QString& scratch);

}  // namespace tessello
