#pragma once
#include <functional>
#include <string>
#include <vector>

// External tools run with posix_spawn and an argv array (file names have blanks: no shell).
struct ToolStep {
    std::vector<std::string> argv;
    // Run after the tool exits with 0: what is wrong with what it wrote, or "" when it is whole.
    std::function<std::string()> checkOutput;
    // Run just before the tool starts: may change its arguments from what the steps before it
    // wrote, or empty them to skip the step.
    std::function<void(std::vector<std::string>& argv)> adjust = {};
};
// A job is a chain of steps run one after the other; it fails at its first failing step.
struct ToolJob {
    std::string what;  // for the error message
    std::vector<ToolStep> steps;
};

// Runs the jobs, `parallel` at a time, each tool in a fixed environment of its own made in
// `scratchDir`. Returns one line per job: "" when it succeeded, else its failure naming the tool,
// with the tool's own first lines of complaint or what is wrong with its output.
std::vector<std::string> runToolJobs(const std::vector<ToolJob>& jobs, int parallel, const std::string& scratchDir);

// The full path of a program found on PATH, or "" when it is not there.
std::string findOnPath(const std::string& program);
