#pragma once
// The maker's texts that the program prints: kept in one place for the window, the result file
// and the command-line companion.
namespace maker {
constexpr const char *kCompany = "Kalorix Labs";
constexpr const char *kCompanyUrl = "https://www.kalorix.example/";
constexpr const char *kProductUrl = "https://www.kalorix.example/kalorix2/";
constexpr const char *kProductVersionLine = "KALORIX II, Version 2.0, October 2007";
// The notice in the version line of every graph.
constexpr const char *kGraphNotice = "\u00A9 2007 Kalorix Labs, www.kalorix.example";
constexpr const char *kRightsNotice = "Copyright \u00A9 2007 Kalorix Labs. All rights reserved.";
} // namespace maker
