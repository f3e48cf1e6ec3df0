#pragma once
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

// What a PDF needs to be drawn on a machine without a screen: fonts through the offscreen
// platform, and a private runtime folder where the environment names none, for as long as the
// object lives.
class OffscreenGui {
public:
    OffscreenGui(int argc, char **argv);
    ~OffscreenGui();

private:
    int m_argc;
    std::optional<QTemporaryDir> m_runtime;
    std::unique_ptr<QGuiApplication> m_app;
};

// --validation-report PATH: computes the reference cases and writes the validation PDF; prints
// the verdict. Exit status 0 all passed, 1 a case failed, 2 the file could not be written.
int runValidationReport(const std::string &path, int argc, char **argv);
