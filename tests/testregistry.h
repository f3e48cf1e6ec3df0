#pragma once
// Each test class registers itself with one line, VEZ_TEST(ClassName), so a layer's test
// executable runs every class in its folder without a list to keep up to date.
#include <QObject>
#include <functional>
#include <vector>

namespace testing_registry {
using Factory = std::function<QObject *()>;
inline std::vector<std::pair<const char *, Factory>> &all()
{
    static std::vector<std::pair<const char *, Factory>> list;
    return list;
}
struct Registrar {
    Registrar(const char *name, Factory f) { all().emplace_back(name, std::move(f)); }
};
} // namespace testing_registry

#define VEZ_TEST(Class) \
    static testing_registry::Registrar registrar_##Class(#Class, [] { return static_cast<QObject *>(new Class); });
