#pragma once
#include <string>
#include <vector>

// External tools run with posix_spawn and an argv array (file names have blanks: no shell).
struct ToolStep {
    std::vector<std::string> argv;
};
// A job is a chain of steps run one after the other; it fails at its first failing step.
struct ToolJob {
    std::string what;  // for the error message
    std::vector<ToolStep> steps;
};

// Runs the jobs, `parallel` at a time. Returns the failures, one line each, with the tool's own
// first lines of complaint.
std::vector<std::string> runToolJobs(const std::vector<ToolJob>& jobs, int parallel, const std::string& scratchDir);

// The full path of a program found on PATH, or "" when it is not there.
std::string findOnPath(const std::string& program);
