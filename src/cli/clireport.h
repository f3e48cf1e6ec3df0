#pragma once
#include <string>

// --validation-report PATH: computes the reference cases and writes the validation PDF; prints
// the verdict. Exit status 0 all passed, 1 a case failed, 2 the file could not be written.
int runValidationReport(const std::string &path, int argc, char **argv);
