#pragma once
// The one kind of failure the tool reports: a message a user can act on, printed as one line.
#include <stdexcept>
#include <string>

struct ToolError : std::runtime_error {
  explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

// FFmpeg's text for an error code.
std::string avErrorText(int code);

// Throws ToolError("<what>: <FFmpeg's text>") when code is negative; returns code otherwise.
int check(int code, const std::string& what);
