// A report module of another build: it loads and has the entry, which refuses this build.
extern "C" __attribute__((visibility("default"))) const void *vez_report_entries(const char *) { return nullptr; }
