#pragma once
// --output must never be one of the files read: writing the result table over them would
// destroy the logger data.
#include <string>
#include <vector>

// The message for standard error when `output` is the same file (device and inode, links
// followed) as one of `inputs`; empty when it is none of them.
std::string outputOverwritesInput(const std::string &output, const std::vector<std::string> &inputs);
