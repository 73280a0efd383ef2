// How every spireleap command reports a wrong command line, and each command's help text.
#pragma once

#include <string>

namespace App {

// Prints "spireleap COMMAND: message" and where its help is to standard error; returns 2,
// the exit status of a usage error.
int UsageError(const std::string& command, const std::string& message);

extern const char* const kPlayUsage;
extern const char* const kSimUsage;
extern const char* const kScreenshotsUsage;
extern const char* const kSolveUsage;
extern const char* const kCheckLevelsUsage;
extern const char* const kGenerateLevelsUsage;
extern const char* const kNotificationsUsage;
extern const char* const kEventsUsage;

}  // namespace App
