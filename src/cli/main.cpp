#include <cstdio>

int main()
{
    std::fprintf(stderr, "vezcalc: not built yet\n");
    return 2;
}
